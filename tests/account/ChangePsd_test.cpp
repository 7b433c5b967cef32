// Changing the password from the personal tab: the rules, and the full sign-out that the
// user's "确定" leads to.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/UtilLoginMethod.h"
#include "account/screens/ChangePsdViewController.h"
#include "app/TabBarMainController.h"
#include "messaging/managers/KOVALoginManager.h"
#include "platform/core/UserDefaults.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLoginService.h"
#include "tests/account/AccountScreenTest.h"

namespace parlivo {
namespace {

using testing::Reply;
using testing::ShowsText;

class ChangePsdTest : public testing::AccountScreenTest {
  protected:
    static constexpr const char* kChange = endpoint::kChangePassword;

    // Signs in through the real login form, because the tests need a user known to the app and to
    // messaging alike. The password screen is then pushed above the root of the personal tab,
    // which makes a stack of two.
    void SetUp() override {
        AccountScreenTest::SetUp();
        acceptAccountRequests(loginData(kUserId, "lilei", "im1001", "im-token"));
        const auto form = openLogin()->loginMainView();
        fill(form->txtF_Name(), "lilei");
        fill(form->txtF_Pass(), "old-pw");
        driver.tap("登  录");
        testing::waitForIdle();
        // If messaging had never signed in, the later check that it is signed out would pass
        // without proving anything.
        ASSERT_TRUE(KOVALoginManager::sharedManager()->currentLoginData());

        const auto tabBar = TabBarMainController::sharedMainTabBar();
        tabBar->setSelectedIndex(3);
        personalStack_ = std::dynamic_pointer_cast<ui::NavigationController>(tabBar->viewControllers().at(3));
        personalStack_->pushViewController_animated(std::make_shared<ChangePsdViewController>(), false);
        driver.settle();
    }
    // Fills the three rows, sends the form and returns what is on screen once the request has
    // ended. A question that follows success is left open for the caller to answer.
    std::string change(const std::string& oldPassword, const std::string& password,
                       const std::string& again) {
        fill(fieldOfRow("旧密码"), oldPassword);
        fill(fieldOfRow("新密码"), password);
        fill(fieldOfRow("确认新密码"), again);
        driver.tap("完成");
        testing::waitForIdle();
        return driver.snapshot();
    }

    std::shared_ptr<ui::NavigationController> personalStack_;
};

TEST_F(ChangePsdTest, TheRulesComeInOrder) {
    struct Case {
        std::string oldPassword, password, again, tip;
    };
    // The lengths are checked from the top row down, and only then are the two new passwords
    // compared. In the third case "1234" is too short and also different, and the length is what
    // gets reported.
    const std::vector<Case> cases{
        {"12345", "", "", "请输入6~20位密码"},
        {"123456", "12345", "123456", "请输入6~20位密码"},
        {"123456", "123456", "1234", "请输入6~20位密码"},
        {"123456", "abcdef", "abcdeg", "两次输入密码不一致"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        EXPECT_THAT(change(c.oldPassword, c.password, c.again), ShowsText(c.tip));
        driver.advanceClock(2.1);
    }
    // A form that breaks a rule sends nothing.
    EXPECT_TRUE(server.requestsTo(apiPath(kChange)).empty());
}

TEST_F(ChangePsdTest, ConfirmingSignsOutOfTheAppAndOfMessagingForGood) {
    // The spy has to exist before the change, since it counts only what is posted while it
    // listens.
    testing::NotificationSpy changed("PasswordChanged");
    change(" old-pw", "new-pw ", "new-pw ");
    const auto sent = server.lastRequest(apiPath(kChange));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->formValue("oldPassword"), " old-pw");  // as typed
    EXPECT_EQ(sent->formValue("password"), "new-pw ");
    EXPECT_EQ(alertMessage(), "密码修改成功，请重新登录");
    EXPECT_EQ(alertButtons(), (std::vector<std::string>{"取消", "确定"}));

    driver.pressAlertButton("确定");
    // Pressing "确定" has to end the app's login, the messaging login data and the account in the
    // messaging client, tell listeners once, and take the personal tab back to its root.
    EXPECT_FALSE(UtilLoginMethod::userIsLogined());
    EXPECT_FALSE(KOVALoginManager::sharedManager()->currentLoginData());
    EXPECT_EQ(ImClient::instance()->loginService()->currentAccount(), "");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(personalStack_->viewControllers().size(), 1u);

    // What the next launch finds: nobody to sign in again.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasKey("lastLoginUser"));
    // A fresh delegate runs the start-up step that would sign a remembered user in again. The
    // single login request counted below is the one from SetUp.
    std::make_shared<AppDelegate>()->extractLoginData();
    testing::waitForIdle();
    EXPECT_FALSE(UtilLoginMethod::userIsLogined());
    EXPECT_TRUE(requestsTo("user/login.do") == 1);
}

TEST_F(ChangePsdTest, CancellingKeepsTheUserSignedInOnTheScreen) {
    testing::NotificationSpy changed("PasswordChanged");
    change("old-pw", "new-pw", "new-pw");
    driver.pressAlertButton("取消");
    EXPECT_TRUE(UtilLoginMethod::userIsLogined());
    EXPECT_TRUE(KOVALoginManager::sharedManager()->currentLoginData());
    EXPECT_EQ(changed.count(), 0);
    // The root and the password screen are both still there, so cancelling does not leave the
    // screen, although the server has already accepted the new password.
    EXPECT_EQ(personalStack_->viewControllers().size(), 2u);
}

TEST_F(ChangePsdTest, ARefusalIsAFailureTipAndNoQuestion) {
    // The server's own text is shown when there is one, and a null value falls back to "操作失败".
    for (const auto& refusal : {Value("旧密码错误"), Value()}) {
        server.on("POST", apiPath(kChange), Reply::envelope(false, refusal));
        const std::string tip = refusal.is_string() ? refusal.get<std::string>() : "操作失败";
        SCOPED_TRACE(tip);
        const std::string screen = change("old-pw", "new-pw", "new-pw");
        EXPECT_THAT(screen, ShowsText(tip));
        EXPECT_THAT(screen, ::testing::Not(ShowsText("密码修改成功，请重新登录")));
        // The question about signing in again belongs to success alone, so a refusal may leave no
        // alert behind.
        EXPECT_TRUE(alertButtons().empty());
        EXPECT_TRUE(UtilLoginMethod::userIsLogined());
        driver.advanceClock(2.1);
    }
}

}  // namespace
}  // namespace parlivo
