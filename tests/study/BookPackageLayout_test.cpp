// The package layout: stored names, the page sequence and its pictures, book.xml, the text
// clean-up, and what bad packages read as.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/BookPackageBuilder.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/text/NSStringAES.h"
#include "library/BookFileCache.h"
#include "library/BookPackageFiles.h"
#include "platform/core/Sandbox.h"
#include "study/BookStudyViewModel.h"
#include "study/ResourceDataUtil.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using testing::BookPackageBuilder;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The tests write a package with the builder and compare what the readers find with stored names.
// Since those names are digests, picture() turns a readable name into the path expected on disk.
class BookPackageLayoutTest : public testing::SandboxTest {
  protected:
    std::string books() const { return ConfigGlobal::cachePathBooks(); }

    // The stored path of a page picture of book 7A1.
    std::string picture(const std::string& name) const {
        return books() + "/7A1/" + NSStringAES::MD5String("jpgPage/" + name);
    }

    // Writes the builder's present state first and then opens a new model, so a test can change
    // the book and call this again without meeting pictures kept by an earlier model. Copying the
    // range out asks for the picture of each position.
    std::vector<std::string> pictures(BookPackageBuilder& book) {
        book.write();
        const BookStudyViewModel model("17", book.bookCode());
        return {model.arrPaths().begin(), model.arrPaths().end()};
    }
};

// Digests computed outside the system: printf '%s' 'logical path' | md5sum.
TEST_F(BookPackageLayoutTest, FilesLieUnderTheMd5OfTheirLogicalPathAndUnitFilesInTheUnitFolder) {
    EXPECT_EQ(BookPackageFiles::bookFilePath("7A1", "book.xml"),
              books() + "/7A1/184c5a0282a8240f8bb81d729a296b24");
    EXPECT_EQ(BookPackageFiles::bookFilePath("7A1", BookPackageFiles::contentPageLayout(7)),
              books() + "/7A1/710486edc7e2fc1756283a021b57d0dd");
    // A unit's file lies one level deeper, in a folder with a name of 16 hex digits, while the
    // file's own name has the full 32. The digest of the file still covers its whole logical path,
    // including the unit's name.
    EXPECT_EQ(
        BookPackageFiles::unitFilePath("7A1", "MODULE 1 - Unit 1", "data/MODULE 1 - Unit 1/audio/hello.mp3"),
        books() + "/7A1/c3d39a8ace973d80/1e70b829ba7e1fc55fbe664bd4924875");

    // The builder lays a book out by the same rule, independently of the reader.
    BookPackageBuilder book("7A1");
    book.contentPages(7).module("MODULE 1", 1, 7).unit("Unit 1", 1, 7);
    // The click-read's sound puts hello.mp3 into the unit folder. Its stored path is the last in
    // the list below and the same one the reader gave above.
    book.page(7).clickRead("c1", {1, 2, 3, 4}, "hello");
    book.write();
    for (const char* stored : {"184c5a0282a8240f8bb81d729a296b24", "710486edc7e2fc1756283a021b57d0dd",
                               "3980ecfeb8d0068f9c6682770b4f5d92", "19ecd45d5441e5c84e8fd2a625f9661c",
                               "c3d39a8ace973d80/1e70b829ba7e1fc55fbe664bd4924875"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(books() + "/7A1/" + stored)) << stored;
    }
}

// A page's readers name its files through the page's cache: each name made there is the one
// made without it, whatever other names the cache holds.
TEST_F(BookPackageLayoutTest, NamesMadeThroughAPageCacheAreTheNamesMadeWithoutIt) {
    // The calls are chosen to collide if a cache key were too short: the same file in two books,
    // "Unit 1" as a file and as a folder, and book.xml in a book and in a unit. The code ".." adds
    // names that have no path.
    const auto names = [] {
        return std::vector<std::optional<std::string>>{
            BookPackageFiles::bookFilePath("7A1", "book.xml"),
            BookPackageFiles::bookFilePath("7A2", "book.xml"),
            BookPackageFiles::bookFilePath("7A1", "Unit 1"),
            BookPackageFiles::unitFolderPath("7A1", "Unit 1"),
            BookPackageFiles::unitFolderPath("7A2", "Unit 1"),
            BookPackageFiles::unitFilePath("7A1", "Unit 1", "book.xml"),
            BookPackageFiles::bookFilePath("..", "book.xml"),
            BookPackageFiles::unitFolderPath("..", "Unit 1"),
        };
    };
    // The reference names must be made before the scope exists, because from then on the same
    // calls go through the cache without being handed it.
    const auto uncached = names();
    BookFileCache cache;
    const BookFileCache::Scope scope(cache);
    EXPECT_EQ(names(), uncached);
    EXPECT_EQ(names(), uncached) << "named again from the cache";
}

// Shorter numbers are filled up with zeros, 7 becoming 007, while a longer one such as 1000 is
// kept whole and not cut to three digits.
TEST_F(BookPackageLayoutTest, PageNumbersOfLogicalPathsHaveThreeDigitsOrMore) {
    EXPECT_EQ(BookPackageFiles::contentPageLayout(7), "page&xml/page007/layout.xml");
    EXPECT_EQ(BookPackageFiles::coverLayout(12), "page&xml/cover012/layout.xml");
    EXPECT_EQ(BookPackageFiles::appendLayout(100), "page&xml/append100/layout.xml");
    EXPECT_EQ(BookPackageFiles::contentPageLayout(1000), "page&xml/page1000/layout.xml");
}

TEST_F(BookPackageLayoutTest, PagePicturesRunMainCoverCoversContentPagesAppendsBackCover) {
    BookPackageBuilder book("7A1");
    book.covers(2).contentPages(3).appends(1);
    // Positions are the main cover, the total of covers, content pages and appends, then the back
    // cover: 1 + (2 + 3 + 1) + 1 = 8. The picture name is the layout's background name with swf
    // turned into jpg.
    EXPECT_THAT(pictures(book),
                ElementsAre(picture("cover.jpg"), picture("cover001.jpg"), picture("cover002.jpg"),
                            picture("p001.jpg"), picture("p002.jpg"), picture("p003.jpg"),
                            picture("append001.jpg"), picture("backcover.jpg")));
}

TEST_F(BookPackageLayoutTest, ABookWithoutPagesHasItsMainAndBackCoverOnly) {
    BookPackageBuilder book("7A1");
    EXPECT_THAT(pictures(book), ElementsAre(picture("cover.jpg"), picture("backcover.jpg")));

    BookPackageBuilder missing("7A1");
    missing.withoutBookXml();
    missing.mainCover().withoutLayout();
    missing.backCover().withoutLayout();
    // The first book's files are still on disk under the same code. Without this removal its
    // layouts would be found, and the two positions would show covers instead of "no data".
    std::filesystem::remove_all(books() + "/7A1");
    EXPECT_THAT(pictures(missing), ElementsAre("no data", "no data"));
}

TEST_F(BookPackageLayoutTest, ABookWithoutCoversOrAppendsGoesFromMainCoverToBackCover) {
    BookPackageBuilder book("7A1");
    book.contentPages(2);
    EXPECT_THAT(pictures(book), ElementsAre(picture("cover.jpg"), picture("p001.jpg"), picture("p002.jpg"),
                                            picture("backcover.jpg")));
}

TEST_F(BookPackageLayoutTest, ContentPagesStopWhereTheTotalEnds) {
    BookPackageBuilder book("7A1");
    // The total wins over the content count: 3 less 1 cover leaves room for 2 content pages, so
    // p003 to p005 are dropped and no append follows.
    book.covers(1).contentPages(5).totalPages(3);
    EXPECT_THAT(pictures(book),
                ElementsAre(picture("cover.jpg"), picture("cover001.jpg"), picture("p001.jpg"),
                            picture("p002.jpg"), picture("backcover.jpg")));
}

TEST_F(BookPackageLayoutTest, NegativeOrInconsistentCountsStayInsideThePageList) {
    BookPackageBuilder book("7A1");
    // The three covers do not fit into a total below zero. At -2 only the main cover is left, and
    // at -3 the list is empty, with no negative size or position on the way.
    book.covers(3).contentPages(2).totalPages(-2);
    EXPECT_THAT(pictures(book), ElementsAre(picture("cover.jpg")));

    book.totalPages(-3);
    EXPECT_TRUE(pictures(book).empty());
}

TEST_F(BookPackageLayoutTest, BackgroundNamesOfPagesBecomePictures) {
    BookPackageBuilder book("7A1");
    book.covers(1).contentPages(4);
    // Both the folder and the extension change here, giving jpg/p1.jpg. A name without swf, like
    // p002.png below, stays as it is.
    book.page(1).background("swf/p1.swf");
    book.page(2).background("p002.png");
    book.page(3).withoutBackground();
    // A background element without a file name is not the same as no background: it gives an empty
    // name, so the expected path is the digest of the bare "jpgPage/" prefix, whereas page 3 gives
    // "no data".
    book.page(4).backgroundWithoutFile();
    // A cover whose layout has the main cover's root still shows its picture.
    book.cover(1).layoutXml("<layout><background file=\"inner.swf\"/></layout>");
    EXPECT_THAT(pictures(book), ElementsAre(picture("cover.jpg"), picture("inner.jpg"), picture("jpg/p1.jpg"),
                                            picture("p002.png"), "no data",
                                            books() + "/7A1/" + NSStringAES::MD5String("jpgPage/"),
                                            picture("backcover.jpg")));
}

// A page followed finds its picture in the whole layout its readers parse; any other position
// parses only the backgrounds. Both find the same picture on every kind of page, also where
// the root element is not the page's own, a background follows other children or the layout
// is cut off after its background.
TEST_F(BookPackageLayoutTest, APageFindsTheSamePictureWhetherItWasFollowedOrNot) {
    BookPackageBuilder book("7A1");
    book.covers(2).contentPages(4).appends(1);
    // The root element decides by kind of page: a cover may have the main cover's layout root, but
    // the same root on a content page, or a page root on the back cover, gives "no data".
    book.cover(2).layoutXml(R"(<layout><background file="inner.swf"/></layout>)");
    book.page(2).layoutXml(R"(<layout><background file="p2.swf"/></layout>)");
    book.page(3).layoutXml(R"(<page><background file="p3.swf"/><clickRead cid="c")");
    // The background attribute on the root must not be taken for the background element, and the
    // element must be found although another child stands before it.
    book.page(4).layoutXml(R"(<page background="x"><area/><background file="p4.swf"/></page>)");
    book.backCover().layoutXml(R"(<page><background file="back.swf"/></page>)");
    book.write();
    const std::vector<std::string> expected = {picture("cover.jpg"),
                                               picture("cover001.jpg"),
                                               picture("inner.jpg"),
                                               picture("p001.jpg"),
                                               "no data",
                                               "no data",
                                               picture("p4.jpg"),
                                               picture("append001.jpg"),
                                               "no data"};

    const BookStudyViewModel asked("17", "7A1");
    EXPECT_THAT(std::vector<std::string>(asked.arrPaths().begin(), asked.arrPaths().end()),
                ElementsAreArray(expected));

    // A second model is needed, because pictures once found are kept: the first one would only
    // repeat its earlier answers.
    BookStudyViewModel followed("17", "7A1");
    std::vector<std::string> found;
    for (std::int32_t position = 0; position < static_cast<std::int32_t>(expected.size()); ++position) {
        // Following comes before asking, so that the picture comes from the layout parsed for the
        // page's readers and not from the lighter search.
        followed.followPageAtPosition(position);
        found.push_back(followed.arrPaths().at(static_cast<std::size_t>(position)));
    }
    EXPECT_THAT(found, ElementsAreArray(expected));
}

// Opening a book reads no layout: a picture is found when it is first asked for and kept.
TEST_F(BookPackageLayoutTest, APictureIsFoundWhenFirstAskedForAndThenKept) {
    BookPackageBuilder book("7A1");
    book.contentPages(2);
    book.write();
    // The model is opened while the old background is on disk. Seeing new.jpg below shows that the
    // layout was read at the first request, and still seeing it after the second rewrite shows
    // that it was not read again.
    const BookStudyViewModel model("17", "7A1");
    book.page(2).background("new.swf");
    book.write();
    EXPECT_EQ(model.arrPaths().at(2), picture("new.jpg"));
    book.page(2).background("newer.swf");
    book.write();
    EXPECT_EQ(model.arrPaths().at(2), picture("new.jpg"));
    EXPECT_EQ(model.arrPaths().back(), picture("backcover.jpg"));
    // Main cover, two pages and back cover take positions 0 to 3, so 4 is the first one outside
    // and throws instead of giving "no data".
    EXPECT_THROW(model.arrPaths().at(4), std::out_of_range);
}

TEST_F(BookPackageLayoutTest, SinglePageReadersKeepTheNameAsWritten) {
    BookPackageBuilder book("7A1");
    book.covers(3).contentPages(4);
    book.cover(2).withoutBackground();
    book.page(3).withoutLayout();
    book.write();

    EXPECT_EQ(ResourceDataUtil::getMainCoverFilePathWithBookId("7A1"), picture("cover.swf"));
    EXPECT_EQ(ResourceDataUtil::getBackCoverFilePathWithBookId("7A1"), picture("backcover.swf"));
    // A page without a background or layout is left out here, not held open by "no data", so an
    // index into this result is not a page number. The names also keep their swf ending, unlike
    // those of the model.
    EXPECT_THAT(ResourceDataUtil::getCoversFileNameWithCount_startIndex_bookId(3, 1, "7A1"),
                ElementsAre(picture("cover001.swf"), picture("cover003.swf")));
    EXPECT_THAT(ResourceDataUtil::getContentsFileNameWithCount_startIndex_bookId(4, 2, "7A1"),
                ElementsAre(picture("p002.swf"), picture("p004.swf")));
    EXPECT_EQ(ResourceDataUtil::getMainCoverFilePathWithBookId("8B2"), std::nullopt);
}

TEST_F(BookPackageLayoutTest, BookDescriptionReadsEveryFieldFromItsElementText) {
    BookPackageBuilder book("7A1");
    // The values are untidy on purpose. Outer blanks are trimmed, a number is read as far as it
    // goes ("12 pages" gives 12), text that does not start with a number gives 0, and "yes" counts
    // as true.
    book.bookXml(R"(<book>
        <bookname> English 7A </bookname><bookid>b1</bookid><gradename>七年级</gradename><gradeid>1l</gradeid>
        <volume>2.9</volume><width>1000.1</width><height> 1400</height><flashwidth>x</flashwidth>
        <totalpages>12 pages</totalpages><coverpages>2</coverpages><contentpages>9</contentpages>
        <moduleobj>1,9,M1</moduleobj><testid>t</testid><clickread>yes</clickread><pagename>p</pagename>
        <clickReadLevel>3</clickReadLevel></book>)");
    book.write();
    const BookStudyViewModel model("17", "7A1");
    const auto& xml = *model.modelXml();
    EXPECT_EQ(xml.bookname(), "English 7A");
    EXPECT_EQ(xml.bookid(), "b1");
    EXPECT_EQ(xml.gradename(), "七年级");
    EXPECT_EQ(xml.gradeid(), "1l");
    // Volume is cut to a whole number, not rounded, so 2.9 gives 2.
    EXPECT_EQ(xml.volume(), 2.0);
    // The width passes through single precision and comes back as about 1000.09998, so comparing
    // it with the double 1000.1 would fail.
    EXPECT_EQ(xml.width(), static_cast<double>(1000.1f));
    EXPECT_EQ(xml.height(), 1400.0);
    EXPECT_EQ(xml.flashwidth(), 0.0);
    EXPECT_EQ(xml.flashheight(), 0.0);
    EXPECT_EQ(xml.totalpages(), 12);
    EXPECT_EQ(xml.coverpages(), 2);
    EXPECT_EQ(xml.contentpages(), 9);
    EXPECT_EQ(xml.moduleobj(), "1,9,M1");
    EXPECT_EQ(xml.testid(), "t");
    EXPECT_TRUE(xml.clickread());
    EXPECT_EQ(xml.pagename(), "p");
    EXPECT_EQ(xml.clickReadLevel(), 3);
    // The text above has no flashheight element, yet the number reads as 0 and is not null. A null
    // here would mean that no book was read, as with the empty model below.
    EXPECT_FALSE(xml.isNull("flashheight"));

    ModelBookDataXml empty;
    empty.initWithDictionaryTrimText(Value{{"library", Value::object()}});
    EXPECT_TRUE(empty.isNull("bookname"));
    EXPECT_EQ(empty.totalpages(), 0);
    EXPECT_FALSE(empty.clickread());
}

TEST_F(BookPackageLayoutTest, TextCleanUp) {
    struct Case {
        std::string text;
        std::string prefixTrimmed;
        std::string suffixTrimmed;
        std::string linesJoined;
    };
    // Each function gets the original text, not the result of the one before. Trimming removes
    // blanks and line breaks at one end only. Joining turns a line break and the spaces after it
    // into one space, so "one\n  two" becomes "one two", while "one\ntwo" has no space after the
    // break and stays.
    const Case cases[] = {
        {"word \n", "word \n", "word", "word \n"},
        {"\n \n word", "word", "\n \n word", "  word"},
        {"one\n  two\n  three", "one\n  two\n  three", "one\n  two\n  three", "one two three"},
        {"one\ntwo", "one\ntwo", "one\ntwo", "one\ntwo"},
        {"中文 \n \n", "中文 \n \n", "中文", "中文   "},
        // The last three (two) characters are counted in UTF-16 units: an emoji is two.
        {"a\n😀 ", "a\n😀 ", "a\n😀", "a\n😀 "},
        {" ", "", "", " "},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResourceDataUtil::trimPrefixSpace(c.text), c.prefixTrimmed) << c.text;
        EXPECT_EQ(ResourceDataUtil::trimSuffixSpace(c.text), c.suffixTrimmed) << c.text;
        EXPECT_EQ(ResourceDataUtil::trimLineWithSpace(c.text), c.linesJoined) << c.text;
    }
}

// --- Bad packages ---

TEST_F(BookPackageLayoutTest, MalformedTruncatedOrNonUtf8FilesReadAsMissing) {
    BookPackageBuilder book("7A1");
    book.covers(1).contentPages(3);
    const std::string complete =
        "<book><totalpages>4</totalpages><coverpages>1</coverpages><contentpages>3</contentpages></book>";
    // Four ways to be unreadable: cut off inside the last closing tags, tags that do not match, a
    // C3 byte without the continuation byte UTF-8 demands, and an empty file.
    for (const std::string& broken :
         {complete.substr(0, complete.size() - 9), std::string("<book><totalpages>4</coverpages></book>"),
          std::string("<book><bookname>\xC3\x28</bookname></book>"), std::string()}) {
        book.bookXml(broken);
        book.write();
        const BookStudyViewModel model("17", "7A1");
        // Three is the count of a book with a total of 0. The cut-off text still has its
        // totalpages of 4 intact, which would give 7, so nothing is taken from the part before the
        // damage.
        EXPECT_EQ(model.countTotal(), 3) << broken;
        EXPECT_EQ(model.arrPaths().size(), 2u) << broken;
        EXPECT_TRUE(model.modelXml()->isNull("bookname")) << broken;
    }

    book.bookXml(complete);
    // A broken layout costs only its own position: page 2 reads "no data", and the pages after it
    // keep their places.
    book.page(2).layoutXml("<page><background file=\"p002.swf\"/><clickRead cid=\"c\"");
    EXPECT_THAT(pictures(book),
                ElementsAre(picture("cover.jpg"), picture("cover001.jpg"), picture("p001.jpg"), "no data",
                            picture("p003.jpg"), picture("backcover.jpg")));
}

TEST_F(BookPackageLayoutTest, ABookCodeThatIsNotOneFolderNameReadsNothingOutsideTheBooksFolder) {
    // A complete book one level up, and one under the books folder itself: a code of ".."
    // or "" would reach them if it were joined to the path as it is.
    BookPackageBuilder book("7A1");
    book.covers(1).contentPages(3);
    book.writeTo(Sandbox::current().cachesPath());
    book.writeTo(books());
    book.writeTo(books() + "/7A1");
    // The length 5 keeps the zero byte and the x after it; without it the string would end at 7A1,
    // a valid code. The absolute path and "../books/7A1" both lead to a book that exists, so being
    // found is not enough.
    const std::vector<std::string> codes = {
        "..", "../books/7A1", books() + "/7A1", std::string("7A1\0x", 5), ".", ""};
    for (const auto& code : codes) {
        EXPECT_EQ(BookPackageFiles::bookFolder(code), std::nullopt) << code;
        const BookStudyViewModel model("17", code);
        EXPECT_EQ(model.countTotal(), 3) << code;
        EXPECT_THAT(model.arrPaths(), ElementsAre("no data", "no data")) << code;
        EXPECT_EQ(ResourceDataUtil::getMainCoverFilePathWithBookId(code), std::nullopt) << code;
    }
    // The counter-check: the same book under its proper code gives 4 + 3 = 7, so the 3 above comes
    // from the refused code and not from an unreadable package.
    EXPECT_EQ(BookStudyViewModel("17", "7A1").countTotal(), 7);
}

}  // namespace
}  // namespace parlivo
