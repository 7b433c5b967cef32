// Recovering a password from the login screen's "忘记密码？": the rules, the code check before
// the reset, and the way back to the login screen with nothing on the device changed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/text/UtilMethod.h"
#include "platform/core/UserDefaults.h"
#include "tests/account/AccountScreenTest.h"

namespace parlivo {
namespace {

using testing::Reply;
using testing::ShowsText;

// Walks the recovery form against the test server and checks the tips, the requests and the stored
// login data. SetUp() goes from the login screen to the form, so a test starts with a code already
// sent and the countdown running. Tests then call fillForm() and confirm(), which returns the
// screen while its tip is still up. Input passes the form's own rules, then the code check, then
// the reset, so the request counts show how far an attempt got.
class PasswordRecoveryTest : public testing::AccountScreenTest {
  protected:
    static constexpr const char* kNumber = "13812345678";

    void SetUp() override {
        AccountScreenTest::SetUp();
        acceptAccountRequests(loginData(kUserId, "lilei", "im1001", "im-token"));
        // The remembered user and password are in place before openLogin(), so the last test can
        // tell whether a reset touched them.
        UserDefaults::standardUserDefaults().setString("loginName", "lilei");
        UserDefaults::standardUserDefaults().setBool("STATEOFREMEMBERPASSWORD", true);
        UtilMethod::save_data("loginpassword", "old-pw");
        openLogin();
        driver.tap("忘记密码？");
        driver.typeInto("输入正确的手机号", kNumber);
        driver.tap("点击获取验证码");
        testing::waitForIdle();
        driver.advanceClock(2.1);  // the tip on the window takes the touches while it shows
    }
    void fillForm(const std::string& code, const std::string& password, const std::string& again) {
        // The fields are told apart by position alone: code, password, repeated password. A new
        // field placed before them would shift the values, and at() throws if there are fewer than
        // three.
        const auto fields = driver.findAllByKind<ui::TextField>();
        fill(fields.at(0), code);
        fill(fields.at(1), password);
        fill(fields.at(2), again);
    }
    std::string confirm() {
        driver.tap("完成");
        testing::waitForIdle();
        return driver.snapshot();
    }
};

TEST_F(PasswordRecoveryTest, TheFormCountsDownAndSentAResetCode) {
    EXPECT_TRUE(driver.exists("找回密码"));
    EXPECT_EQ(server.lastRequest(apiPath("user/sendRandCode.do"))->formValue("type"), "1");
    EXPECT_TRUE(driver.existsContaining(kNumber));
    // The countdown reads 59 when the form appears, as the registration test shows; the 2.1
    // seconds spent in SetUp() take off two.
    EXPECT_TRUE(driver.exists("57秒"));
}

TEST_F(PasswordRecoveryTest, TheRulesComeInOrder) {
    struct Case {
        std::string code, password, again, tip;
    };
    // The first row breaks several rules at once and gets the code tip, which fixes the order. The
    // text "null" counts as no code, and passwords of 5 and 21 characters fall just outside the
    // limits.
    const std::vector<Case> cases{
        {" ", " ", " ", "请输入验证码"},
        {"null", "123456", "123456", "请输入验证码"},
        {"1234", "", "123456", "请输入密码"},
        {"1234", "123456", "", "请输入确认密码"},
        {"1234", "12345", "12345", "密码格式有误"},
        {"1234", "123456789012345678901", "123456789012345678901", "密码格式有误"},
        {"1234", "123456", "123457", "密码不一致，请重新输入"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        fillForm(c.code, c.password, c.again);
        EXPECT_THAT(confirm(), ShowsText(c.tip));
        driver.advanceClock(2.1);
    }
    EXPECT_EQ(requestsTo("user/checkRandCode.do"), 0u);
}

TEST_F(PasswordRecoveryTest, AMessageOnTheCodeCheckSendsNoReset) {
    // A null message stands for a refusal without a reason, for which the screen falls back to
    // "操作失败".
    for (const auto& refusal : {Value("验证码错误"), Value()}) {
        server.on("POST", apiPath("user/checkRandCode.do"), Reply::envelope(false, refusal));
        const std::string tip = refusal.is_string() ? refusal.get<std::string>() : "操作失败";
        SCOPED_TRACE(tip);
        fillForm("1234", "123456", "123456");
        const std::string screen = confirm();
        EXPECT_THAT(screen, ShowsText(tip));
        EXPECT_THAT(screen, ::testing::Not(ShowsText("找回密码成功")));
        driver.advanceClock(2.1);
    }
    EXPECT_EQ(requestsTo("user/checkRandCode.do"), 2u);
    EXPECT_EQ(requestsTo("user/resetPassword.do"), 0u);
}

TEST_F(PasswordRecoveryTest, AResetReturnsToTheLoginScreenWithNothingStoredChanged) {
    // Padding is dropped before the two passwords are compared: " new-pw " matches "new-pw" and is
    // sent as six characters.
    fillForm(" 1234 ", " new-pw ", "new-pw");
    EXPECT_THAT(confirm(), ShowsText("找回密码成功"));

    const auto check = server.lastRequest(apiPath("user/checkRandCode.do"));
    EXPECT_EQ(check->formValue("code"), "1234");
    EXPECT_EQ(check->formValue("type"), "1");
    const auto reset = server.lastRequest(apiPath("user/resetPassword.do"));
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->formValue("password"), "new-pw");
    EXPECT_EQ(reset->formValue("mobilePhone"), kNumber);
    EXPECT_EQ(appDelegate()->naviLogin()->topViewController(), loginScreen());
    EXPECT_EQ(loginScreen()->loginMainView()->txtF_Pass()->text(), "old-pw");
    EXPECT_EQ(UtilMethod::load("loginpassword"), Value("old-pw"));
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("loginName"), "lilei");
}

}  // namespace
}  // namespace parlivo
