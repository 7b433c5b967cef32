// The pop-ups that taps on a page's hot spots open over the study screen: what each shows,
// where it stands, what closes it, and the study time it counts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/TinyMedia.h"
#include "foundation/BaseNavigationController.h"
#include "foundation/store/DirectoryUtil.h"
#include "platform/core/FileIo.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/widgets/PopupMenu.h"
#include "records/LearningRecordType.h"
#include "records/ModelLearningRecord.h"
#include "study/BookStudyController.h"
#include "study/BookStudyNotifications.h"
#include "study/PopGramarView.h"
#include "study/PopTranslateAndGramarView.h"
#include "study/PopWordView.h"
#include "tests/study/StudyPageEventsTest.h"
#include "tests/support/NotificationSpy.h"

namespace parlivo {
namespace {

using testing::BookPackageBuilder;
using testing::Menu;
using testing::WordEntry;

using StudyPopupsTest = testing::StudyPageEventsTest;

// On a tablet the region is 768 × 896 and the card 568 wide, at most 600 high.
TEST_F(StudyPopupsTest, TheWordCardLaysOutOnlyWhatTheWordHas) {
    // A positive senseX means that the definition has no part of speech and starts at that x. With
    // -1 the test looks for the part of speech and places the definition relative to it.
    struct Case {
        const char* name;
        WordEntry word;
        double definitionTop;
        double senseX;  // where the first definition starts
        bool picture;
        bool examples;
    };
    const std::vector<Case> cases{
        {"bare", WordEntry("cat").at({100, 600, 90, 40}).sense("", "a small animal"), 80, 20, false, false},
        {"full",
         WordEntry("apple")
             .at({100, 600, 90, 40})
             .frequency("^^+")
             .pronunciation("us/apple.mp3")
             .picture()
             .sense("n.", "a round fruit")
             .example("I eat an <b>apple</b>."),
         100, -1, true, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        writeBook(test.word);
        openAtWords();
        tapWord();
        const auto card = wordCard();
        ASSERT_TRUE(card);
        EXPECT_EQ(cardLabel("Definition")->frame().origin.y, test.definitionTop);
        EXPECT_EQ(cardLabel("Picture") != nullptr, test.picture);
        EXPECT_EQ(cardLabel("Examples") != nullptr, test.examples);
        if (test.senseX > 0) {
            const auto definition = cardLabel("a small animal");
            ASSERT_TRUE(definition);
            EXPECT_EQ(definition->frame().origin.x, test.senseX);
            EXPECT_EQ(definition->frame().origin.y, test.definitionTop + 25);
        } else {
            // The definition starts 5 after the right edge of the part of speech, so its x depends
            // on the width of "n." and can't be a constant in the table.
            const auto pos = cardLabel("n.");
            ASSERT_TRUE(pos);
            EXPECT_EQ(pos->attributedText()->attributesAtIndex(0).obliqueness, 0.3);
            EXPECT_EQ(cardLabel("a round fruit")->frame().origin.x, pos->frame().maxX() + 5);
        }
        // As high as its content and centred in the region between the bars.
        const double content = card->scrollContent()->contentSize().height;
        // The content is lower than the cap in both cases, so the card takes its height unchanged.
        // Its centre is half of the region: 768 / 2 = 384 and 896 / 2 = 448.
        EXPECT_EQ(card->frame().size, (ui::Size{568, content}));
        EXPECT_EQ(card->frame().midY(), 448);
        EXPECT_EQ(card->frame().midX(), 384);
        // Pops the screen so that the next case can write its book under the same code and
        // wordCard() finds only the card of the new screen.
        leave();
    }
}

TEST_F(StudyPopupsTest, ALongWordEntryStopsAtItsCapAndScrolls) {
    WordEntry word("run");
    word.at({100, 600, 90, 40});
    for (int index = 0; index < 40; ++index) {
        word.example("We run every day, number " + std::to_string(index) + ".");
    }
    writeBook(word);
    openAtWords();
    tapWord();
    // The cap works out as 1024 × 75 / 128 = 600.
    EXPECT_EQ(wordCard()->frame().size.height, 1024.0 * 75 / 128);
    EXPECT_GT(wordCard()->scrollContent()->contentSize().height, 1024.0 * 75 / 128);
}

TEST_F(StudyPopupsTest, TheWordCardCountsWordTimeUntilItCloses) {
    writeBook(WordEntry("cat").at({100, 600, 90, 40}).sense("n.", "a small animal"));
    openAtWords();
    tapWord();
    clock().advance(30);
    // Changing the mode closes the card, which ends the count at 30 seconds. The 10 seconds after
    // it must not be added, or the second reading would be 40.
    driver.tap("辅助翻译");
    EXPECT_FALSE(wordCard());
    EXPECT_EQ(recordedSeconds(LearningRecordTypeWord), 30);
    clock().advance(10);
    EXPECT_EQ(recordedSeconds(LearningRecordTypeWord), 30);
}

TEST_F(StudyPopupsTest, TheWordCardClosesOnAModeChangeAPageTurnAndANewWord) {
    writeBook(WordEntry("cat").at({100, 600, 90, 40}).sense("n.", "a small animal"));
    openAtWords();
    // Held for the whole test so that the posted word is alive while its card is open.
    const auto other = std::make_shared<ModelWordNode>();
    other->word = "dog";
    // The step back returns to the word mode where the action left it, because tapWord() needs the
    // word area on the page.
    struct Case {
        const char* name;
        std::function<void()> action;
        std::function<void()> back;
        bool newCard;
    };
    // The new word comes last because it leaves a card open, and the other cases start from a page
    // without one.
    const std::vector<Case> cases{
        {"mode change", [&] { driver.tap("辅助翻译"); }, [&] { driver.tap("重点词汇"); }, false},
        {"page scrolled", [&] { NotificationCenter::defaultCenter().post(kNotifHidePopView); }, [] {}, false},
        {"another word", [&] { NotificationCenter::defaultCenter().post(kNotifPlayWord, other); }, [] {},
         true},
    };
    for (const auto& [name, action, back, newCard] : cases) {
        SCOPED_TRACE(name);
        tapWord();
        // Keeping the first card lets the test ask for its superview after it was removed, and
        // tells it from a card that replaced it.
        const auto first = wordCard();
        ASSERT_TRUE(first);
        action();
        EXPECT_FALSE(first->superview());
        EXPECT_EQ(wordCard() != nullptr, newCard);
        back();
    }
}

TEST_F(StudyPopupsTest, AWordUnderACoveringScreenOpensNothing) {
    writeBook(WordEntry("cat").at({100, 600, 90, 40}).sense("n.", "a small animal"));
    openAtWords();
    const auto node = pages()->getDisplayCenterView()->wordLayer()->arrResourceBlocks()->at(0)->modelWordNode;
    navigation->pushViewController_animated(std::make_shared<BaseViewController>(), false);
    driver.settle();
    // Posted directly, as a covered page can't be tapped. The wait after going back gives a card
    // that opens late the time to appear and fail the check.
    NotificationCenter::defaultCenter().post(kNotifPlayWord, node);
    navigation->popViewControllerAnimated(false);
    testing::waitForIdle();
    EXPECT_FALSE(wordCard());
}

TEST_F(StudyPopupsTest, TheVoiceButtonPostsTheRecordingWhileTheWordLives) {
    auto node = std::make_shared<ModelWordNode>();
    node->word = "cat";
    node->pronunciationPath = "/book/us/cat.mp3";
    const auto card = ui::make<PopWordView>(ui::Rect{0, 0, 768, 896});
    card->setModel(node);
    card->layoutView();
    testing::NotificationSpy spy(kNotifPlayWordListenword);
    card->btnVoiceAction();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(*spy.posts()[0].objectAs<std::string>(), "/book/us/cat.mp3");
    // This was the only owning reference the test had. The card does not keep its word alive, so
    // the next press finds no word and posts nothing, and the count stays at 1.
    node.reset();
    card->btnVoiceAction();
    EXPECT_EQ(spy.count(), 1);
}

TEST(PopGramarViewTest, TheNotesMarkupBecomesPlainHtml) {
    struct Case {
        const char* name;
        std::string html;
        std::string plain;
    };
    // Justified paragraphs turn into breaks: a plain break before the text and a self-closed one
    // after it, with the break at the very end removed. Doubled breaks collapse by pattern, not
    // down to a single one: a self-closed break followed by a plain one, repeated twice, becomes
    // that pair once, while two plain ones become one. A paragraph tag without the alignment is
    // kept, and the last row shows that only the break after its closing tag goes.
    const std::vector<Case> cases{
        {"indented paragraphs, negative too",
         "<TEXTFORMAT INDENT=\"-12\"><P ALIGN=\"JUSTIFY\">one</P></TEXTFORMAT>"
         "<TEXTFORMAT BLOCKINDENT=\"20\"><P ALIGN=\"JUSTIFY\">two</P></TEXTFORMAT>"
         "<textformat indent=\"3\" blockindent=\"-4\"><P ALIGN=\"JUSTIFY\">three</P></TEXTFORMAT>",
         "<br>one<br/><br>two<br/><br>three"},
        {"a repeated indent is replaced wherever it occurs",
         "<TEXTFORMAT INDENT=\"5\"><P ALIGN=\"JUSTIFY\">a</P></TEXTFORMAT>"
         "<TEXTFORMAT INDENT=\"5\"><P ALIGN=\"JUSTIFY\">b",
         "<br>a<br/><br>b"},
        {"the four empty runs go, others stay",
         "<FONT FACE=\"Arial,宋体,_sans\" COLOR=\"#333333\"></FONT><FONT FACE=\"宋体\" KERNING=\"1\"></FONT>"
         "<FONT FACE=\"宋体\"></FONT><FONT FACE=\"Arial\"></FONT>x<FONT FACE=\"Times\"></FONT>",
         "x<FONT FACE=\"Times\"></FONT>"},
        {"plain paragraphs", "<TEXTFORMAT><P ALIGN=\"JUSTIFY\">a</P></TEXTFORMAT>", "<br>a"},
        {"no break at the end", "a<br><BR/><br/><br><br>", "a"},
        {"doubled breaks collapse", "a<br/><br><br/><br>b<br><br>c<br/><br/>d", "a<br/><br>b<br>c<br/>d"},
        {"a closing paragraph swallows its break", "<P>a</P><br>b", "<P>a</P>b"},
    };
    for (const auto& [name, html, plain] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PopGramarView::flantHtml(html), plain);
    }
}

TEST_F(StudyPopupsTest, AGrammarNoteIsCentredOnThePagesAndCountsKnowledgeTime) {
    BookPackageBuilder book("G1");
    book.grade("jh").covers(1).contentPages(3);
    book.module("MODULE 1", 1, 3);
    book.page(2).grammar("g1", {20, 1200, 100, 60}, "am, is, are");
    book.write();
    openAtPageTwo("G1", "语言知识");
    // Looked up again on each call, because the test opens two notes one after the other.
    const auto note = [&] { return driver.findByKind<PopGramarView>(); };
    const auto noteText = [&] {
        return std::dynamic_pointer_cast<ui::Label>(note()->scrollContent()->subviews().at(0))->text();
    };
    driver.tap(pages()->getDisplayCenterView()->languageLayer()->arrCtrlsSource().at(0));
    ASSERT_TRUE(note());
    EXPECT_EQ(noteText(), "area g1\nam, is, are");  // the area's text, then the note
    // Centred in the page area (768 × 896), 568 wide, as high as its text.
    EXPECT_EQ(note()->frame().center(), (ui::Point{384, 448}));
    EXPECT_EQ(note()->frame().size.width, 568);
    EXPECT_EQ(note()->frame().size.height,
              note()->scrollContent()->subviews().at(0)->frame().size.height + 20);
    clock().advance(12);
    driver.tap("点读模式");
    EXPECT_TRUE(driver.findAllByKind("PopGramarView").empty());
    EXPECT_EQ(recordedSeconds(LearningRecordTypeKnowledge), 12);

    // This area has a note but no text of its own, so the label starts with the note and has no
    // empty first line. The mode has changed by now, yet the posted notification still opens the
    // card.
    auto bare = std::make_shared<ModelTranslate>();
    bare->width = 100;
    bare->height = 60;
    bare->des = "am, is, are";
    NotificationCenter::defaultCenter().post(kNotifPlayGramar, bare);
    EXPECT_EQ(noteText(), "am, is, are");
}

}  // namespace
}  // namespace parlivo

namespace parlivo {
namespace {

// Runs the translation card through its cases on a book with one translation area. The card is
// placed by the frame of the tapped button, so the placement tests read area() before the tap and
// compare the card with it.
class TranslationCardTest : public StudyPopupsTest {
  protected:
    // Page 2 with one translation area; opens it in the translation mode.
    void openWith(const testing::Area& area, const std::string& des) {
        BookPackageBuilder book("T1");
        book.grade("jh").covers(1).contentPages(3);
        book.module("MODULE 1", 1, 3);
        book.page(2).translation("t1", area, des);
        book.write();
        openAtPageTwo("T1", "辅助翻译");
    }
    std::shared_ptr<ui::Button> area() const {
        return pages()->getDisplayCenterView()->translateLayer()->arrCtrlsSource().at(0);
    }
    std::shared_ptr<PopTranslateAndGramarView> card() const {
        return driver.findByKind<PopTranslateAndGramarView>();
    }

    static constexpr const char* kLong =
        "这是一段很长的翻译，它在卡片里要折成好几行才能放得下，所以卡片会变得很高很高。";
};

TEST_F(TranslationCardTest, TheCardStandsBesideTheAreaOnThePage) {
    struct Case {
        const char* name;
        testing::Area area;
        bool keptInside;  // ends W × 20/768 before the content's right edge at most
        bool above;
    };
    // The first area leaves room for the card, the second stands near the right edge and the third
    // near the bottom, so each placement rule is tested alone.
    for (const auto& [name, spot, keptInside, above] : {Case{"free", {100, 300, 200, 60}, false, false},
                                                        Case{"right edge", {900, 300, 80, 60}, true, false},
                                                        Case{"bottom", {100, 1340, 200, 50}, false, true}}) {
        SCOPED_TRACE(name);
        openWith(spot, kLong);
        const ui::Rect tapped = area()->frame();
        driver.tap(area());
        const auto shown = card();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->superview(), pages()->getDisplayCenterView());
        EXPECT_EQ(shown->frame().origin.x, tapped.origin.x);
        // Without the rule the card would pass the content's right edge (768).
        EXPECT_LE(shown->frame().maxX(), keptInside ? 768 - 20 : 768);
        EXPECT_GT(shown->frame().size.width, tapped.size.width);
        // Near the bottom the card ends where the area begins; otherwise the two share their top
        // edge.
        if (above) {
            EXPECT_EQ(shown->frame().maxY(), tapped.origin.y);
        } else {
            EXPECT_EQ(shown->frame().origin.y, tapped.origin.y);
        }
        leave();
    }
}

TEST_F(TranslationCardTest, OnAZoomedPageTheCardIsPlacedByTheScale) {
    openWith({100, 300, 200, 60}, "你好");
    driver.pinch(pages()->getDisplayCenterView(), 2);
    // The area's frame keeps its unzoomed numbers inside the zoomed page, so the card's origin is
    // twice as far: a button at (75, 200) gives a card at (150, 400).
    const ui::Rect tapped = area()->frame();
    driver.tap(area());
    ASSERT_TRUE(card());
    EXPECT_EQ(card()->frame().origin, (ui::Point{tapped.origin.x * 2, tapped.origin.y * 2}));
}

TEST_F(TranslationCardTest, TheTextIsLargerOnATabletAndMalformedMarkupLeavesAnEmptyCard) {
    openWith({100, 300, 200, 60}, "你好<b>朋友</b>");
    driver.tap(area());
    const auto label = card()->lbContent();
    EXPECT_EQ(label->text(), "你好朋友");
    // The label's font and the size in the attributed text are separate: 18 is the label's own,
    // and the text from the markup carries 24.
    EXPECT_EQ(label->font().pointSize(), 18);
    EXPECT_EQ(label->attributedText()->attributesAtIndex(0).font->pointSize(), 24);  // HTML size 5
    leave();

    // The bold tag isn't closed, so the markup gives no text. The card still opens, and 20 × 5 is
    // the size it has without any.
    openWith({100, 300, 200, 60}, "你好<b>朋友");
    driver.tap(area());
    EXPECT_EQ(card()->frame().size, (ui::Size{20, 5}));
}

TEST_F(TranslationCardTest, ASwipeToAnotherPageClosesTheCardAndEndsItsTime) {
    openWith({100, 300, 200, 60}, "你好");
    driver.tap(area());
    const auto shown = card();
    ASSERT_TRUE(shown);
    clock().advance(7);
    driver.swipe(pages(), ui::SwipeGestureRecognizer::Left);
    EXPECT_FALSE(shown->superview());
    EXPECT_EQ(recordedSeconds(LearningRecordTypeTranslation), 7);
}

}  // namespace
}  // namespace parlivo

namespace parlivo {
namespace {

// A tap on the page outside a pop-up closes it; a tap on the pop-up keeps it. Every pop-up
// covers the page's centre, so the taps go to a point of the page below them.
TEST_F(StudyPopupsTest, ATapOnThePageOutsideAPopUpClosesIt) {
    // One page holds all three kinds of area, so the screen is opened once and the cases only
    // change the mode.
    BookPackageBuilder book("P1");
    book.grade("jh").covers(1).contentPages(3);
    book.module("MODULE 1", 1, 3);
    book.page(2)
        .translation("t1", {100, 300, 200, 60}, "你好")
        .grammar("g1", {500, 300, 100, 60}, "am, is, are")
        .word(WordEntry("cat").at({100, 600, 90, 40}).sense("n.", "a small animal"));
    book.write();
    openAtPageTwo("P1", "点读模式");
    const auto page = [&] { return pages()->getDisplayCenterView(); };
    struct Case {
        const char* tab;
        const char* kind;
        std::function<std::shared_ptr<ui::Button>()> area;
    };
    // The areas are functions so that the button is looked up after the mode was selected.
    const std::vector<Case> cases{
        {"辅助翻译", "PopTranslateAndGramarView",
         [&] { return page()->translateLayer()->arrCtrlsSource().at(0); }},
        {"语言知识", "PopGramarView", [&] { return page()->languageLayer()->arrCtrlsSource().at(0); }},
        {"重点词汇", "PopWordView", [&] { return page()->wordLayer()->arrCtrlsSource().at(0); }},
    };
    // A card centred at 448 and at most 600 high ends at 748 or above, so y = 880 lies below it
    // and still inside the page of 896.
    const ui::Point belowEveryPopUp{384, 880};
    for (const auto& [tab, kind, area] : cases) {
        SCOPED_TRACE(kind);
        driver.tap(tab);
        driver.tap(area());
        const auto popUp = driver.findByKind(kind);
        // The translation card is placed by its area and not centred, so the point is checked for
        // each card; a tap inside it would prove nothing.
        ASSERT_FALSE(popUp->frame().contains(belowEveryPopUp));
        driver.tap(popUp);
        EXPECT_TRUE(popUp->superview());
        driver.tapAt(page(), belowEveryPopUp);
        EXPECT_FALSE(popUp->superview());
        EXPECT_FALSE(driver.existsKind(kind));
    }
}

}  // namespace
}  // namespace parlivo

namespace parlivo {
namespace {

// Each pop-up replaces every other one and the one of its own kind; only the audio bar stays
// under a text.
TEST_F(StudyPopupsTest, EachPopUpReplacesTheOthersAndOnlyATextLeavesTheAudioBar) {
    writeBook(WordEntry("cat").at({100, 600, 90, 40}).sense("n.", "a small animal"));
    openAtWords();
    const std::string audio = DirectoryUtil::tmpPath() + "/a.mp3";
    const Data mp3 = testing::silentMp3(400);
    fileio::writeFileAtomically(audio, std::string(mp3.begin(), mp3.end()), 0644);
    // The translation and the grammar card take the same model; the notification decides which of
    // them opens.
    auto area = std::make_shared<ModelTranslate>();
    area->x = 100;
    area->y = 100;
    area->width = 100;
    area->height = 40;
    area->des = "你好";
    const auto word = std::make_shared<ModelWordNode>();
    word->word = "dog";
    struct Kind {
        const char* name;
        const char* view;
        std::function<void()> show;
    };
    auto& center = NotificationCenter::defaultCenter();
    const std::vector<Kind> kinds{
        {"audio bar", "AudioPlayerView", [&] { center.post(kNotifPlayAudio, audio); }},
        {"text", "PopTextView", [&] { center.post(kNotifPlayShowtext, std::string("hello")); }},
        {"translation", "PopTranslateAndGramarView", [&] { center.post(kNotifPlayTranslate, area); }},
        {"grammar", "PopGramarView", [&] { center.post(kNotifPlayGramar, area); }},
        {"word", "PopWordView", [&] { center.post(kNotifPlayWord, word); }},
    };
    // Five kinds before and four after give 20 ordered pairs, including each of the four followed
    // by its own kind.
    for (const auto& before : kinds) {
        for (const auto& after : kinds) {
            if (std::string(after.name) == "audio bar") {
                continue;
            }
            SCOPED_TRACE(std::string(before.name) + ", then " + after.name);
            before.show();
            driver.settle();
            // Taken before the second pop-up opens; with two of the same kind a later lookup could
            // return the new one.
            const auto first = driver.findByKind(before.view);
            after.show();
            driver.settle();
            const bool stays = std::string(before.name) == "audio bar" && std::string(after.name) == "text";
            EXPECT_EQ(first->superview() != nullptr, stays);
            // For a pair of the same kind this would be 2 if the old one had stayed.
            EXPECT_EQ(driver.findAllByKind(after.view).size(), 1u);
            // A mode change (the tab bar may lie under the audio bar) closes whatever is left.
            screen->selectTabbarType(1);
            // Ending on a second type leaves each pair in the same mode and makes the first call
            // of the next round a real change.
            screen->selectTabbarType(2);
        }
    }
}

}  // namespace
}  // namespace parlivo
