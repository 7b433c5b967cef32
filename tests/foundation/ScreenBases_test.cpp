/*
 * Tests the base classes that the application's screens share: navigation stack, screen, view,
 * router events and keyboard dismissal. Screens are shown through the screen driver in a real
 * navigation stack, then tapped, popped or given time on a manual clock. Small recording
 * subclasses stand in where a test must know how or when a screen was called, not just what is
 * visible afterwards. Several checks depend on the order of showing, settling and looking, because
 * transitions and requests finish later than the calls that start them.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/screens/LoginController.h"
#include "app/AppDelegate.h"
#include "foundation/BaseNavigationController.h"
#include "foundation/BaseView.h"
#include "foundation/BaseViewController.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UIResponderRouter.h"
#include "foundation/views/UIViewControllerDismissKeyboard.h"
#include "messaging/home/MessageController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "study/BookStudyController.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

// Records how it disappears, so a test can tell an animated pop from one without animation.
class RecordingScreen : public BaseViewController {
  public:
    // Calls the base first, so that the screen behaves as usual, then notes the flag; one entry
    // per disappearance also shows that it happened once.
    void viewWillDisappear(bool animated) override {
        BaseViewController::viewWillDisappear(animated);
        disappearances.push_back(animated);
    }
    std::vector<bool> disappearances;
};

// Keeps the same record on the messaging home, which the stack pops by a rule of its own.
class RecordingMessageController : public MessageController {
  public:
    void viewWillDisappear(bool animated) override {
        MessageController::viewWillDisappear(animated);
        disappearances.push_back(animated);
    }
    std::vector<bool> disappearances;
};

class RecordingStudyController : public BookStudyController {
  public:
    // Notes whether the screen still had its navigation controller when it was called. The base
    // method is not called, so its own work does not run in the test.
    void backActionGotoStore() override { storedWhileOnStack.push_back(navigationController() != nullptr); }
    std::vector<bool> storedWhileOnStack;
};

// The application with its delegate and window, showing screens in stacks of the application's kind.
class ScreenBasesTest : public testing::ScreenTest {
  protected:
    // Puts the screen in as the root of a new stack; its stack is returned for pushes and pops.
    std::shared_ptr<BaseNavigationController> showStack(std::shared_ptr<ui::ViewController> first) {
        return showInNavigation(std::move(first));
    }
};

TEST_F(ScreenBasesTest, StandardBarIsTheAccentBlueWithWhiteTitles) {
    auto screen = std::make_shared<BaseViewController>();
    auto navigation = showStack(screen);
    // Set after the screen is shown, so the bar has to take over a title that changes later.
    screen->setTitle("设置");
    driver.settle();

    const auto& bar = *navigation->navigationBar();
    ASSERT_TRUE(bar.barTintColor().has_value());
    EXPECT_EQ(bar.barTintColor()->hexString(), "#2185D5");
    ASSERT_TRUE(bar.titleTextAttributes().foregroundColor.has_value());
    EXPECT_EQ(bar.titleTextAttributes().foregroundColor->hexString(), "#FFFFFF");
    EXPECT_TRUE(driver.exists("设置"));
}

TEST_F(ScreenBasesTest, StandardBackButtonLeavesTheArrowOnlyOnTheNextScreen) {
    auto first = std::make_shared<BaseViewController>();
    auto navigation = showStack(first);
    first->setTitle("首页");
    // Called on the first screen although the effect shows on the second: the title beside the
    // arrow comes from the back item of the screen underneath. An empty title there leaves the
    // arrow alone, and "首页" is no longer found.
    first->setStanderBackButton();
    EXPECT_EQ(navigation->navigationBar()->backIndicatorImage()->name(), "nav_back");
    auto second = std::make_shared<BaseViewController>();
    navigation->pushViewController_animated(second, true);
    second->setTitle("详情");
    driver.settle();

    EXPECT_EQ(first->navigationItem()->backBarButtonItem()->title(), "");
    EXPECT_FALSE(driver.exists("首页"));

    driver.tap(navigation->navigationBar()->backButton());
    EXPECT_EQ(navigation->topViewController(), first);
}

TEST_F(ScreenBasesTest, OnlyScreensPushedOverTheFirstOneHideTheTabBar) {
    auto first = std::make_shared<BaseViewController>();
    first->setHidesBottomBarWhenPushed(false);  // as the main tab bar does for its roots
    auto navigation = ui::NavigationController::withRootViewController<BaseNavigationController>(first);
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({navigation});
    show(tabs);
    // The root keeps the value false it was given, so becoming the first screen of a stack must
    // not hide the bar.
    EXPECT_FALSE(tabs->tabBar()->isHidden());

    auto second = std::make_shared<BaseViewController>();
    // Sets the opposite of what is expected, so the check below proves that the push itself turned
    // the flag on and that it is no leftover default.
    second->setHidesBottomBarWhenPushed(false);
    navigation->pushViewController_animated(second, true);
    driver.settle();
    EXPECT_TRUE(second->hidesBottomBarWhenPushed());
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    EXPECT_FALSE(first->hidesBottomBarWhenPushed());

    // The bar returns because the flag belongs to the pushed screen; the root's own flag was not
    // touched.
    navigation->popViewControllerAnimated(true);
    driver.settle();
    EXPECT_FALSE(tabs->tabBar()->isHidden());
}

TEST_F(ScreenBasesTest, PopRulesForTheStudyScreenAndTheMessagingHome) {
    auto navigation = showStack(std::make_shared<BaseViewController>());

    auto study = std::make_shared<RecordingStudyController>();
    // Pushed without animation, so the screen is on the stack at once and the pop that follows
    // meets no running transition.
    navigation->pushViewController_animated(study, false);
    driver.settleMidFlight();
    navigation->popViewControllerAnimated(true);
    // One entry that is true: the pop called the study screen once, and before it was taken off
    // the stack.
    EXPECT_EQ(study->storedWhileOnStack, std::vector<bool>{true});

    auto messages = std::make_shared<RecordingMessageController>();
    navigation->pushViewController_animated(messages, false);
    testing::waitForIdle();  // the study screen's request, sent as it showed, ends meanwhile
    // Asks for an animated pop, yet the messaging home has to disappear without animation; the
    // stack overrides the caller's wish for this kind of screen.
    navigation->popViewControllerAnimated(true);
    EXPECT_EQ(messages->disappearances, std::vector<bool>{false});

    auto plain = std::make_shared<RecordingScreen>();
    navigation->pushViewController_animated(plain, false);
    testing::waitForIdle();
    navigation->popViewControllerAnimated(true);
    // The control case: a screen without a special rule gets the animation flag as it was passed.
    EXPECT_EQ(plain->disappearances, std::vector<bool>{true});
}

TEST_F(ScreenBasesTest, AlertTipsRunTheCancelActionOnceWithTheDefaultTitleForBlankOnes) {
    // A title of nothing but spaces and no title at all must both fall back to "确定"; pressing a
    // button of that name proves it.
    for (const std::optional<std::string>& cancelTitle :
         {std::optional<std::string>{"  "}, std::optional<std::string>{}}) {
        auto screen = std::make_shared<BaseViewController>();
        showStack(screen);
        int runs = 0;
        // The action writes to a local by reference, which holds because the alert is answered
        // before the loop's scope ends.
        screen->showAlertTips_withCancelTitle_withCancelAction("请先选择班级", cancelTitle,
                                                               [&runs] { ++runs; });
        driver.settle();
        EXPECT_NE(driver.snapshot().find("请先选择班级"), std::string::npos);

        driver.pressAlertButton("确定");
        // Counts the runs, since an alert that both presses and dismisses could easily run its
        // action twice.
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(driver.snapshot().find("请先选择班级"), std::string::npos);
    }
}

TEST_F(ScreenBasesTest, TipsDisappearAfterTwoSeconds) {
    auto screen = std::make_shared<BaseViewController>();
    showStack(screen);
    auto view = ui::make<BaseView>(ui::Rect{0, 100, 320, 200});
    screen->view()->addSubview(view);

    // One tip goes through the screen and one through a view inside it, so both base classes are
    // checked against the same span of time.
    screen->showFailedTips("网络错误");
    view->showSuccessTips("已保存");
    driver.settle();
    EXPECT_TRUE(driver.exists("网络错误"));
    EXPECT_TRUE(driver.exists("已保存"));

    // The clock is moved to 1.9 and then 2.1 seconds, on either side of the limit of 2, without
    // waiting in real time.
    driver.advanceClock(1.9);
    EXPECT_TRUE(driver.exists("网络错误"));
    driver.advanceClock(0.2);
    EXPECT_FALSE(driver.exists("网络错误"));
    EXPECT_FALSE(driver.exists("已保存"));
}

TEST_F(ScreenBasesTest, BaseViewsTakeTheMainBackground) {
    const auto view = ui::make<BaseView>(ui::Rect{0, 0, 10, 10});
    ASSERT_TRUE(view->backgroundColor().has_value());
    EXPECT_EQ(view->backgroundColor()->hexString(), UIColorHex::colorMainBg().hexString());
}

TEST_F(ScreenBasesTest, LoginViewLiesOverTheWindowAndReplacesTheFormerOne) {
    auto screen = std::make_shared<BaseViewController>();
    showStack(screen);

    screen->gotoLoginView();
    driver.settle();
    // Holding the first login stack keeps its address in use, so the later comparison cannot
    // mistake a new object at the same address for the old one.
    const auto firstLogin = appDelegate()->naviLogin();
    ASSERT_TRUE(firstLogin);
    EXPECT_TRUE(topScreen<LoginController>(firstLogin));
    // The last subview is the front one, so the login view covers what the window showed before.
    EXPECT_EQ(appDelegate()->window()->subviews().back(), firstLogin->view());
    EXPECT_TRUE(driver.exists("登录"));

    screen->gotoLoginView();
    // A second call builds a new login stack and brings it to the front rather than reusing the
    // one that is up.
    EXPECT_NE(appDelegate()->naviLogin(), firstLogin);
    EXPECT_EQ(appDelegate()->window()->subviews().back(), appDelegate()->naviLogin()->view());
}

TEST_F(ScreenBasesTest, StandardBarButtonsRunTheirActionEvenWithoutImage) {
    auto screen = std::make_shared<BaseViewController>();
    showStack(screen);
    int right = 0;
    int left = 0;
    // No image of this name exists, so the button has to get a size that can be tapped without
    // one.
    screen->setRightStanderImgButton_selectImg_withSel("no_such_image", "", [&right] { ++right; });
    screen->setLeftStandardImgButton_selectImg_withSel("no_such_image", "", [&left] { ++left; });
    driver.settle();

    // Taps the custom view inside the bar item, because that is what carries the action; the item
    // itself is no view.
    driver.tap(screen->navigationItem()->rightBarButtonItem()->customView());
    driver.tap(screen->navigationItem()->leftBarButtonItem()->customView());
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 1);
}

TEST_F(ScreenBasesTest, WhileTheKeyboardIsUpATapAnywhereClosesIt) {
    auto screen = std::make_shared<BaseViewController>();
    showStack(screen);
    auto field = ui::TextField::create({20, 100, 200, 30});
    screen->view()->addSubview(field);
    UIViewControllerDismissKeyboard::setupForDismissKeyboard(screen);
    driver.settle();
    // The baseline is taken after the setup, so recognizers the screen already has do not disturb
    // the comparison.
    const auto recognizers = screen->view()->gestureRecognizers().size();

    driver.tap(field);
    EXPECT_TRUE(field->isFirstResponder());
    // The extra recognizer is there just while the keyboard is up. Left in place, it would go on
    // taking part in the touches of the screen's other controls.
    EXPECT_EQ(screen->view()->gestureRecognizers().size(), recognizers + 1);

    driver.tap(screen->view());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(screen->view()->gestureRecognizers().size(), recognizers);
}

// A view that answers router events, and one that only passes them on.
class RouterView : public ui::View, public RouterEventResponder {
  public:
    using View::View;
    // Writes name and payload as one text, such as play:{"page":3}, so a single comparison covers
    // both.
    void routerEventWithName_userInfo(const std::string& eventName, const Value& userInfo) override {
        events.push_back(eventName + ":" + userInfo.dump());
    }
    std::vector<std::string> events;
};

TEST_F(ScreenBasesTest, RouterEventsStopAtTheFirstResponderThatAnswersThem) {
    auto outer = ui::make<RouterView>(ui::Rect{0, 0, 100, 100});
    auto inner = ui::make<RouterView>(ui::Rect{0, 0, 50, 50});
    // A plain view in the innermost place takes no part in answering; the event has to travel from
    // it to its parent.
    auto plain = ui::View::create({0, 0, 10, 10});
    outer->addSubview(inner);
    inner->addSubview(plain);

    // The way up is plain, inner, outer. The inner view answers, so the outer one must hear
    // nothing, although it could answer too.
    UIResponderRouter::routerEventWithName_userInfo(*plain, "play", Value{{"page", 3}});
    EXPECT_EQ(inner->events, std::vector<std::string>{R"(play:{"page":3})"});
    EXPECT_TRUE(outer->events.empty());

    // The search starts with the next responder, not with the sender: the outer view does not get
    // its own event, and with no parent above it the event ends there without an error.
    UIResponderRouter::routerEventWithName_userInfo(*outer, "lost", Value::object());  // dropped at the end
    EXPECT_TRUE(outer->events.empty());
}

}  // namespace
}  // namespace parlivo
