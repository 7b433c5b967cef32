// The "我的" tab and the user centre, driven as a user would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/UtilLoginMethod.h"
#include "account/screens/PersonalController.h"
#include "account/screens/UserCenterViewController.h"
#include "account/screens/UserInfoViewController.h"
#include "foundation/popups/SharePopView.h"
#include "platform/core/NotificationCenter.h"
#include "tests/account/ProfileScreenTest.h"
#include "tests/support/packages/DownloadTest.h"

namespace parlivo {
namespace {

using ::testing::Not;
using testing::ShowsText;

// Drives the personal tab and the user centre with and without a login user. Tests usually store a
// user first and then call openTab(), which selects the tab and returns its root screen. What a
// tap led to is read from the number of login overlays, the alert message or the top screen of the
// tab's stack. The login overlay, the tab bar and the notification centre are shared objects, so a
// test that opens several overlays takes each one down before the next tap.
class PersonalTabTest : public testing::ProfileScreenTest {
  protected:
    std::shared_ptr<PersonalController> openTab() {
        // Index 3 is also the one personalStack() reads, so the two must change together if the
        // tabs are reordered.
        TabBarMainController::sharedMainTabBar()->setSelectedIndex(3);
        testing::waitForIdle();
        return rootScreen<PersonalController>(personalStack());
    }
    int sections(const std::shared_ptr<PersonalController>& tab) {
        return tab->numberOfSectionsInTableView(*tab->tableView());
    }
    // The bar button showing the settings image.
    std::shared_ptr<ui::View> settingsButton() const {
        // The button is recognised by its image name. Buttons without an image are passed over,
        // and a null result is left for the caller to assert.
        for (const auto& button : driver.findAllByKind<ui::Button>()) {
            const auto image = button->imageForState(ui::ControlStateNormal);
            if (image && image->name() == "settings_icon") {
                return button;
            }
        }
        return nullptr;
    }
    std::string avatarImage(const std::shared_ptr<PersonalController>& tab) {
        const auto image = tab->avatar()->backgroundImageForState(ui::ControlStateNormal);
        // A missing background gives an empty string, so a comparison with the placeholder's name
        // fails instead of dereferencing null.
        return image ? image->name() : "";
    }
};

TEST_F(PersonalTabTest, SignedOutTheHeaderAndTheEntriesLeadToTheLoginScreen) {
    const auto tab = openTab();
    EXPECT_EQ(sections(tab), 2);
    EXPECT_TRUE(driver.exists("立即登录"));
    EXPECT_FALSE(driver.exists("退出当前账号"));
    EXPECT_EQ(avatarImage(tab), "default_user_img");

    driver.tap("立即登录");  // the header
    EXPECT_EQ(loginOverlaysShown(), 1);
    // The overlay is removed by hand so that the next count of 1 can only come from the next tap.
    appDelegate()->naviLogin()->view()->removeFromSuperview();
    driver.tap("个人中心");
    EXPECT_EQ(loginOverlaysShown(), 1);
    appDelegate()->naviLogin()->view()->removeFromSuperview();
    driver.tap("书本下载");
    EXPECT_EQ(loginOverlaysShown(), 1);
    appDelegate()->naviLogin()->view()->removeFromSuperview();

    // Settings need no sign-in.
    const auto settings = settingsButton();
    ASSERT_TRUE(settings) << driver.snapshot();
    driver.tap(settings);
    EXPECT_THAT(driver.snapshot(), ShowsText("设置"));
}

TEST_F(PersonalTabTest, SignedInTheHeaderShowsTheUserAndItsRoleWord) {
    struct Case {
        int role;
        std::string word;
    };
    // Role 3 is the only one of the four shown as "教师"; 4, 5 and 6 share "学生".
    for (const auto& c : {Case{3, "教师"}, Case{4, "学生"}, Case{5, "学生"}, Case{6, "学生"}}) {
        SCOPED_TRACE(c.role);
        // storedUser() takes the first row with kUserId, so a row left over from the previous role
        // could be picked instead of the new one.
        ModelUser::deleteAll();
        signInStoredUser({{"userRole", c.role}, {"userAvatar", " \n"}});
        const auto tab = openTab();
        // Refreshes the header directly, so a pass does not depend on selecting an already
        // selected tab to show the new user.
        tab->updateViewForLoginStatus();
        driver.settle();
        EXPECT_EQ(sections(tab), 3);
        EXPECT_TRUE(driver.exists("lilei"));
        EXPECT_TRUE(driver.exists(c.word));
        EXPECT_FALSE(driver.exists("立即登录"));
        EXPECT_EQ(avatarImage(tab), "default_user_img");
    }
    EXPECT_TRUE(requestsBesidesAdverts().empty());  // the blank avatar address is not asked for
    driver.tap("lilei");                            // the header does nothing for a signed-in user
    EXPECT_EQ(loginOverlaysShown(), 0);
}

TEST_F(PersonalTabTest, LogoutEndsOnTheSignInPromptAndKeepsTheOtherTabs) {
    appDelegate()->commonInitListenEvents();  // the launch's listeners: the delegate finishes the logout
    signInStoredUser();
    const auto tabBar = TabBarMainController::sharedMainTabBar();
    const auto firstStack =
        std::dynamic_pointer_cast<ui::NavigationController>(tabBar->viewControllers().at(0));
    // Leaves a mark on another tab: root plus this screen makes two. The count is still 2 after
    // the logout only if that stack was neither rebuilt nor popped.
    firstStack->pushViewController_animated(std::make_shared<ui::ViewController>(), false);
    const auto tab = openTab();

    driver.tap(driver.scrollTo("退出当前账号"));
    EXPECT_EQ(alertMessage(), "是否确定退出登录?");
    driver.pressAlertButton("取消");
    EXPECT_TRUE(UtilLoginMethod::userIsLogined());

    driver.tap(driver.scrollTo("退出当前账号"));
    driver.pressAlertButton("确定");
    // The logout is not finished when the alert closes, so the clock is moved on until the user is
    // gone, up to the limit of 2.
    EXPECT_TRUE(driver.advanceClockUntil([] { return !UtilLoginMethod::userIsLogined(); }, 2));
    driver.settle();
    EXPECT_TRUE(driver.exists("立即登录"));
    EXPECT_EQ(sections(tab), 2);
    EXPECT_EQ(tabBar->selectedIndex(), 3);
    EXPECT_EQ(firstStack->viewControllers().size(), 2u);
    // Logging out shows the prompt in the tab's header and does not put the login screen over it.
    EXPECT_EQ(loginOverlaysShown(), 0);
}

TEST_F(PersonalTabTest, APasswordChangeOpensOneLoginScreenAlsoAfterTheTabsWereRebuilt) {
    signInStoredUser();
    openTab();
    NotificationCenter::defaultCenter().post("PasswordChanged");
    driver.settle();
    EXPECT_EQ(loginOverlaysShown(), 1);
    appDelegate()->naviLogin()->view()->removeFromSuperview();

    // Builds the tab screens anew. If those of the first build still answered the notification
    // too, the second post could open more than one login screen.
    TabBarMainController::sharedMainTabBar()->initWithMainTab();
    openTab();
    NotificationCenter::defaultCenter().post("PasswordChanged");
    driver.settle();
    EXPECT_EQ(loginOverlaysShown(), 1);
}

TEST_F(PersonalTabTest, NoDownloadedBookGivesANoticeAndTheSharePanelIsMadeOnce) {
    signInStoredUser();
    const auto tab = openTab();
    driver.tap("书本下载");
    EXPECT_EQ(alertMessage(), "您还没有下载任何图书");
    driver.pressAlertButton("确定");

    driver.tap("分享给好友");
    const auto panel = tab->sharePopView();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->superview());
    panel->dismissPopView();
    driver.settle();
    driver.tap("分享给好友");
    // Comparing the pointers shows that the dismissed panel is shown again rather than replaced.
    EXPECT_EQ(tab->sharePopView(), panel);
}

TEST_F(PersonalTabTest, ABookOnTheDeviceOpensTheDownloadManager) {
    signInStoredUser();
    // The book is set up as a book row, a shelf row for the login user and a folder on the device;
    // the test above, with none of these, gets the notice instead.
    testing::DownloadHarness::addBookRow("id-READY", "READY", "MODULE 1");
    testing::DownloadHarness::addShelfRow(kUserId, "id-READY", "READY");
    testing::DownloadHarness::seedBookFolder("READY");
    openTab();
    driver.tap("书本下载");
    EXPECT_TRUE(driver.exists("下载管理"));
    EXPECT_TRUE(alertMessage().empty());
}

TEST_F(PersonalTabTest, TheUserCentreOpensItsScreensOnlyWhileSignedIn) {
    signInStoredUser();
    openTab();
    driver.tap("个人中心");
    EXPECT_TRUE(driver.exists("用户中心"));
    for (const char* row : {"个人信息", "修改密码", "账号安全"}) {
        EXPECT_TRUE(driver.exists(row)) << row;
    }
    EXPECT_FALSE(driver.exists("教师认证"));
    driver.tap("个人信息");
    EXPECT_TRUE(topScreen<UserInfoViewController>(personalStack()));
    driver.tapId("back");

    // Signed out while the screen is up (another device took the account).
    UtilLoginMethod::clearLoginInfo();
    // The login state is checked at the tap, not when the user centre opened: the login screen
    // comes up and no password screen is pushed.
    driver.tap("修改密码");
    EXPECT_EQ(loginOverlaysShown(), 1);
    EXPECT_TRUE(topScreen<UserCenterViewController>(personalStack()));
}

}  // namespace
}  // namespace parlivo
