/*
 * Presents the shared class tab bar over a plain host screen and keeps the details screen found at
 * the root of the tab bar's details stack. A test has to open the class first, since the row and
 * back-button helpers act on that screen.
 */
#include "tests/support/screens/ClassDetailsTest.h"

#include "fixtures/replies/ClassReplies.h"
#include "foundation/store/DBInit.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

namespace parlivo::testing {

void ClassDetailsTest::SetUp() {
    ScreenTest::SetUp();
    // The order matters: the base set-up creates the window, and the frame is read from the bounds
    // of the profile just set.
    ui::Screen::mainScreen().setProfile(GetParam());
    window()->setFrame(ui::Screen::mainScreen().bounds());
    DBInit::dbInit();
    server.on("POST", apiPath(endpoint::kUploadLearningRecords), Reply::envelope(true, nullptr));
    host_ = showInNavigation(std::make_shared<BaseViewController>());
}

std::shared_ptr<ClassOfDetailController> ClassDetailsTest::present(std::int32_t role,
                                                                   const Value& openedClass) {
    ClassReplies::signIn(kDetailsUserId, role, "李雷");
    const auto tabBar = ClassTabBarController::sharedClassTabBar();
    // The class is handed over before the tab bar is presented, so its screens find it when they
    // load.
    tabBar->setModelOfClass(ModelClass::fromDictionary(openedClass));
    host_->presentViewController_animated_completion(tabBar, true);
    driver.settleMidFlight();
    // Null when the stack is empty or its root is another kind of screen.
    details_ = rootScreen<ClassOfDetailController>(tabBar->navDetail());
    return details_;
}

std::shared_ptr<ClassOfDetailController> ClassDetailsTest::open(std::int32_t role, const Value& openedClass) {
    present(role, openedClass);
    waitForIdle();
    return details_;
}

std::shared_ptr<ClassOfDetailController> ClassDetailsTest::open(std::int32_t role) {
    return open(role, ClassReplies::classObject(kOpenedClassId, "四年级(1)班"));
}

void ClassDetailsTest::tapRow(const std::string& title) {
    driver.tap(driver.scrollTo(title));
}

void ClassDetailsTest::closeTabBar() {
    driver.tap(details_->navigationItem()->leftBarButtonItem()->customView());
    waitForIdle();
}

bool ClassDetailsTest::tabBarShown() const {
    // Compares pointers, so another screen presented over the host gives false, as does none.
    return host_->presentedViewController() == ClassTabBarController::sharedClassTabBar();
}

}  // namespace parlivo::testing
