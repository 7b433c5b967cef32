#include "tests/support/screens/ScreenTest.h"

#include "app/TabBarMainController.h"
#include "platform/ui/Application.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/SwipeGestureRecognizer.h"

namespace parlivo::testing {

void ScreenTest::SetUp() {
    ApiTest::SetUp();
    // HUDs and the login prompt go to the application delegate's window: that is this one.
    delegate_ = std::make_shared<AppDelegate>();
    window_ = ui::Window::create();
    delegate_->setWindow(window_);
    ui::Application::sharedApplication().setDelegate(delegate_);
}

void ScreenTest::TearDown() {
    ui::Application::sharedApplication().setDelegate(nullptr);
    // The status bar belongs to the application, which outlives the test: shown again.
    ui::Application::sharedApplication().setStatusBarHidden_withAnimation(false, 0);
    ui::Application::sharedApplication().setStatusBarStyle(ui::Application::StatusBarStyle::Default);
    // A test that turned the device leaves the next one in portrait.
    ui::Application::sharedApplication().setStatusBarOrientation(ui::InterfaceOrientationPortrait);
    // A test that switched to a tablet leaves the next one a phone, its window phone-sized.
    useDevice(ui::DeviceProfile::Phone);
    window_.reset();
    delegate_.reset();
    ApiTest::TearDown();
}

void ScreenTest::showRoot(std::shared_ptr<ui::ViewController> root) {
    window_->setRootViewController(std::move(root));
    window_->makeKeyAndVisible();
    // As an action does: the screen may start its requests, which the test waits for.
    driver.settleMidFlight();
}

std::shared_ptr<BaseNavigationController> ScreenTest::showInNavigation(
    std::shared_ptr<ui::ViewController> screen) {
    auto navigation =
        ui::NavigationController::withRootViewController<BaseNavigationController>(std::move(screen));
    showRoot(navigation);
    return navigation;
}

std::shared_ptr<TabBarMainController> ScreenTest::showInTabBar() {
    auto tabBar = TabBarMainController::sharedMainTabBar();
    // As at launch: the application delegate decides which tabs a signed-out user may open.
    tabBar->setDelegate(std::static_pointer_cast<ui::TabBarControllerDelegate>(delegate_));
    showRoot(tabBar);
    return tabBar;
}

void ScreenTest::useDevice(ui::DeviceProfile profile) {
    ui::Screen::mainScreen().setProfile(profile);
    // No window when the sandbox could not be made: the tear-down still resets the profile.
    if (window_) {
        window_->setFrame(ui::Screen::mainScreen().bounds());
    }
}

void ScreenTest::pullDown(const std::shared_ptr<ui::View>& list) {
    while (driver.scroll(list, {0, -200})) {
    }
    driver.swipe(list, ui::SwipeGestureRecognizer::Down);
}

void ScreenTest::pullUp(const std::shared_ptr<ui::View>& list) {
    while (driver.scroll(list, {0, 200})) {
    }
    driver.swipe(list, ui::SwipeGestureRecognizer::Up);
}

}  // namespace parlivo::testing
