#include "tests/support/screens/ScreenTest.h"

#include "app/TabBarMainController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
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
    window_.reset();
    delegate_.reset();
    // A test that switched to a tablet leaves the next one a phone.
    ui::Screen::mainScreen().setProfile(ui::DeviceProfile::Phone);
    ApiTest::TearDown();
}

void ScreenTest::showRoot(std::shared_ptr<ui::ViewController> root) {
    window_->setRootViewController(std::move(root));
    window_->makeKeyAndVisible();
    driver.settle();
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
    showRoot(tabBar);
    return tabBar;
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
