// The hot-spot layers and the menu layer of a content page, driven by taps on their buttons.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/TinyMedia.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/views/UIColorHex.h"
#include "library/ModelBookRecordOfDownloadUnit.h"
#include "library/ModelContentMenuAction.h"
#include "platform/widgets/PopupMenu.h"
#include "study/BookStudyNotifications.h"
#include "tests/study/StudyScreenTest.h"
#include "voice/VoiceSettings.h"

namespace parlivo {
namespace {

using testing::BookPackageBuilder;
using testing::Menu;
using testing::NotificationSpy;
using testing::WordEntry;
using Buttons = std::vector<std::shared_ptr<ui::Button>>;

// Positions: page n of these books is at position n + 1 (one cover).
constexpr std::int64_t kPage2 = 3;
// Page 3, whose jh003.swf background makes it a page of blocks.
constexpr std::int64_t kBlockPage = 4;
// Page 5 of book L1, which belongs to Unit 2 and lies past the pages open without signing in.
constexpr std::int64_t kGatedPage = 6;
// Page 5 again, but of book M1, where its single menu has no items.
constexpr std::int64_t kEmptyMenuPage = 6;

// Builds book L1 and reaches its pages through pageInMode(). Page 2 holds hot spots for all four
// layers, page 3 holds blocks, and page 5 has one click-read area in the second unit. Tests tap
// the layers' buttons and watch the notifications, which is how a layer hands its record or path
// to the study screen.
class PageLayersTest : public testing::StudyScreenTest {
  protected:
    void SetUp() override {
        StudyScreenTest::SetUp();
        BookPackageBuilder book("L1");
        book.covers(1).contentPages(6);
        book.module("MODULE 1", 1, 6).unit("Unit 1", 1, 3).unit("Unit 2", 4, 6);
        book.page(2)
            .clickRead("c201", {80, 120, 400, 60}, "one")
            .clickRead("c202", {80, 200, 400, 60}, "two")
            .translation("t201", {100, 300, 500, 80}, "你好", "Hello")
            .grammar("g201", {60, 500, 500, 60}, "be 动词")
            .word(WordEntry("hello").at({120, 640, 90, 40}).entry("hel##183;lo"));
        book.page(3)
            .background("jh003.swf")
            .block("b1", "100,200,500,260", "audio\\u1\\hidden.mp3", "false")
            .block("b2", "100,300,500,360", "audio\\u1\\second.mp3", "true")
            .block("b3", "100,400,500,460", "audio\\u1\\third.mp3:2", "true");
        // The recordings are stored directly under audio/, without the "u1" folder named in the
        // blocks' paths, because a block keeps just the last part of its path.
        for (const char* recording : {"hidden.mp3", "second.mp3", "third.mp3"}) {
            book.unitFile("MODULE 1 - Unit 1", std::string("data/MODULE 1 - Unit 1/audio/") + recording,
                          testing::silentMp3());
        }
        book.page(5).clickRead("c501", {80, 120, 400, 60}, "five");
        book.write();
    }

    // The page in a study mode, as the study screen switches it.
    std::shared_ptr<ImageShowView> pageInMode(std::int64_t position, int mode) {
        // The browser is opened on the first call and reused after that, so bookCode has to be set
        // before it. Later calls change the mode and page of the same browser.
        if (!browser) {
            openBrowser(bookCode, position);
        }
        // The mode is chosen before the page is displayed, and the page is fetched after settling,
        // so that the returned view already has the layer of that mode.
        browser->selectLayerType(mode);
        browser->displayPageCurIndex(position);
        driver.settle();
        return browser->getDisplayCenterView();
    }

    std::string bookCode = "L1";

    // Puts a user into the shared configuration, so that taps past the free pages are not stopped
    // by the sign-in alert. Tests in this class that do not call it run signed out.
    static void signIn() {
        auto user = std::make_shared<ModelUser>();
        user->setUserId(7);
        ConfigGlobal::sharedCofigGlobal()->setLoginUser(user);
    }
};

TEST_F(PageLayersTest, EachLayerTintsItsAreasAndPlacesThemOnThePicture) {
    struct Case {
        // The number given to selectLayerType: 0 for listening, 1 for translation, 2 for words and
        // 3 for grammar.
        int mode;
        const char* layer;
        std::uint32_t hex;
        double alpha;
        ui::Rect firstFrame;
    };
    // Areas are written in page coordinates; onPage() converts them to the frame expected on the
    // scaled picture.
    const std::vector<Case> cases{
        {0, "listen", 0x44A6FF, 0.5, onPage(80, 120, 400, 60)},
        {1, "translate", 0x46CBC9, 0.5, onPage(100, 300, 500, 80)},
        {2, "word", 0xFDD300, 0.5, onPage(120, 640, 90, 40)},
        {3, "language", 0xC400FD, 0.3, onPage(60, 500, 500, 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        const auto page = pageInMode(kPage2, c.mode);
        // A std::string makes the comparisons below compare characters; two const char* would
        // compare addresses.
        const std::string layer = c.layer;
        const Buttons& buttons = layer == "listen"      ? page->listenLayer()->arrCtrlsSource()
                                 : layer == "translate" ? page->translateLayer()->arrCtrlsSource()
                                 : layer == "word"      ? page->wordLayer()->arrCtrlsSource()
                                                        : page->languageLayer()->arrCtrlsSource();
        ASSERT_FALSE(buttons.empty());
        EXPECT_EQ(buttons[0]->backgroundColor(), UIColorHex::colorWithHex_alpha(c.hex, c.alpha));
        expectNear(buttons[0]->frame(), c.firstFrame);
        // The buttons are children of the picture itself, so their frames are relative to it.
        EXPECT_EQ(buttons[0]->superview(), page->imageView());
    }
}

TEST_F(PageLayersTest, AHiddenClickReadAreaLeavesAGapInTheTagsAndEachButtonPlaysItsOwnRecording) {
    const auto page = pageInMode(kBlockPage, 0);
    const Buttons& buttons = page->listenLayer()->arrCtrlsSource();
    // Three blocks are read, but b1 is hidden and gets no button.
    ASSERT_EQ(buttons.size(), 2u);
    // A tag is the index in arrListenBlocks, not in the button list. The first button therefore
    // has tag 1, and a tap uses the tag to find its record.
    EXPECT_EQ(buttons[0]->tag(), 1);
    EXPECT_EQ(buttons[1]->tag(), 2);
    const NotificationSpy played(kNotifPlayListenword);
    driver.tap(buttons[0]);
    driver.tap(buttons[1]);
    ASSERT_EQ(played.count(), 2);
    const auto& records = *page->arrListenBlocks;
    EXPECT_EQ(records[1]->text, "second.mp3");
    // What is posted is the path of the recording as a string, not the record.
    EXPECT_EQ(*played.posts()[0].objectAs<std::string>(), *records[1]->filePath);
    EXPECT_EQ(records[2]->text, "third.mp3");
    EXPECT_EQ(*played.posts()[1].objectAs<std::string>(), *records[2]->filePath);
}

TEST_F(PageLayersTest, OnlyTheLastClickReadAreaTappedStaysTinted) {
    const auto page = pageInMode(kPage2, 0);
    const Buttons& buttons = page->listenLayer()->arrCtrlsSource();
    ASSERT_EQ(buttons.size(), 2u);
    driver.tap(buttons[0]);
    driver.tap(buttons[1]);
    // The second tap gives the first button its blue back at 0.5, while the button tapped last
    // holds the 0xFF7256 tint at 0.3.
    EXPECT_EQ(buttons[0]->backgroundColor(), UIColorHex::colorWithHex_alpha(0x44A6FF, 0.5));
    EXPECT_EQ(buttons[1]->backgroundColor(), UIColorHex::colorWithHex_alpha(0xFF7256, 0.3));
}

TEST_F(PageLayersTest, ATranslationPostsItsAreaOnScreenAndAGrammarNoteItsRecord) {
    auto page = pageInMode(kPage2, 1);
    const NotificationSpy translated(kNotifPlayTranslate);
    driver.tap(page->translateLayer()->arrCtrlsSource().at(0));
    ASSERT_EQ(translated.count(), 1);
    const auto shown = *translated.posts()[0].objectAs<std::shared_ptr<ModelTranslate>>();
    // The posted record has its area converted to screen coordinates, so the receiver can place
    // the translation without knowing the page's scale.
    expectNear({shown->x, shown->y, shown->width, shown->height}, onPage(100, 300, 500, 80));
    EXPECT_EQ(shown->cid, "t201");
    EXPECT_EQ(shown->des, "你好");

    page = pageInMode(kPage2, 3);
    const NotificationSpy grammar(kNotifPlayGramar);
    driver.tap(page->languageLayer()->arrCtrlsSource().at(0));
    ASSERT_EQ(grammar.count(), 1);
    const auto record = *grammar.posts()[0].objectAs<std::shared_ptr<ModelTranslate>>();
    // This compares pointers: a grammar note is posted as the very record the page holds, with its
    // area still in page coordinates.
    EXPECT_EQ(record, page->arrLanguage->at(0));
    EXPECT_EQ((ui::Rect{record->x, record->y, record->width, record->height}), (ui::Rect{60, 500, 500, 60}));
}

TEST_F(PageLayersTest, ASignedOutTapPastTheFreePagesAsksForSignInAndPostsNothing) {
    const auto page = pageInMode(kGatedPage, 0);
    const NotificationSpy played(kNotifPlayListenword);
    const NotificationSpy download(kNotifNeedDownloadModule);
    // The unit is also marked as downloadable, so both obstacles apply to this tap. The sign-in
    // alert comes first, and no download is requested.
    model->setArrDownloadableModules(Value::array({"MODULE 1 - Unit 2"}));
    driver.tap(page->listenLayer()->arrCtrlsSource().at(0));
    EXPECT_EQ(alertTitle(), "无法验证用户信息");
    EXPECT_EQ(alertButtons(), (std::vector<std::string>{"取消", "去登录"}));
    driver.pressAlertButton("取消");
    EXPECT_EQ(appDelegate()->naviLogin(), nullptr);

    // Cancelling leaves nothing behind, so the same tap brings up the alert again, this time to
    // follow its other button.
    driver.tap(page->listenLayer()->arrCtrlsSource().at(0));
    driver.pressAlertButton("去登录");
    ASSERT_NE(appDelegate()->naviLogin(), nullptr);
    EXPECT_EQ(appDelegate()->naviLogin()->view()->superview(), window());
    EXPECT_EQ(played.count(), 0);
    EXPECT_EQ(download.count(), 0);
}

TEST_F(PageLayersTest, AUnitDeliveredSeparatelyAsksForItsDownloadUntilItsRowExists) {
    const auto page = pageInMode(kPage2, 0);
    // Page 2 is among the free pages, so the signed-out tap gets as far as the download check.
    model->setArrDownloadableModules(Value::array({"MODULE 1 - Unit 1"}));
    const NotificationSpy played(kNotifPlayListenword);
    const NotificationSpy download(kNotifNeedDownloadModule);
    driver.tap(page->listenLayer()->arrCtrlsSource().at(0));
    EXPECT_EQ(download.count(), 1);
    EXPECT_EQ(played.count(), 0);

    // Once a row records the unit as downloaded, the same button plays. The list of downloadable
    // units is not changed in between.
    ModelBookRecordOfDownloadUnit row;
    row.setBookId("42");
    row.setModuleName("MODULE 1 - Unit 1");
    ASSERT_TRUE(row.insert());
    driver.tap(page->listenLayer()->arrCtrlsSource().at(0));
    // Still 1 from the first tap, which shows that the second asked for no download.
    EXPECT_EQ(download.count(), 1);
    EXPECT_EQ(played.count(), 1);
}

// ---- The menu layer ----------------------------------------------------------------------

class MenuLayerTest : public PageLayersTest {
  protected:
    void SetUp() override {
        // Calls the base of the parent class on purpose: PageLayersTest::SetUp() would build book
        // L1, which these tests do not use.
        StudyScreenTest::SetUp();
        signIn();
        // Set here because pageInMode() reads it when it first opens the browser.
        bookCode = "M1";
        BookPackageBuilder book("M1");
        book.covers(1).contentPages(5);
        book.module("MODULE 1", 1, 3).unit("Unit 1", 1, 3);
        book.module("WORD LIST", 4, 5);
        // m0 has no items and stands before m1. Reading the page drops it, since the page has
        // several menus, whereas m4 on page 5 is alone and stays.
        book.page(2)
            .menu(Menu("m0", 100, 100))
            .menu(Menu("m1", 900, 80)
                      .audio("播放录音", "a.mp3")
                      .animation("song.swf")
                      .guide("g.pdf")
                      .showText("课文", "Hello")
                      .voice("FollowRead", "跟读", "v1/voice.xml")
                      .voice("Read", "自读", "v1/voice.xml")
                      .voice("RolePlay", "对话", "v1/voice.xml")
                      .voice("Recite", "背诵", "v1/voice.xml")
                      .item("PopInput", "in.xml", "输入"));
        book.page(3).menu(Menu("m2", 500, 500).audio("播放录音", "b.mp3"));
        book.page(5).menu(Menu("m4", 500, 500));
        // "Recite" is listed first here, in the module "WORD LIST", to show that it is removed by
        // the module and not by its position.
        book.page(4).menu(Menu("m3", 500, 500)
                              .voice("Recite", "背诵", "v3/voice.xml")
                              .voice("FollowRead", "跟读", "v3/voice.xml"));
        book.write();
    }

    // Opens the page's first menu and answers the titles offered.
    std::vector<std::string> openMenu(std::int64_t position) {
        const auto page = pageInMode(position, 0);
        if (!page->menuLayer() || page->menuLayer()->arrCtrlsSource().empty()) {
            // ADD_FAILURE records the failure and lets the helper return an empty list; the ASSERT
            // macros cannot be used in a function that returns a value.
            ADD_FAILURE() << "no menu icon";
            return {};
        }
        driver.tap(page->menuLayer()->arrCtrlsSource().front());
        std::vector<std::string> titles;
        // The names come from the layer's actions, but a name counts only when it is found on
        // screen, so the answer is what the user is offered.
        for (const auto& entry : page->menuLayer()->arrActions()) {
            if (driver.exists(entry->name)) {
                titles.push_back(entry->name);
            }
        }
        return titles;
    }
};

TEST_F(MenuLayerTest, AMenuWithoutEntriesGetsNoIconAndTheOthersKeepTheirIndex) {
    const auto page = pageInMode(kPage2, 0);
    ASSERT_NE(page->menuLayer(), nullptr);
    ASSERT_EQ(page->menuLayer()->arrCtrlsSource().size(), 1u);
    // The icon keeps its size of 60 by 60 whatever the scale; only its position is scaled, then
    // moved 35 left and 10 up.
    expectNear(page->menuLayer()->arrCtrlsSource()[0]->frame(),
               {900 * kFactor + kPictureX - 35, 80 * kFactor - 10, 60, 60});
    const auto withEntries = page->arrMenus->at(0);

    pageInMode(kEmptyMenuPage, 0);  // the page's only menu, without entries
    // The view was fetched before the page was turned, so these checks rely on the browser showing
    // the new page in that same view.
    ASSERT_EQ(page->arrMenus->size(), 1u);
    EXPECT_TRUE(page->menuLayer()->arrCtrlsSource().empty());

    // Behind an empty menu, an icon keeps its menu's index.
    const auto layer = std::make_shared<MenuLayer>();
    layer->setArrResourceMenus(std::vector{std::make_shared<ModelContentMenus>(), withEntries});
    // Scale and picture frame are set before loadSource(), which creates the icons.
    layer->setScale(kFactor);
    layer->setRectFit({kPictureX, 0, 640, 896});
    layer->loadSource();
    ASSERT_EQ(layer->arrCtrlsSource().size(), 1u);
    EXPECT_EQ(layer->arrCtrlsSource()[0]->tag(), 1);
}

TEST_F(MenuLayerTest, TheMenuOffersItsEntriesUnderStableTitlesAndHandsOverItsVoiceModes) {
    // The titles depend on the kind of entry, not on the book's wording: "播放录音" is offered as
    // "听录音", and "背诵" as "背课文".
    const std::vector<std::string> offered{"听录音", "看动画", "导教", "课文",
                                           "跟读",   "自读",   "对话", "背课文"};
    EXPECT_EQ(openMenu(kPage2), offered);
    // The PopInput entry is not among the kinds the menu offers.
    EXPECT_FALSE(driver.exists("输入"));
    // The voice screen gets the titles of the four voice entries, without the audio, animation,
    // guide or text.
    EXPECT_EQ(VoiceSettings::sharedSettings()->actions(),
              (std::vector<std::string>{"跟读", "自读", "对话", "背课文"}));
    PopupMenu::dismissMenu();
    EXPECT_EQ(openMenu(kPage2), offered);  // the titles were written back, and read the same

    EXPECT_EQ(openMenu(kPage2 + 1), std::vector<std::string>{"听录音"});
    // Opening a menu without voice entries clears the modes left by the previous page.
    EXPECT_TRUE(VoiceSettings::sharedSettings()->actions().empty());

    EXPECT_EQ(openMenu(kPage2 + 2), std::vector<std::string>{"跟读"});  // no recitation on "WORD LIST"
}

TEST_F(MenuLayerTest, EachEntryPostsItsOwnNotification) {
    struct Case {
        const char* title;
        const char* notification;
    };
    for (const auto& [title, notification] :
         {Case{"听录音", kNotifPlayAudio}, Case{"看动画", kNotifPlayVideo}, Case{"导教", kNotifTeachGuide},
          Case{"课文", kNotifPlayShowtext}, Case{"对话", kNotifVoiceEval}}) {
        SCOPED_TRACE(title);
        const NotificationSpy posted(notification);
        // Choosing an entry closes the menu, so each round opens it again. The spy already exists
        // by then and sees only this round's post.
        openMenu(kPage2);
        driver.tap(title);
        EXPECT_FALSE(PopupMenu::isShowing());
        ASSERT_EQ(posted.count(), 1);
        // The local copy keeps the list alive for the reference taken from it on the next line.
        const auto posts = posted.posts();
        const auto& post = posts[0];
        // A voice entry posts its whole action record and a text entry posts the text; the other
        // three post a non-empty string.
        if (std::string(notification) == kNotifVoiceEval) {
            EXPECT_EQ((*post.objectAs<std::shared_ptr<ModelContentMenuAction>>())->name, "对话");
        } else if (std::string(notification) == kNotifPlayShowtext) {
            EXPECT_EQ(*post.objectAs<std::string>(), "Hello");
        } else {
            ASSERT_NE(post.objectAs<std::string>(), nullptr);
            EXPECT_FALSE(post.objectAs<std::string>()->empty());
        }
    }
}

TEST_F(MenuLayerTest, TurningThePageClosesTheMenu) {
    openMenu(kPage2);
    // Without this check the test would also pass if the menu had never opened.
    ASSERT_TRUE(PopupMenu::isShowing());
    driver.swipe(browser, ui::SwipeGestureRecognizer::Left);
    EXPECT_FALSE(PopupMenu::isShowing());
}

}  // namespace
}  // namespace parlivo
