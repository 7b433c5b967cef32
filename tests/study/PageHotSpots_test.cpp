// Click-read areas, blocks, translations, grammar notes and menus of a content page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/BookPackageBuilder.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/text/NSStringAES.h"
#include "study/ResourceDataUtil.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using testing::BookPackageBuilder;
using testing::Menu;

// Checks how ResourceDataUtil turns the layout of a content page into the records that the study
// screen's layers draw. A test describes pages through the package builder, then calls areas(),
// notes() or menus(), which write the package to disk and read one page back. Expected file paths
// come from unitPath(), which rebuilds the hashed storage names on its own, so the book id and
// unit name must agree in the builder, the readers and that helper. The last tests feed raw,
// broken or absent layouts and expect empty lists rather than errors.
constexpr const char* kHotSpotUnit = "MODULE 1 - Unit 1";

class PageHotSpotsTest : public testing::SandboxTest {
  protected:
    // The queries all name Unit 1, and the pages the tests edit (2, 3 and 4) lie inside its range
    // of 1 to 4.
    PageHotSpotsTest() {
        book.covers(1).contentPages(4);
        book.module("MODULE 1", 1, 4).unit("Unit 1", 1, 4).unit("Unit 2", 5, 8);
    }

    // A file of the unit, stored as the package stores it.
    std::string unitPath(const std::string& kind, const std::string& file) const {
        // The unit folder is the 16-digit hash of the unit's name, and the file name is a hash of
        // the whole logical path. For unitPath("audio", "hello.mp3") the hashed text is
        // "data/MODULE 1 - Unit 1/audio/hello.mp3", so neither the kind folder nor the extension
        // is visible on disk.
        return ConfigGlobal::cachePathBooks() + "/7A1/" + NSStringAES::MD5String16(kHotSpotUnit) + "/" +
               NSStringAES::MD5String(std::string("data/") + kHotSpotUnit + "/" + kind + "/" + file);
    }

    std::vector<std::shared_ptr<ModelClickRead>> areas(int page = 2) {
        // Writing on each call lets a test change the builder between two reads and see the change
        // in the second.
        book.write();
        return ResourceDataUtil::getBlockInfosWithPageIndex_withBookId_withModuleName(page, "7A1",
                                                                                      kHotSpotUnit);
    }
    // Translations and grammar notes share one reader and one record type; the flag picks which of
    // the two lists comes back.
    std::vector<std::shared_ptr<ModelTranslate>> notes(bool translations, int page = 2) {
        book.write();
        return ResourceDataUtil::getTranslateOrGrammarWithPageIndex_withBookId_withModuleName_isTranslate(
            page, "7A1", kHotSpotUnit, translations);
    }
    std::vector<std::shared_ptr<ModelContentMenus>> menus(int page = 2) {
        book.write();
        return ResourceDataUtil::getMenusWithPageIndex_withBookId_withModuleName(page, "7A1", kHotSpotUnit);
    }

    // The id has to match the "7A1" literals in the readers above and in unitPath().
    BookPackageBuilder book{"7A1"};
};

TEST_F(PageHotSpotsTest, ClickReadAreasPlayTheirRecordingFromTheUnitFolder) {
    book.page(2)
        .clickRead("c1", {10.5, 20, 300, 40.25}, "hello")
        .clickRead("c2", {1, 2, 3, 4}, "morning.mp3")
        .clickReadWithoutRecording("c3", {1, 2, 3, 4}, "")
        .clickReadWithoutRecording("c4", {5, 6, 7, 8}, "missing")
        .translation("t1", {50, 60, 70, 80}, "你好", "", true)
        .translation("t2", {1, 1, 1, 1}, "没有录音");
    // Six areas go in and four come out: c3 is dropped for its empty text, and t2 because it has
    // no recording.
    const auto result = areas();
    ASSERT_EQ(result.size(), 4u);
    const auto& first = *result[0];
    EXPECT_EQ(first.cid, "c1");
    EXPECT_EQ(first.startX, 10.5);
    EXPECT_EQ(first.startY, 20);
    EXPECT_EQ(first.width, 300);
    EXPECT_EQ(first.height, 40.25);
    // A name without an extension gets ".mp3", while "morning.mp3" below is left as it is.
    EXPECT_EQ(first.text, "hello.mp3");
    EXPECT_TRUE(first.visible);
    EXPECT_EQ(first.filePath, unitPath("audio", "hello.mp3"));
    EXPECT_EQ(result[1]->text, "morning.mp3");
    // A recording is named whether or not the file is there.
    EXPECT_EQ(result[2]->cid, "c4");
    EXPECT_EQ(result[2]->filePath, unitPath("audio", "missing.mp3"));
    // Translation areas come last, and only with a recording named after their id.
    EXPECT_EQ(result[3]->cid, "t1");
    EXPECT_EQ(result[3]->text, "t1.mp3");
    EXPECT_EQ(result[3]->startX, 50);
    EXPECT_EQ(result[3]->filePath, unitPath("audio", "t1.mp3"));
}

// With the background jh002.swf the page gives its blocks and leaves out c1, although that area is
// complete.
TEST_F(PageHotSpotsTest, BlockPagesReadTheirBlocksOnly) {
    book.page(2)
        .background("jh002.swf")
        .clickRead("c1", {1, 2, 3, 4}, "ignored")
        .block("b1", "100,200,300,260", "audio\\m1\\track 1.mp3 :2")
        .block("b2", "1.5,2", "plain", std::nullopt)
        .block("b3", "", "x", "0");
    const auto result = areas();
    ASSERT_EQ(result.size(), 3u);
    const auto& block = *result[0];
    EXPECT_EQ(block.cid, "b1");
    EXPECT_EQ(block.startX, 100);
    EXPECT_EQ(block.startY, 200);
    // "point" holds two corners, not an origin and a size: the width is 300 - 100 = 200 and the
    // height 260 - 200 = 60.
    EXPECT_EQ(block.width, 200);
    EXPECT_EQ(block.height, 60);
    // The name is what follows the last backslash, with the ":2" suffix and the space before it
    // cut off. The space inside "track 1.mp3" stays.
    EXPECT_EQ(block.text, "track 1.mp3");
    EXPECT_TRUE(block.visible);
    // The "m1" folder of the block's path plays no part in the stored path.
    EXPECT_EQ(block.filePath, unitPath("audio", "track 1.mp3"));
    // Numbers missing from "point" read as 0; a block without "visible" is hidden.
    EXPECT_EQ(result[1]->startX, 1.5);
    EXPECT_EQ(result[1]->startY, 2);
    // The missing far corner counts as 0,0, so the size is 0 - 1.5 and 0 - 2. Negative sizes are
    // passed on, not clamped.
    EXPECT_EQ(result[1]->width, -1.5);
    EXPECT_EQ(result[1]->height, -2);
    // Unlike a click-read area, a block's name gets no ".mp3" added.
    EXPECT_EQ(result[1]->text, "plain");
    EXPECT_FALSE(result[1]->visible);
    EXPECT_EQ(result[2]->width, 0);
    // This block does have a "visible" attribute, but its value "0" also means hidden.
    EXPECT_FALSE(result[2]->visible);

    // A page whose background names no file is laid out in blocks too.
    book.page(3).backgroundWithoutFile().clickRead("c1", {1, 2, 3, 4}, "ignored").block("b9", "0,0,1,1", "x");
    const auto page3 = areas(3);
    ASSERT_EQ(page3.size(), 1u);
    EXPECT_EQ(page3[0]->cid, "b9");
}

TEST_F(PageHotSpotsTest, TranslationsAndGrammarNotesNeedTheirEntryInThePageTable) {
    book.page(2)
        .translation("t1", {10, 20, 30, 40}, "你好！", "Hello!")
        .translateArea("t2", {1, 1, 1, 1}, "no entry")
        .translation("t3", {5, 6, 7, 8}, "早上好", "")
        .translateArea("t1", {90, 90, 9, 9}, "twin")
        .grammar("g1", {11, 12, 13, 14}, "be 动词");
    // The three are t1, t3 and the second t1, in the order of the layout; t2 has no entry and is
    // left out.
    const auto translations = notes(true);
    ASSERT_EQ(translations.size(), 3u);
    const auto& first = *translations[0];
    EXPECT_EQ(first.cid, "t1");
    EXPECT_EQ(first.x, 10);
    EXPECT_EQ(first.y, 20);
    EXPECT_EQ(first.width, 30);
    EXPECT_EQ(first.height, 40);
    EXPECT_EQ(first.des, "你好！");
    EXPECT_EQ(first.text, "Hello!");
    EXPECT_EQ(first.version, "1");
    EXPECT_EQ(first.sizeFitX, 0);
    // An entry with an empty text keeps the area's own text.
    EXPECT_EQ(translations[1]->cid, "t3");
    EXPECT_EQ(translations[1]->text, "area t3");
    // Two areas with one id both get the entry.
    EXPECT_EQ(translations[2]->x, 90);
    EXPECT_EQ(translations[2]->des, "你好！");

    // The same page read with the flag off gives the grammar note alone. Its entry brings a
    // description but no text, so the area's own text remains.
    const auto grammar = notes(false);
    ASSERT_EQ(grammar.size(), 1u);
    EXPECT_EQ(grammar[0]->cid, "g1");
    EXPECT_EQ(grammar[0]->des, "be 动词");
    EXPECT_EQ(grammar[0]->text, "area g1");

    // Page 2 has an entry for t1, but the table belongs to its page, so the area on page 3 finds
    // none. A table without entries has the same result.
    book.page(3).translateArea("t1", {1, 1, 1, 1});
    EXPECT_TRUE(notes(true, 3).empty());
    book.page(3).emptySqlTable();
    EXPECT_TRUE(notes(true, 3).empty());
}

TEST_F(PageHotSpotsTest, MenuItemsGetWhatTheirKindNeeds) {
    book.page(2).menu(Menu("m1", 880.5, 64)
                          .text("Activities")
                          .version("2")
                          .audio("听录音", "track1.mp3")
                          .animation("song.swf")
                          .showText("课文", "Hello! Good morning.")
                          .voice("FollowRead", "跟读", "m1u1_a1/voice.xml")
                          .voice("Recite", "背课文", "flat")
                          .guide("guide.pdf")
                          .item("PlayFlash", "x.swf", "其他")
                          .item("Unknown", "y", "导教"));
    const auto result = menus();
    ASSERT_EQ(result.size(), 1u);
    const auto& menu = *result[0];
    EXPECT_EQ(menu.cid, "m1");
    EXPECT_EQ(menu.x, 880.5);
    EXPECT_EQ(menu.y, 64);
    EXPECT_EQ(menu.text, "Activities");
    EXPECT_EQ(menu.version, "2");
    // Eight items were added; the PlayFlash and Unknown ones are dropped, the latter in spite of
    // its guide name.
    ASSERT_EQ(menu.item.size(), 6u);

    const auto& audio = *menu.item[0];
    EXPECT_EQ(audio.action, "PlayAudio");
    EXPECT_EQ(audio.name, "听录音");
    EXPECT_EQ(audio.file, "track1.mp3");
    EXPECT_EQ(audio.version, "1");
    EXPECT_EQ(audio.filePath, unitPath("audio", "track1.mp3"));
    EXPECT_EQ(audio.bid, "");
    // An animation is listed as .swf but resolves to an .mp4 in the unit's mp4 folder.
    EXPECT_EQ(menu.item[1]->filePath, unitPath("mp4", "song.mp4"));
    // For a text item, filePath carries the text to show and is not a path.
    EXPECT_EQ(menu.item[2]->filePath, "Hello! Good morning.");
    EXPECT_EQ(menu.item[2]->text, "Hello! Good morning.");

    const auto& voice = *menu.item[3];
    // The folder in front of "/voice.xml" becomes the file name; a value without a slash, such as
    // "flat" below, is kept whole.
    EXPECT_EQ(voice.fileName, "m1u1_a1");
    EXPECT_EQ(voice.bid, "7A1");
    EXPECT_EQ(voice.moduleName, kHotSpotUnit);
    // A voice item carries the book id, the unit and a file name in place of a ready path.
    EXPECT_EQ(voice.filePath, std::nullopt);
    // A copy has to keep the voice fields as well as the plain ones.
    const ModelContentMenuAction copy = voice;
    EXPECT_EQ(copy.moduleName, kHotSpotUnit);
    EXPECT_EQ(copy.name, "跟读");
    EXPECT_EQ(menu.item[4]->fileName, "flat");
    EXPECT_EQ(menu.item[5]->filePath, unitPath("pdf", "guide.pdf"));
}

TEST_F(PageHotSpotsTest, OfSeveralMenusTheEmptyOnesGoAndEveryGuideNameOpensTheGuide) {
    book.page(2)
        .menu(Menu("m1", 1, 1).item("Other", "a", "b"))
        .menu(Menu("m2", 2, 2).item("ShowText", "g.pdf", "导教", "text").audio("听", "a.mp3"))
        .menu(Menu("m3", 3, 3).item("ShowText", "g.pdf", "导教", "text"));
    // m1 is removed because its single item is of no known kind. In m2, which has two items, the
    // guide name outweighs the ShowText action and gives the pdf.
    const auto several = menus();
    ASSERT_EQ(several.size(), 2u);
    EXPECT_EQ(several[0]->cid, "m2");
    EXPECT_EQ(several[0]->item[0]->filePath, unitPath("pdf", "g.pdf"));
    EXPECT_EQ(several[1]->cid, "m3");
    EXPECT_EQ(several[1]->item[0]->filePath, "text");  // a single item follows the table

    book.page(3).menu(Menu("m1", 1, 1).item("PlayFlash", "a.swf", "其他"));
    const auto single = menus(3);
    // A page's only menu is kept even when none of its items survive, so callers must cope with an
    // empty item list.
    ASSERT_EQ(single.size(), 1u);
    EXPECT_TRUE(single[0]->item.empty());
}

TEST_F(PageHotSpotsTest, OneElementOrSeveralOrAnAttributeOfTheSameNameAllRead) {
    // The attributes share their names with child elements, so a lookup by name must not return
    // the attribute's string where an element is wanted. Each element also occurs once, which must
    // read like a list of one.
    book.page(2).layoutXml(R"(<page menu="attribute" clickRead="attribute">
        <background file="p002.swf"/>
        <clickRead cid="c1" x="1" y="2" width="3" height="4" text="one"/>
        <menu cid="m1" x="5" y="6"><item action="PlayAudio" file="a.mp3" name="听"/></menu>
        <sql tranSql="attribute"><tranSql cid="t1" des="译文"/></sql>
        <translate cid="t1" x="1" y="1" width="1" height="1">own text</translate>
        </page>)");
    const auto clickReads = areas();
    ASSERT_EQ(clickReads.size(), 1u);
    EXPECT_EQ(clickReads[0]->text, "one.mp3");
    const auto pageMenus = menus();
    ASSERT_EQ(pageMenus.size(), 1u);
    ASSERT_EQ(pageMenus[0]->item.size(), 1u);
    EXPECT_EQ(pageMenus[0]->item[0]->filePath, unitPath("audio", "a.mp3"));
    const auto translations = notes(true);
    ASSERT_EQ(translations.size(), 1u);
    EXPECT_EQ(translations[0]->text, "own text");
    EXPECT_EQ(translations[0]->des, "译文");
}

TEST_F(PageHotSpotsTest, MissingOrMalformedLayoutsGiveEmptyLists) {
    book.page(2).withoutLayout();
    // The XML breaks off inside <menu>. The complete clickRead before the break is not returned
    // either.
    book.page(3).layoutXml("<page><background file=\"p003.swf\"/><clickRead cid=\"c1\" text=\"a\"/><menu>");
    for (const int page : {2, 3, 99}) {
        EXPECT_TRUE(areas(page).empty()) << page;
        EXPECT_TRUE(notes(true, page).empty()) << page;
        EXPECT_TRUE(menus(page).empty()) << page;
    }
    // Page 4 has both an area and a menu, so the empty results below come from the book id and not
    // from an empty page.
    book.page(4).clickRead("c1", {1, 2, 3, 4}, "a").menu(Menu("m", 1, 1).audio("听", "a.mp3"));
    book.write();
    EXPECT_TRUE(
        ResourceDataUtil::getBlockInfosWithPageIndex_withBookId_withModuleName(4, "../7A1", kHotSpotUnit)
            .empty());
    EXPECT_TRUE(
        ResourceDataUtil::getMenusWithPageIndex_withBookId_withModuleName(4, "", kHotSpotUnit).empty());
}

}  // namespace
}  // namespace parlivo
