// The dictionary driven as a user: a word typed, searched, and its word file shown as text.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/packages/DictionaryPackageBuilder.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Text.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Responder.h"
#include "study/dictionary/DictDetailViewController.h"
#include "study/dictionary/DictionaryViewController.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

using FileName = DictionaryPackageBuilder::FileName;

// Types words into the dictionary screen and compares the text its result label then shows, with
// word files written by DictionaryPackageBuilder as the source. A test writes its package first
// and searches next, and the outcome is read from the label, whose attributed text carries the
// line spacing and colours. Found entries and the message for a missing word appear in that same
// label. SetUp shows a fresh screen for each test, but searches within one test share its field
// and label.
class DictionaryTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        screen_ = std::make_shared<DictionaryViewController>();
        showInNavigation(screen_);
    }

    DictionaryView& view() const { return *screen_->dictionaryView(); }
    const ui::Label& result() const { return *view().wordLabel(); }

    // Replaces the field's text by `word` and presses the search button.
    void search(const std::string& word) {
        // Emptying the field first keeps a second search in the same test from adding to the
        // former word.
        view().textField()->setText("");
        driver.typeInto(view().textField(), word);
        driver.tap("查找");
    }

    std::shared_ptr<DictionaryViewController> screen_;
};

TEST_F(DictionaryTest, TheScreenIsTitledAndLaidOut) {
    EXPECT_EQ(screen_->title(), "词典");
    EXPECT_TRUE(driver.exists("请输入您要查找的英文单词"));
    EXPECT_EQ(view().textField()->returnKeyType(), ui::ReturnKeyType::Search);

    auto bare = std::make_shared<DictDetailViewController>();
    // The detail screen gets no word here, so loading its view must leave it titled but empty.
    bare->view();
    EXPECT_EQ(bare->title(), "词典");
    EXPECT_TRUE(bare->view()->subviews().empty());
}

TEST_F(DictionaryTest, WordFilesShowAsText) {
    const auto sense = [](const char* description) { return DictSense(description); };
    // A case may list the same word twice to write two differently named files for it, or list no
    // file to make the word missing.
    struct Case {
        const char* name;
        std::string typed;
        std::vector<std::pair<std::string, std::pair<std::vector<DictEntry>, FileName>>> files;
        std::string shown;
    };
    // Equal senses take the number of their first appearance, so 跑, 经营, 跑 are numbered 1, 2, 1. In
    // the phonetic list the bracket and the line break vanish and double spaces shrink to one. A
    // space follows each item, which turns the two items into "maɪs s ab ".
    const std::vector<Case> cases = {
        {"trimmed and lower case, headword without hyphens, phonetic, category",
         "  Apple ",
         {{"apple",
           {{DictEntry("ap-p-le").phonetic("ˈæpl").category(DictCategory("n.", "[C]").sense(sense("苹果")))},
            FileName::Underscore}}},
         "apple     ˈæpl\nn.\n[C]\n苹果\n"},
        {"the dashed file wins",
         "pear",
         {{"pear", {{DictEntry("plain")}, FileName::Underscore}},
          {"pear", {{DictEntry("dashed")}, FileName::UnderscoreDash}}},
         "dashed\n"},
        {"the first character in upper case names the folder",
         "Éclair",
         {{"éclair", {{DictEntry("éclair")}, FileName::Underscore}}},
         "éclair\n"},
        {"two entries each end in three line breaks",
         "two",
         {{"two", {{DictEntry("one"), DictEntry("two")}, FileName::Underscore}}},
         "one\n\n\n\ntwo\n\n\n\n"},
        {"senses of a list are numbered, equal ones alike; one sense has no number",
         "run",
         {{"run",
           {{DictEntry("run")
                 .category(DictCategory("v.").sense(sense("跑")).sense(sense("经营")).sense(sense("跑")))
                 .category(DictCategory("n.").sense(sense("奔跑")))},
            FileName::Underscore}}},
         "run\nv.\n1  跑\n2  经营\n1  跑\nn.\n奔跑\n"},
        {"variants: plural text, phonetic list",
         "mouse",
         {{"mouse",
           {{DictEntry("mouse").variant("[复] mice"),
             DictEntry("mice").variantPhonetics({"(maɪs  s", "a\nb"})},
            FileName::Underscore}}},
         "mouse\n(plural) mice\n\n\n\nmice\nmaɪs s ab \n\n\n\n"},
        {"sense grams, plain examples and phrases",
         "set",
         {{"set",
           {{DictEntry("set")
                 .category(DictCategory("v.").sense(DictSense("放").gram("[T]").plainExample("set it down")))
                 .phrase(DictPhrase("set up").sense(DictSense("建立").gram("[T]").gram("[I]")))},
            FileName::Underscore}}},
         "set\nv.\n[T]\n放\nset it down\n【短语】 set up\n[T]  [I]  \n建立\n"},
        {"a missing word as typed", " Zebra ", {}, " Zebra \n抱歉，没有相应单词数据"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files of an earlier case would otherwise remain and could answer a later search.
        std::filesystem::remove_all(ConfigGlobal::cachePathDict());
        DictionaryPackageBuilder package;
        for (const auto& [word, file] : c.files) {
            package.word(word, file.first, file.second);
        }
        package.write();
        search(c.typed);
        EXPECT_EQ(result().text(), c.shown);
        ASSERT_TRUE(result().attributedText());
        // The message for a missing word is styled like an entry, so this holds for the last case
        // too.
        EXPECT_EQ(result().attributedText()->attributesAtIndex(0).lineSpacing, 8);
    }
}

TEST_F(DictionaryTest, ExamplesShowSourceAndIndentedTargetInBlue) {
    DictionaryPackageBuilder package;
    package.word("cat", {DictEntry("cat").category(DictCategory("n.").sense(
                            DictSense("猫").example("A cat sat.", "一只猫坐着。")))});
    package.write();
    search("cat");

    const std::string shown = result().text();
    EXPECT_EQ(shown, "cat\nn.\n猫\n【 例 】A cat sat.\n" + std::string(13, ' ') + "一只猫坐着。\n");
    const auto& text = *result().attributedText();
    const auto colourAt = [&](const std::string& part) {
        // find counts UTF-8 bytes while attributes are indexed in UTF-16 units, so the text before
        // the part is measured again. "A cat sat." starts at byte 22 but at unit 14, since each
        // Chinese character or bracket takes three bytes and one unit.
        return text.attributesAtIndex(text::utf16Length(shown.substr(0, shown.find(part)))).foregroundColor;
    };
    const auto blue = UIColorHex::colorWithHex_alpha(0x2185d5, 1);
    EXPECT_EQ(colourAt("A cat sat."), blue);
    EXPECT_EQ(colourAt("一只猫坐着。"), blue);
    // Only the example sentences are coloured; the label before them and the sense keep the
    // default, which reads as no colour.
    EXPECT_EQ(colourAt("【 例 】"), std::nullopt);
    EXPECT_EQ(colourAt("猫\n"), std::nullopt);
}

TEST_F(DictionaryTest, FailuresAndRefusedWords) {
    const auto dict = std::filesystem::path(ConfigGlobal::cachePathDict());
    DictionaryPackageBuilder package;
    package.wordFile("broken", "<words><entry><head>");
    // Reached through "a/../apple" if the word were used as a path.
    package.word("apple", {DictEntry("apple")}).word("w", {DictEntry("w")});
    package.write();
    // With the folder "_a" and the unprefixed copy below, the path "_a/../apple.xml" leads to a
    // real file. The word is therefore turned down for its characters and not because nothing is
    // there.
    std::filesystem::create_directories(dict / "word/A/_a");
    std::filesystem::copy_file(dict / "word/A/_apple.xml", dict / "word/A/apple.xml");

    search("Broken");
    // A damaged file shows just the word in lower case, without the message or styling of a
    // missing word.
    EXPECT_EQ(result().text(), "broken");
    EXPECT_FALSE(result().attributedText());

    for (const std::string& word :
         std::vector<std::string>{"a/../apple", "A\\b", "..", "x..y", std::string("ap\0ple", 6)}) {
        SCOPED_TRACE(word);
        search(word);
        EXPECT_EQ(result().text(), word + "\n抱歉，没有相应单词数据");
    }

    // Longer than a file name may be, in a folder that exists.
    const std::string longWord(300, 'w');
    // The folder exists because the package also holds the word "w", so the length of the name is
    // what makes this search fail.
    search(longWord);
    EXPECT_EQ(result().text(), longWord + "\n抱歉，没有相应单词数据");

    // Blank input keeps the former result and shows the tip.
    search("   ");
    EXPECT_TRUE(driver.exists("请输入英文单词"));
    EXPECT_EQ(result().text(), longWord + "\n抱歉，没有相应单词数据");
}

TEST_F(DictionaryTest, TheReturnKeySearchesAndTheScrollHeightFollowsTheText) {
    DictionaryPackageBuilder package;
    package.word("big", {DictEntry::large("big", 30)}).word("a", {DictEntry("a")});
    package.write();

    driver.typeInto(view().textField(), "big");
    driver.pressReturn();
    // The return key must also give up the focus, not only start the search.
    EXPECT_EQ(ui::Responder::currentFirstResponder(), nullptr);
    const double tall = view().scrollView()->contentSize().height;
    EXPECT_GT(tall, view().scrollView()->bounds().height() * 4);
    EXPECT_EQ(result().frame().height(), tall);
    // Scrolling by half the height succeeds only if the content really reaches beyond the visible
    // part.
    EXPECT_TRUE(driver.scroll(view().wordLabel(), {0, tall / 2}));

    // The short word comes after the long one, so a height that could only grow would be noticed
    // here.
    search("a");
    // One line of text and its line break: two lines with one spacing between them.
    const double shortHeight = view().scrollView()->contentSize().height;
    EXPECT_EQ(result().frame().height(), shortHeight);
    EXPECT_GT(shortHeight, 8);
    // The bounds are loose because the exact height depends on the font's line height.
    EXPECT_LT(shortHeight, 60);
}

}  // namespace
}  // namespace parlivo::testing
