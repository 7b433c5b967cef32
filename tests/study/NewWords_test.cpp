// The new words of a page and their entries in the unit's word files.
#include <filesystem>
#include <tuple>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/BookPackageBuilder.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/text/NSStringAES.h"
#include "library/BookPackageFiles.h"
#include "study/ResourceDataUtil.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using testing::BookPackageBuilder;
using ::testing::ElementsAre;
using testing::WordEntry;

// Checks how the new words of a page are read: the word marks come from the page's layout, and the
// details of each word from its own file in the unit's folder. Tests add words to the builder,
// then words() writes the package and reads one page back, while senses() does so for a single
// word and returns just its definitions. This name selects the unit, and the expected file paths
// are derived from it as well.
constexpr const char* kNewWordsUnit = "MODULE 1 - Unit 1";

class NewWordsTest : public testing::SandboxTest {
  protected:
    // Unit 1 spans pages 1 to 3, so words placed on pages 2 and 3 fall into the unit that
    // kNewWordsUnit names. The builder member is already constructed when this body runs.
    NewWordsTest() {
        book.contentPages(3).module("MODULE 1", 1, 3).unit("Unit 1", 1, 3).unit("Unit 2", 4, 6);
    }

    // The folder is a hash of the unit's name and the file name a hash of the whole logical path,
    // so the folders inside logicalPath do not appear on disk. The result is just a string;
    // whether the file exists is not checked.
    std::string unitPath(const std::string& logicalPath) const {
        return ConfigGlobal::cachePathBooks() + "/7A1/" + NSStringAES::MD5String16(kNewWordsUnit) + "/" +
               NSStringAES::MD5String(logicalPath);
    }

    // Writes the package on every call, so entries have to be added before it, and a file deleted
    // from the package by hand may be put back.
    std::vector<std::shared_ptr<ModelWord>> words(int page = 2) {
        book.write();
        return ResourceDataUtil::getNewWordsWithPageIndex_withBookId_withModuleName(page, "7A1",
                                                                                    kNewWordsUnit);
    }

    // The senses of one word whose file has these "definitionList" contents.
    std::vector<std::shared_ptr<definitionList>> senses(const std::vector<std::string>& lists) {
        // Each string becomes a definitionList of its own in the word's file.
        WordEntry word("w");
        for (const auto& list : lists) {
            word.definitionListXml(list);
        }
        book.page(3).word(word);
        const auto result = words(3);
        // The vector is copied out, and its shared pointers keep the senses alive after the word
        // list is gone.
        return result.at(0)->modelWordNode->definitions;
    }

    BookPackageBuilder book{"7A1"};
};

TEST_F(NewWordsTest, AMarkedWordCarriesItsEntryRecordingAndPicture) {
    // The data writes numeric character references with "##" in place of "&#". Numbers 183 and 151
    // both come back as "-" and 176 as "˚".
    book.page(2)
        .word(WordEntry("apple")
                  .cid("w1")
                  .version("3")
                  .at({10.5, 20, 90, 40})
                  .entry("ap##183;ple")
                  .frequency("^^^++")
                  .pronunciation("us/whatever.mp3")
                  .picture()
                  .sense("n.", "a round fruit")
                  .example("I eat an <b>apple</b> ##151; every day, 30##176;."))
        .word(WordEntry("pear").at({1, 2, 3, 4}).picture());
    const auto result = words();
    ASSERT_EQ(result.size(), 2u);
    const auto& apple = *result[0];
    EXPECT_EQ(apple.cid, "w1");
    EXPECT_EQ(apple.version, "3");
    EXPECT_EQ(apple.text, "apple");
    EXPECT_EQ(apple.x, 10.5);
    EXPECT_EQ(apple.y, 20);
    EXPECT_EQ(apple.width, 90);
    EXPECT_EQ(apple.height, 40);
    ASSERT_NE(apple.modelWordNode, nullptr);
    const auto& node = *apple.modelWordNode;
    EXPECT_EQ(node.word, "apple");
    EXPECT_EQ(node.entry, "ap-ple");
    // Each "^" turns into a full star and each "+" into an empty one.
    EXPECT_EQ(node.frequency, "★★★☆☆");
    // The recording lies in the path's first folder and is named after the word.
    EXPECT_EQ(node.pronunciationPath, unitPath(std::string("data/") + kNewWordsUnit + "/word/us/apple.mp3"));
    EXPECT_TRUE(node.hasImage);
    EXPECT_EQ(node.imagePath, unitPath(std::string("data/") + kNewWordsUnit + "/word/img/apple.jpg"));
    ASSERT_EQ(node.definitions.size(), 1u);
    EXPECT_EQ(node.definitions[0]->pos, "n.");
    // A blank follows every definition, even a single one, so that several can be joined without
    // running together.
    EXPECT_EQ(node.definitions[0]->definition, "a round fruit ");
    EXPECT_EQ(node.definitions[0]->imagePath, std::nullopt);
    // The example is cut around its bold part, which stays a piece of its own with its tags.
    EXPECT_THAT(node.entry_examples, ElementsAre("I eat an ", "<b>apple</b>", " - every day, 30˚."));

    // Without a pronunciation no picture is looked for, even when there is one.
    const auto& pear = *result[1]->modelWordNode;
    EXPECT_EQ(pear.pronunciationPath, std::nullopt);
    EXPECT_FALSE(pear.hasImage);
    EXPECT_EQ(pear.imagePath, std::nullopt);
    EXPECT_EQ(pear.entry, std::nullopt);
    EXPECT_TRUE(pear.entry_examples.empty());
    EXPECT_TRUE(pear.definitions.empty());
}

TEST_F(NewWordsTest, OnePartOfSpeechJoinsItsDefinitionsWithTags) {
    // A bold part gets a line break in front when its tag is plain or has just a style, but not
    // when it has a class. The line break and blanks in the text shrink to one blank, and the two
    // ellipses become six dots.
    const auto result =
        senses({"<pos>n.</pos>"
                "<definition>a <b>round</b> fruit\n  that <i>grows</i></definition>"
                "<definition><b class=\"hl\">red</b> or <b style=\"\">green</b>……</definition>"});
    ASSERT_EQ(result.size(), 1u);
    const auto& sense = *result[0];
    EXPECT_EQ(sense.pos, "n.");
    EXPECT_EQ(sense.definition,
              "a <br><b>round</b> fruit that <i>grows</i> <b>red</b> or <br><b>green</b> ······ ");
    EXPECT_THAT(*sense.arrTagB, ElementsAre("round", "red", "green"));
    EXPECT_THAT(*sense.arrTagI, ElementsAre("grows"));
}

TEST_F(NewWordsTest, SeveralPartsOfSpeechArePairedWithTheDefinitionsInOrder) {
    // With more than one part of speech in a list, definitions are matched by position. The second
    // list has three parts of speech and one definition, so "adj." gets "near" and the other two
    // stay empty.
    const auto paired =
        senses({"<pos>n.</pos><pos>v.</pos>"
                "<definition>a <b>tool</b></definition><definition>to <i>use</i> it</definition>",
                "<pos>adj.</pos><pos>adv.</pos><pos>prep.</pos><definition>near</definition>"});
    ASSERT_EQ(paired.size(), 5u);
    EXPECT_EQ(paired[0]->pos, "n.");
    // Unlike the case of a single part of speech, the bold and italic tags are removed and no tag
    // lists are filled, yet the line break before the bold part remains.
    EXPECT_EQ(paired[0]->definition, "a <br>tool ");
    EXPECT_EQ(paired[0]->arrTagB, std::nullopt);
    EXPECT_EQ(paired[1]->pos, "v.");
    EXPECT_EQ(paired[1]->definition, "to use it ");
    EXPECT_EQ(paired[2]->definition, "near ");
    EXPECT_EQ(paired[3]->pos, "adv.");
    EXPECT_EQ(paired[3]->definition, "");
    EXPECT_EQ(paired[4]->pos, "prep.");
}

TEST_F(NewWordsTest, ASenseWithoutPartOfSpeechOrTextIsDropped) {
    // The two blanks shrink to one, which still counts as text and keeps the first sense. Just the
    // empty pos in the middle is dropped.
    const auto result =
        senses({"<definition>  </definition>", "<pos></pos>", "<definition>only text</definition>"});
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0]->definition, " ");
    EXPECT_EQ(result[1]->pos, "");
    EXPECT_EQ(result[1]->definition, "only text ");

    const auto empty = senses({""});
    EXPECT_TRUE(empty.empty());
}

TEST_F(NewWordsTest, ExampleListsAreReadOnlyWithoutEntryExamples) {
    // A filled exampleList gives its content, while an empty one comes back as its own tag.
    book.page(2).word(
        WordEntry("a").wordFile("<word><exampleList>first</exampleList><exampleList/><features/></word>"));
    book.page(2).word(
        WordEntry("b").wordFile("<word><exampleList>ignored</exampleList><entry_examples>kept &amp; "
                                "escaped</entry_examples></word>"));
    const auto result = words();
    ASSERT_EQ(result.size(), 2u);
    EXPECT_THAT(result[0]->modelWordNode->entry_examples, ElementsAre("first", "<exampleList/>"));
    // The content is taken as raw markup, so the escaped ampersand is not decoded.
    EXPECT_THAT(result[1]->modelWordNode->entry_examples, ElementsAre("kept &amp; escaped"));
}

TEST_F(NewWordsTest, AWordWithoutAReadableFileKeepsNoDetails) {
    // One word has no file, one has a file that breaks off, and one is complete. A failure costs
    // that word its details but neither its place in the list nor the words after it.
    book.page(2)
        .word(WordEntry("gone").withoutWordFile())
        .word(WordEntry("broken").wordFile("<word><features><entry>bro"))
        .word(WordEntry("fine").entry("fine"));
    const auto result = words();
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0]->modelWordNode, nullptr);
    EXPECT_EQ(result[1]->modelWordNode, nullptr);
    ASSERT_NE(result[2]->modelWordNode, nullptr);
    EXPECT_EQ(result[2]->modelWordNode->entry, "fine");
}

TEST_F(NewWordsTest, WordAttributesThatAreMissingStayAbsent) {
    book.page(2).layoutXml("<page><word x=\"5\"/></page>");
    const auto result = words();
    ASSERT_EQ(result.size(), 1u);
    // Missing text attributes are absent, but missing numbers read as 0, so a height of 0 does not
    // tell whether the layout gave one.
    EXPECT_EQ(result[0]->cid, std::nullopt);
    EXPECT_EQ(result[0]->text, std::nullopt);
    EXPECT_EQ(result[0]->x, 5);
    EXPECT_EQ(result[0]->height, 0);
}

TEST_F(NewWordsTest, AMissingOrMalformedLayoutHasNoWords) {
    // The page element is never closed, so its complete word is lost too.
    book.page(2).layoutXml("<page><word text=\"a\"/>");
    EXPECT_TRUE(words(2).empty());
    EXPECT_TRUE(words(50).empty());
    // Page 3 gets a proper word so that the empty result below can be blamed on the book id alone.
    book.page(3).word(WordEntry("a").entry("a"));
    book.write();
    EXPECT_TRUE(
        ResourceDataUtil::getNewWordsWithPageIndex_withBookId_withModuleName(3, "..", kNewWordsUnit).empty());
}

// The study screen reads a page with its files cached: the words come from the layout as the
// page's other readers parsed it, and are the same as read without the cache.
TEST_F(NewWordsTest, WithThePageCachedTheWordsComeFromTheSharedParseOfTheLayout) {
    book.page(2)
        .word(WordEntry("apple").cid("w1").version("3").at({10.5, 20, 90, 40}).entry("ap##183;ple"))
        .word(WordEntry("pear").at({1, 2, 3, 4}).entry("pear"));
    // Read before the scope opens, so this result comes from the files and serves as the
    // reference.
    const auto uncached = words();
    BookFileCache pageFiles;
    // The scope needs a name to last until the end of the test. It is declared after the cache and
    // is therefore destroyed before it.
    const BookFileCache::Scope scope(pageFiles);
    const auto layout = BookPackageFiles::contentPageLayout(2);
    ASSERT_NE(BookPackageFiles::readBookDictionary("7A1", layout), nullptr);
    // From here on the layout can only come from the cache.
    ASSERT_TRUE(std::filesystem::remove(*BookPackageFiles::bookFilePath("7A1", layout)));
    // Calls the reader directly, because words() would write the package again and restore the
    // deleted layout.
    const auto cached =
        ResourceDataUtil::getNewWordsWithPageIndex_withBookId_withModuleName(2, "7A1", kNewWordsUnit);
    ASSERT_EQ(cached.size(), 2u);
    ASSERT_EQ(uncached.size(), 2u);
    for (std::size_t index = 0; index < cached.size(); ++index) {
        // Binds references to both words without copying them.
        const auto& [before, after] = std::tie(*uncached[index], *cached[index]);
        EXPECT_EQ(after.cid, before.cid);
        EXPECT_EQ(after.text, before.text);
        EXPECT_EQ(after.version, before.version);
        EXPECT_EQ(std::tie(after.x, after.y, after.width, after.height),
                  std::tie(before.x, before.y, before.width, before.height));
        ASSERT_NE(after.modelWordNode, nullptr);
        EXPECT_EQ(after.modelWordNode->entry, before.modelWordNode->entry);
    }
    // Comparing the two reads would not notice an error they share, so one decoded entry is
    // checked against a fixed value.
    EXPECT_EQ(cached[0]->modelWordNode->entry, "ap-ple");
}

}  // namespace
}  // namespace parlivo
