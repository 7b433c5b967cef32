#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "foundation/BaseNavigationController.h"
#include "platform/ui/Driver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/CallbackOutcome.h"
#include "tests/support/NotificationSpy.h"
#include "tests/support/WaitForIdle.h"
#include "tests/support/screens/Alerts.h"
#include "tests/support/screens/SnapshotMatchers.h"
#include "tests/support/servers/ApiTest.h"

namespace parlivo {
class TabBarMainController;
}

namespace parlivo::testing {

// The base of every screen test: a sandbox whose API and content servers are one fixture
// server on 127.0.0.1 (ApiTest), the application's delegate with its window, and a driver of
// the key window. A test shows its screen, then acts and reads as a user would:
//
//     server.on("GET", apiPath(endpoint::kSchoolList), Reply::envelope(true, ...));
//     showInNavigation(std::make_shared<SchoolScreen>());
//     driver.typeInto("学校名称", "北京");
//     driver.tap("搜索");
//     waitForIdle();
//     EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"北京一中", "北京二中"}));
//
// platform/ui/README.md ("Adding a screen and its test") walks through a whole example.
class ScreenTest : public ApiTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the screen the window's root, shows the window and settles.
    template <class Screen>
    std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
        showRoot(screen);
        return screen;
    }
    // The screen as the first of a navigation stack of the application's kind.
    std::shared_ptr<BaseNavigationController> showInNavigation(std::shared_ptr<ui::ViewController> screen);
    // The application's main tab bar as the root, its delegate the application delegate (as at
    // launch, so the tabs a signed-out user may not open ask for a sign-in).
    std::shared_ptr<TabBarMainController> showInTabBar();

    // The device the screens lay themselves out for, the window sized to its screen; each test
    // starts as a phone.
    void useDevice(ui::DeviceProfile profile);

    // The screen on top of a navigation stack, as the kind the test expects: null when the
    // stack is empty or its top is of another kind.
    template <class Screen = ui::ViewController>
    static std::shared_ptr<Screen> topScreen(const std::shared_ptr<ui::NavigationController>& stack) {
        return stack ? std::dynamic_pointer_cast<Screen>(stack->topViewController()) : nullptr;
    }
    // The first screen of a navigation stack, the one under every push, as the kind the test
    // expects: null when the stack is empty or its first is of another kind.
    template <class Screen = ui::ViewController>
    static std::shared_ptr<Screen> rootScreen(const std::shared_ptr<ui::NavigationController>& stack) {
        if (!stack || stack->viewControllers().empty()) {
            return nullptr;
        }
        return std::dynamic_pointer_cast<Screen>(stack->viewControllers().front());
    }
    // The screen the presenter presents (the top of it when it is a navigation stack), as the
    // kind the test expects: null when it presents nothing or another kind.
    template <class Screen = ui::ViewController>
    static std::shared_ptr<Screen> presentedScreen(const std::shared_ptr<ui::ViewController>& presenter) {
        const auto presented = presenter ? presenter->presentedViewController() : nullptr;
        if (const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(presented)) {
            return topScreen<Screen>(stack);
        }
        return std::dynamic_pointer_cast<Screen>(presented);
    }

    // The paged-list gestures: a pull-down from the top (a refresh), a pull-up from the end (the
    // next page). They do not wait, so a test can act while the reply is on its way.
    void pullDown(const std::shared_ptr<ui::View>& list);
    void pullUp(const std::shared_ptr<ui::View>& list);

    // The alert helpers of tests/support/screens/Alerts.h, for screen tests outside their namespace.
    static std::string alertTitle() { return testing::alertTitle(); }
    static std::string alertMessage() { return testing::alertMessage(); }
    static std::vector<std::string> alertButtons() { return testing::alertButtons(); }

    const std::shared_ptr<AppDelegate>& appDelegate() const { return delegate_; }
    const std::shared_ptr<ui::Window>& window() const { return window_; }

    ui::Driver driver;  // drives the key window

  private:
    void showRoot(std::shared_ptr<ui::ViewController> root);

    std::shared_ptr<AppDelegate> delegate_;
    std::shared_ptr<ui::Window> window_;
};

}  // namespace parlivo::testing
