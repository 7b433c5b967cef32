// The study screen as a user meets it: the page field and count, jumps, the table of contents,
// the tab modes, taps on the page, the guides, and the reading position kept on the shelf.
#include "study/BookStudyController.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "library/ModelBookStoreUser.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/widgets/PopupMenu.h"
#include "study/BookStudyNotifications.h"
#include "tests/study/StudyScreenTest.h"

namespace parlivo {
namespace {

using testing::BookPackageBuilder;
using testing::Menu;
using testing::NotificationSpy;
using testing::WordEntry;

// Each test writes a package, opens the screen on a navigation stack and acts on it by visible
// text, id or kind of view. Positions count from the main cover at 0, whereas the page field
// counts content pages, so page n stands at position n plus the number of covers.
class BookStudyControllerTest : public testing::StudyScreenTest {
  protected:
    void SetUp() override {
        StudyScreenTest::SetUp();
        // The guides are overlays that take taps, so they are marked as seen unless a test is
        // about them. Such a test must clear the keys before it opens the screen.
        guidesSeen(true);
    }

    static void guidesSeen(bool seen) {
        UserDefaults::standardUserDefaults().setBool("StudyPageGuideLoaded", seen);
        UserDefaults::standardUserDefaults().setBool("StudyPageMenuGuideLoaded", seen);
    }

    // C = 2 covers, T = 6 pages in all: positions 0 (main cover) to 7 (back cover, page 5).
    static void writeSixPageBook() {
        BookPackageBuilder book("P6");
        book.covers(2).contentPages(3).appends(1);
        book.write();
    }

    // Page 2 carries all four kinds of hot spots and a menu; "MODULE 2" (pages 4 and 5) needs a
    // signed-in user.
    static void writeStudyBook(const std::string& grade = "3l") {
        // With one cover, page n is at position n + 1, and the back cover is page 6 at position 7.
        // The grade decides the number of tabs: "3l" gives three, "jh" adds the fourth for
        // grammar.
        BookPackageBuilder book("S1");
        book.grade(grade).covers(1).contentPages(5);
        book.module("MODULE 1", 1, 3).unit("Unit 1", 1, 2, "Hello!").unit("Unit 2", 3, 3);
        book.module("MODULE 2", 4, 5);
        // Page 9 lies outside the book, to give the table of contents an entry that cannot be
        // jumped to.
        book.module("Revision", 9, 9);
        book.page(2)
            .clickRead("c201", {80, 120, 400, 60}, "one")
            .translation("t201", {100, 300, 500, 80}, "你好")
            .grammar("g201", {60, 500, 500, 60}, "be 动词")
            .word(WordEntry("hello").at({120, 640, 90, 40}))
            .menu(Menu("m1", 900, 80).audio("播放录音", "a.mp3"));
        book.page(4).clickRead("c401", {80, 120, 400, 60}, "four");
        book.write();
    }

    std::shared_ptr<BookStudyController> open(const std::string& bookEid, const std::string& bookId = "42",
                                              bool waitForTheModuleList = true) {
        screen = std::make_shared<BookStudyController>();
        screen->setBookId(bookId);
        screen->setBookEid(bookEid);
        // Pushed over another screen, so that it can be popped.
        navigation = showInNavigation(std::make_shared<BaseViewController>());
        navigation->pushViewController_animated(screen, false);
        driver.settleMidFlight();
        // A test that holds the server's reply back passes false, because waiting here would come
        // before it can let the reply go.
        if (waitForTheModuleList) {
            testing::waitForIdle();
        }
        return screen;
    }

    // Popping alone does not end the screen: the fixture's own pointers must go too, or the screen
    // would live on and a test for its release would fail.
    void leave() {
        navigation->popViewControllerAnimated(false);
        driver.settleMidFlight();
        screen.reset();
        navigation.reset();
    }

    std::shared_ptr<ui::TextField> field() const { return driver.findById<ui::TextField>("textFiledPage"); }
    std::shared_ptr<ImageBrowerView> pages() const { return driver.findByKind<ImageBrowerView>(); }
    // Taps a row or a header of the table of contents by its text (the row's button lies over it).
    void tapContents(const std::string& text) {
        const auto label = driver.find(text);
        driver.tapAt(label->superview(), label->frame().center());
    }
    std::shared_ptr<BookStudyTabBarView> tabBar() const { return driver.findByKind<BookStudyTabBarView>(); }

    void enterPage(const std::string& text) {
        driver.tap(field());
        // The field already holds the current page number, and typed text would be added to it.
        driver.clearText();
        driver.type(text);
        driver.pressReturn();
    }

    static ModelBookStoreUser shelfRow(std::int32_t userId, std::int32_t lastReadPage) {
        ModelBookStoreUser row;
        row.setUserId(userId);
        // The book id and code must match what open("S1") passes by default, or the screen would
        // not find this row.
        row.setBookId("42");
        row.setBookCode("S1");
        row.setLastReadPage(lastReadPage);
        EXPECT_TRUE(row.insert());
        return row;
    }

    std::shared_ptr<BookStudyController> screen;
    std::shared_ptr<BaseNavigationController> navigation;
};

TEST_F(BookStudyControllerTest, ThePageFieldJumpsToValidPagesAndRefusesTheOthers) {
    writeSixPageBook();
    open("P6");
    EXPECT_EQ(pages()->curIndex(), 0);
    EXPECT_EQ(field()->text(), "0");
    // The last page number is the position of the back cover less the covers: 7 - 2 = 5.
    EXPECT_TRUE(driver.exists("/ 5"));

    struct Case {
        const char* typed;
        std::int64_t position;  // -1: refused
        const char* shown;
    };
    // The number is read as far as it goes and the 2 covers are added: "5" gives 7 and "3x" gives
    // 5. "abc" reads as 0 and gives position 2, a cover, for which the field shows "0". The back
    // cover is page 5, so "6" is refused.
    for (const auto& [typed, position, shown] : {Case{"5", 7, "5"}, Case{"6", -1, "6"}, Case{"-1", -1, "-1"},
                                                 Case{"abc", 2, "0"}, Case{"3x", 5, "3"}}) {
        SCOPED_TRACE(typed);
        const std::int64_t before = pages()->curIndex();
        enterPage(typed);
        if (position < 0) {
            EXPECT_EQ(alertMessage(), "请输入正确的页数");
            EXPECT_EQ(alertButtons(), std::vector<std::string>{"OK"});
            // After a refusal the keyboard stays open and the typed text stays in the field, so
            // the user can correct it. That is why the field shows "6" or "-1" at the end of the
            // case although the page has not changed.
            EXPECT_TRUE(ui::Keyboard::isVisible());
            driver.pressAlertButton("OK");
            EXPECT_EQ(pages()->curIndex(), before);
            driver.tapAt(pages()->getDisplayCenterView(), {20, 20});  // a tap on the page closes the keyboard
        } else {
            EXPECT_EQ(pages()->curIndex(), position);
            EXPECT_FALSE(ui::Keyboard::isVisible());
        }
        EXPECT_EQ(field()->text(), shown);
    }
}

TEST_F(BookStudyControllerTest, FromTheBackCoverTheNextPageIsTheMainCoverShownAsPageZero) {
    writeSixPageBook();
    open("P6");
    enterPage("5");
    // Page 5 is the back cover at position 7, the last one, so the next page wraps round to
    // position 0.
    driver.swipe(pages(), ui::SwipeGestureRecognizer::Left);
    EXPECT_EQ(pages()->curIndex(), 0);
    EXPECT_EQ(field()->text(), "0");
}

TEST_F(BookStudyControllerTest, TheTabBarHasThreeOrFourTabsByTheBookSeries) {
    struct Case {
        const char* grade;
        std::vector<double> centres;
    };
    // The centres divide a width of 768 into one more part than there are tabs: 768 / 4 = 192 for
    // three tabs, 768 / 5 = 153.6 for four. The latter has no exact binary form, hence the
    // tolerance below.
    for (const auto& [grade, centres] :
         {Case{"3l", {192, 384, 576}}, Case{"jh", {153.6, 307.2, 460.8, 614.4}}}) {
        SCOPED_TRACE(grade);
        writeStudyBook(grade);
        open("S1");
        const auto& tabs = tabBar()->arrCtrls();
        ASSERT_EQ(tabs.size(), centres.size());
        for (std::size_t index = 0; index < tabs.size(); ++index) {
            EXPECT_NEAR(tabs[index]->frame().midX(), centres[index], 1e-9);
            EXPECT_EQ(tabs[index]->frame().size, (ui::Size{120, 50}));
        }
        EXPECT_EQ(driver.find("点读模式")->frame().size.height, 22);
        EXPECT_EQ(driver.find<ui::Label>("点读模式")->font().pointSize(), 15);
        // Both grades use the book code S1, so the screen is closed before the next round writes
        // its package over this one.
        leave();
    }
}

TEST_F(BookStudyControllerTest, ATabTapTurnsItsCaptionBlueAndItsIconSelected) {
    writeStudyBook();
    open("S1");
    driver.tap("辅助翻译");
    for (const auto& tab : tabBar()->arrCtrls()) {
        // The tag is the tab's place counted from 0, so 1 is the translation tab that was tapped.
        // The other tabs are checked as well, since the tab chosen before must lose its colour and
        // icon.
        const bool chosen = tab->tag() == 1;
        for (const auto& part : tab->subviews()) {
            if (const auto caption = std::dynamic_pointer_cast<ui::Label>(part)) {
                EXPECT_EQ(caption->textColor(), chosen ? ui::Color::blueColor() : ui::Color::grayColor());
            } else if (const auto icon = std::dynamic_pointer_cast<ui::ImageView>(part)) {
                EXPECT_EQ(icon->image()->name().ends_with("_selected"), chosen);
            }
        }
    }
    // The loop passes over parts that are neither caption nor icon and would say nothing if the
    // icon were absent. This names the exact picture and its place as the tab's first part.
    EXPECT_EQ(
        std::dynamic_pointer_cast<ui::ImageView>(tabBar()->arrCtrls()[1]->subviews()[0])->image()->name(),
        "bookstudy_btn_translate_selected");
}

TEST_F(BookStudyControllerTest, OnPhonesTheTabCaptionsAreSmaller) {
    // The profile must be set before the bar is laid out, because the caption size is chosen then:
    // 12 here against 15 on the larger screen.
    ui::Screen::mainScreen().setProfile(ui::DeviceProfile::Phone);
    auto bar = ui::make<BookStudyTabBarView>(ui::Rect{0, 0, 320, 36});
    bar->layoutView();
    const auto caption = std::dynamic_pointer_cast<ui::Label>(bar->arrCtrls()[0]->subviews()[1]);
    EXPECT_EQ(caption->font().pointSize(), 12);
}

TEST_F(BookStudyControllerTest, EachModeShowsItsOwnLayerAndAModeChangeClosesTheMenu) {
    // Only the "jh" series has the grammar tab that the third case taps.
    writeStudyBook("jh");
    open("S1");
    enterPage("2");
    const auto page = pages()->getDisplayCenterView();
    // A hidden layer keeps its controls and only takes them off the page, so a superview on the
    // first control tells whether the layer is shown. A layer that was not made counts as hidden.
    const auto shown = [&](const std::shared_ptr<PageLayer>& layer) {
        return layer && !layer->arrCtrlsSource().empty() &&
               layer->arrCtrlsSource()[0]->superview() != nullptr;
    };
    struct Case {
        const char* tab;
        int layer;  // 0 listen, 1 translation, 2 words, 3 grammar
    };
    // The screen starts in listening mode, so that tab comes last: each round is then a real
    // change of mode, and the check after the loop finds the listening tab in use.
    for (const auto& [tab, layer] :
         {Case{"辅助翻译", 1}, Case{"重点词汇", 2}, Case{"语言知识", 3}, Case{"点读模式", 0}}) {
        SCOPED_TRACE(tab);
        // The menu is opened anew in each round because the change of mode in the round before has
        // closed it. The menu's own layer stays on the page in all modes.
        driver.tap(page->menuLayer()->arrCtrlsSource().at(0));
        ASSERT_TRUE(PopupMenu::isShowing());
        driver.tap(tab);
        EXPECT_FALSE(PopupMenu::isShowing());
        EXPECT_EQ(shown(page->listenLayer()), layer == 0);
        EXPECT_EQ(shown(page->translateLayer()), layer == 1);
        EXPECT_EQ(shown(page->wordLayer()), layer == 2);
        EXPECT_EQ(shown(page->languageLayer()), layer == 3);
        EXPECT_TRUE(shown(page->menuLayer()));
    }
    // The tab of the mode in use changes nothing, not even the open menu.
    driver.tap(page->menuLayer()->arrCtrlsSource().at(0));
    driver.tap("点读模式");
    EXPECT_TRUE(PopupMenu::isShowing());
}

TEST_F(BookStudyControllerTest, APlainTapOnAGatedPageAsksForSignInButATapOnTheTabBarNever) {
    writeStudyBook();
    open("S1");
    enterPage("4");
    // This point is on the bar but beside its tabs, the first of which starts at 192 - 60 = 132.
    // The bar is tapped first, while no alert is open that could be mistaken for its effect.
    driver.tapAt(tabBar(), {5, 5});
    EXPECT_EQ(alertTitle(), "");
    // Page 4 has one hot spot, starting at 80, 120. A tap near the corner misses it and counts as
    // a plain tap on the page.
    driver.tapAt(pages()->getDisplayCenterView(), {20, 20});
    EXPECT_EQ(alertTitle(), "无法验证用户信息");
    driver.pressAlertButton("取消");
}

TEST_F(BookStudyControllerTest, APlainTapOnAPageOfAMissingUnitAsksForItsDownload) {
    writeStudyBook();
    // The reply must be in place before the screen opens, since opening it sends the request. Page
    // 2 belongs to Unit 1, the unit the reply lists.
    server.on("GET", "/api/v1/books/module_version",
              testing::Reply::json(Value::parse(R"([{"versions": {"MODULE 1 - Unit 1": "1"}}])")));
    open("S1");
    enterPage("2");
    // The spy starts after the page change, so it counts only what the two taps post.
    const NotificationSpy download(kNotifNeedDownloadModule);
    driver.tapAt(tabBar(), {5, 5});
    EXPECT_EQ(download.count(), 0);
    driver.tapAt(pages()->getDisplayCenterView(), {20, 20});
    EXPECT_EQ(download.count(), 1);
}

TEST_F(BookStudyControllerTest, TheTableOfContentsJumpsToModulesAndUnitsAndIgnoresPagesOutsideTheBook) {
    writeStudyBook();
    open("S1");
    driver.tapId("btnSelectModule");
    EXPECT_TRUE(driver.exists("目录"));
    EXPECT_TRUE(driver.exists("Unit 1 - "));
    EXPECT_TRUE(driver.exists("Hello!"));
    EXPECT_TRUE(driver.exists("Unit 2"));  // no title: no " - "
    EXPECT_FALSE(driver.exists("Unit 2 - "));
    EXPECT_TRUE(driver.exists("MODULE 2"));

    // A refused entry leaves the list open and the page unchanged, which is also why the list can
    // be looked up again below.
    tapContents("Revision");  // starts on page 9, past the back cover (page 6)
    EXPECT_TRUE(driver.exists("目录"));
    EXPECT_EQ(pages()->curIndex(), 0);
    auto list = driver.findByKind<SelectModuleView>();
    // The number packs module and unit as module * 1000 + unit: 5000 is unit 0 of module 5, and 2
    // is unit 2 of module 0. Numbers outside the lists must be ignored, not used as an index.
    list->btnUnitSelect(5000);  // no module 5
    list->btnUnitSelect(2);     // module 0 has units 0 and 1 only
    list->btnModuleSelect(-1);
    EXPECT_EQ(pages()->curIndex(), 0);

    tapContents("MODULE 2");  // a module without units: its header jumps
    EXPECT_FALSE(driver.exists("目录"));
    EXPECT_EQ(field()->text(), "4");

    driver.tapId("btnSelectModule");
    tapContents("Unit 1 - ");
    EXPECT_EQ(field()->text(), "1");
    driver.tapId("btnSelectModule");
    driver.tapId("btnSelectModule");  // a second press closes it
    EXPECT_FALSE(driver.exists("目录"));
}

TEST_F(BookStudyControllerTest, ThePageGuideTakesFourTapsAndComesBackWhenLeftEarly) {
    guidesSeen(false);
    // Both keys were just cleared; setting this one again keeps the menu guide out of the count of
    // overlays.
    UserDefaults::standardUserDefaults().setBool("StudyPageMenuGuideLoaded", true);
    writeSixPageBook();
    // Guide steps come in two forms, a button with a background picture or a view whose first
    // child is the picture. All overlays are collected, so a list of one name also shows that the
    // step before has been removed.
    const auto guideImages = [&] {
        std::vector<std::string> names;
        for (const auto& overlay : driver.findAllById("studyGuide")) {
            if (const auto button = std::dynamic_pointer_cast<ui::Button>(overlay)) {
                names.push_back(button->currentBackgroundImage()->name());
            } else {
                names.push_back(
                    std::dynamic_pointer_cast<ui::ImageView>(overlay->subviews().at(0))->image()->name());
            }
        }
        return names;
    };
    open("P6");
    EXPECT_EQ(guideImages(), std::vector<std::string>{"img_navigate1"});
    driver.tapId("studyGuide");
    EXPECT_EQ(guideImages(), std::vector<std::string>{"img_navigate2"});
    leave();
    EXPECT_FALSE(UserDefaults::standardUserDefaults().boolForKey("StudyPageGuideLoaded"));

    open("P6");
    // After leaving early the guide starts again at img_navigate1, so three taps bring up the
    // other three pictures. The fourth tap below removes the last one.
    for (const char* next : {"img_navigate2", "img_ffyl_ml", "img_navigate_pagesearch"}) {
        driver.tapId("studyGuide");
        EXPECT_EQ(guideImages(), std::vector<std::string>{next});
    }
    // The key is set as soon as the last picture appears, before it is tapped away; leaving at
    // that point would already count as seen.
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey("StudyPageGuideLoaded"));
    driver.tapId("studyGuide");
    EXPECT_TRUE(guideImages().empty());
    leave();
    open("P6");
    EXPECT_TRUE(guideImages().empty());
}

TEST_F(BookStudyControllerTest, TheMenuGuideShowsOnceOnTheFirstPageWithAMenu) {
    UserDefaults::standardUserDefaults().setBool("StudyPageMenuGuideLoaded", false);
    writeStudyBook();
    open("S1");
    // The book opens on the main cover, which has no menu, so the guide waits for page 2.
    EXPECT_FALSE(driver.existsId("studyGuide"));
    enterPage("2");
    ASSERT_TRUE(driver.existsId("studyGuide"));
    EXPECT_EQ(driver.findById<ui::Button>("studyGuide")->currentBackgroundImage()->name(), "navigate5");
    driver.tapId("studyGuide");
    EXPECT_FALSE(driver.existsId("studyGuide"));
    // Going away and back makes page 2 appear a second time, which is what would bring the guide
    // up again if it had not been marked as shown.
    enterPage("1");
    enterPage("2");
    EXPECT_FALSE(driver.existsId("studyGuide"));
}

TEST_F(BookStudyControllerTest, LeavingKeepsThePositionOnTheShelfRowAndReopeningStartsThere) {
    writeStudyBook();
    shelfRow(0, 0);
    open("S1");
    enterPage("3");
    // The minute sets the time of leaving apart from that of opening and of the page change, so
    // the stored time can only match if it was taken on the way out.
    clock().advance(60);
    driver.tapId("back");
    screen.reset();
    navigation.reset();
    // The rows are read again from storage, as the row made at the start would not show what the
    // screen wrote. There must still be one: leaving updates the row and adds none.
    const auto rows = ModelBookStoreUser::all();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->lastReadPage(), 4);  // page 3 after one cover
    EXPECT_DOUBLE_EQ(rows[0]->lastReadTime(), clock().now());

    open("S1");
    EXPECT_EQ(pages()->curIndex(), 4);
    EXPECT_EQ(field()->text(), "3");
}

TEST_F(BookStudyControllerTest, WithoutAShelfRowNothingIsStoredAndAStalePositionOpensTheMainCover) {
    writeStudyBook();
    open("S1");
    enterPage("3");
    leave();
    EXPECT_TRUE(ModelBookStoreUser::all().empty());

    // The book has positions 0 to 7, so 500 cannot be shown. The screen falls back to the start
    // and does not stop at the last page.
    shelfRow(0, 500);  // the last page of an older, longer edition
    open("S1");
    EXPECT_EQ(pages()->curIndex(), 0);
    EXPECT_EQ(field()->text(), "0");
}

TEST_F(BookStudyControllerTest, TheBarItemsAndThePageEventsBelongToTheScreenOnlyWhileItIsVisible) {
    writeStudyBook();
    open("S1");
    const auto cover = std::make_shared<BaseViewController>();
    navigation->pushViewController_animated(cover, false);
    driver.settle();
    EXPECT_FALSE(driver.existsId("textFiledPage"));
    EXPECT_FALSE(driver.existsId("btnSelectModule"));
    // A menu of the covering screen stays open on a page event: the study screen is not listening.
    PopupMenu::showMenuInView_fromRect_menuItems(
        cover->view(), {10, 10, 10, 10},
        {PopupMenuItem::menuItem_image_target_action("菜单", nullptr, cover, [](PopupMenuItem&) {})});
    NotificationCenter::defaultCenter().post(kNotifHidePopView);
    EXPECT_TRUE(PopupMenu::isShowing());
    // The menu is closed by hand, so that the popup checked further down can only be the study
    // page's own.
    PopupMenu::dismissMenu();
    navigation->popViewControllerAnimated(false);
    driver.settleMidFlight();
    EXPECT_TRUE(driver.existsId("textFiledPage"));

    // Back on top, the same event must close the menu again, which shows that the screen listens
    // anew after having been covered.
    enterPage("2");
    driver.tap(pages()->getDisplayCenterView()->menuLayer()->arrCtrlsSource().at(0));
    ASSERT_TRUE(PopupMenu::isShowing());
    NotificationCenter::defaultCenter().post(kNotifHidePopView);
    EXPECT_FALSE(PopupMenu::isShowing());
}

TEST_F(BookStudyControllerTest, TheModuleListArrivingAfterTheScreenHasGoneDoesNothing) {
    writeStudyBook();
    // The gate keeps the reply back until the screen is gone. A request still running is thus
    // certain, and does not depend on timing.
    testing::ReplyGate gate;
    server.on("GET", "/api/v1/books/module_version",
              gate.hold(testing::Reply::json(Value::parse(R"([{"versions": {"MODULE 2": "1"}}])"))));
    open("S1", "42", false);
    const std::weak_ptr<BookStudyController> gone = screen;
    leave();
    // This must be checked before the gate opens: it shows that the waiting request does not keep
    // the screen alive. After the reply, a pointer held by the request could have been dropped
    // unnoticed.
    EXPECT_TRUE(gone.expired());
    gate.open();
    testing::waitForIdle();
    // Waiting first lets the late reply be handled. The count of 1 then shows that it caused no
    // further request.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(BookStudyControllerTest, ADamagedDescriptionOpensABookWithoutPages) {
    struct Case {
        const char* description;
        bool pageOneRefused;  // no page number is valid
    };
    // The totals sit at the ends of the 32-bit range, so adding the covers and outer pages to the
    // first, or taking the covers from the second, would overflow. The screen must open at
    // position 0 all the same.
    for (const auto& [description, pageOneRefused] :
         {Case{"<book><totalpages>2147483647</totalpages><coverpages>1</coverpages></book>", false},
          Case{"<book><totalpages>-2147483648</totalpages><coverpages>2147483647</coverpages></book>",
               true}}) {
        SCOPED_TRACE(description);
        BookPackageBuilder book("BAD");
        book.bookXml(description);
        book.write();
        open("BAD");
        EXPECT_EQ(pages()->curIndex(), 0);
        EXPECT_EQ(field()->text(), "0");
        enterPage("1");
        EXPECT_EQ(pages()->curIndex(), 0);
        // The comparison works both ways: the first book must take page 1 without an alert though
        // the position stays at 0, and the second must refuse it.
        EXPECT_EQ(alertMessage() == "请输入正确的页数", pageOneRefused);
        if (pageOneRefused) {
            driver.pressAlertButton("OK");
        }
        leave();
    }
}

}  // namespace
}  // namespace parlivo
