// Registering from the login screen's "新用户注册": the send-code step, the form with its rules,
// role sheet and terms page, and the request it sends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/UtilLoginMethod.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Text.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertPresentation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Driver.h"
#include "platform/ui/WebView.h"
#include "platform/widgets/Hud.h"
#include "tests/account/AccountScreenTest.h"

namespace parlivo {
namespace {

using ::testing::Not;
using testing::Reply;
using testing::ShowsText;

// Drives registration from the phone number step to the request and the return to the login
// screen. SetUp() stops at the number step, whose own tests start there; the others go on through
// openForm(), which gets a code and waits for the tip to go. Tests then fill the fields, tap and
// read the tip before moving the clock, since the tip is gone 2.1 seconds later. Replies set with
// server.on() replace the accepting ones from SetUp() for that path, so a refusal can be staged in
// the middle of a test.
class RegistrationTest : public testing::AccountScreenTest {
  protected:
    static constexpr const char* kNumber = "13812345678";

    void SetUp() override {
        AccountScreenTest::SetUp();
        acceptAccountRequests(loginData(kUserId, "lilei", "im1001", "im-token"));
        openLogin();
        driver.tap("新用户注册");
    }
    // The registration form for the number, reached through the send-code step.
    void openFormWithTheTipShown() {
        // Leaves the tip up and the clock untouched, for the test that reads both the tip and the
        // first value of the countdown.
        driver.typeInto("输入正确的手机号", kNumber);
        driver.tap("点击获取验证码");
        testing::waitForIdle();
    }
    void openForm() {
        openFormWithTheTipShown();
        driver.advanceClock(2.1);  // the tip on the window takes the touches while it shows
    }
    // The role field is covered by a view that takes its touches.
    void tapRole() { driver.tap(driver.findByKind("Control")); }
    // Taps and expects the tip, then lets it go.
    void expectTip(const std::string& button, const std::string& tip) {
        // The snapshot has to come before the clock moves, and the clock has to move before the
        // next tap, which the tip would otherwise take.
        driver.tap(button);
        testing::waitForIdle();
        EXPECT_THAT(driver.snapshot(), ShowsText(tip));
        driver.advanceClock(2.1);
    }
};

TEST_F(RegistrationTest, TheNumberFieldTakesDigitsOnlyAndNeedsElevenOfThem) {
    EXPECT_TRUE(driver.exists("注册"));
    expectTip("点击获取验证码", "请输入手机");
    const auto field = driver.find<ui::TextField>("输入正确的手机号");
    driver.tap(field);
    // The letter, the space and the full-width digit are all dropped, leaving "138" of the keys
    // typed.
    for (const char* typed : {"138a", " ", "１"}) {
        driver.type(typed);
    }
    EXPECT_EQ(field->text(), "138");  // keys one by one
    // Ten and twelve digits: the field accepts either length, and the check for eleven is made
    // only when the button is tapped.
    for (const char* number : {"1381234567", "138123456789"}) {
        SCOPED_TRACE(number);
        fill(field, number);
        expectTip("点击获取验证码", "手机格式有误");
    }
    EXPECT_EQ(requestsTo("user/sendRandCode.do"), 0u);
}

TEST_F(RegistrationTest, TheSendButtonFollowsTheFieldFromTheFirstEditOn) {
    const auto send = driver.find<ui::Button>("点击获取验证码");
    ASSERT_TRUE(send);
    const auto grey = UIColorHex::colorWithHex_alpha(0xCCCCCC, 1);
    // Being enabled here is what lets a tap with no number reach the "请输入手机" tip.
    EXPECT_TRUE(send->isEnabled());  // grey but usable before any edit
    EXPECT_EQ(send->backgroundColor(), grey);
    driver.typeInto("输入正确的手机号", "138");
    // Three digits are enough to enable the button; it follows whether the field has text, not
    // whether the number is complete.
    EXPECT_TRUE(send->isEnabled());
    EXPECT_EQ(send->backgroundColor(), UIColorHex::colorWithHex_alpha(0x2085D5, 1));
    driver.clearText();
    EXPECT_FALSE(send->isEnabled());
    EXPECT_EQ(send->backgroundColor(), grey);
}

// The API client answers such a reply with its own alert and hands it to neither callback.
TEST_F(RegistrationTest, AReplyTheClientRejectsLeavesTheSendButtonDisabledUntilTheNumberChanges) {
    const auto field = driver.find<ui::TextField>("输入正确的手机号");
    const auto send = driver.find<ui::Button>("点击获取验证码");
    ASSERT_TRUE(field && send);
    const std::pair<int, const char*> rejections[] = {{0, "授权码错误"}, {2, "Token解析异常"}};
    for (const auto& [code, alert] : rejections) {
        SCOPED_TRACE(alert);
        server.on("POST", apiPath("user/sendRandCode.do"), Reply::envelope(false, "", code));
        // The second pass starts with the twelve digits left by the "9" below, so the valid number
        // is put back; otherwise the length rule would stop the request.
        fill(field, kNumber);
        driver.tap(send);
        ASSERT_TRUE(testing::waitForIdle());
        EXPECT_EQ(alertTitle(), alert);
        driver.pressAlertButton("确定");
        EXPECT_FALSE(send->isEnabled());
        // This is the tip for a failed request; its absence shows that the failure callback did
        // not run.
        EXPECT_THAT(driver.snapshot(), Not(ShowsText("服务器未知错误，获取验证码失败")));
        EXPECT_EQ(field->text(), kNumber);

        // The number is now too long, yet the button comes back, because any edit that leaves text
        // in the field enables it.
        driver.typeInto(field, "9");
        EXPECT_TRUE(send->isEnabled());
    }
}

TEST_F(RegistrationTest, AcceptedCodeOpensTheFormCountingDown) {
    openFormWithTheTipShown();
    const auto sent = server.lastRequest(apiPath("user/sendRandCode.do"));
    ASSERT_TRUE(sent);
    // Registration asks for a code of type 0, password recovery for type 1.
    EXPECT_EQ(sent->formValue("type"), "0");
    EXPECT_EQ(sent->formValue("mobilePhone"), kNumber);
    const std::string screen = driver.snapshot();
    EXPECT_THAT(screen, ShowsText("发送验证码成功"));
    EXPECT_THAT(screen, testing::ShowsTextContaining(kNumber));
    EXPECT_THAT(screen, ShowsText("59秒"));
    EXPECT_THAT(screen, ShowsText("学生"));
}

TEST_F(RegistrationTest, TheRulesComeInOrder) {
    openForm();
    struct Case {
        std::string code, password, tip;
    };
    // With both fields empty the code tip wins, so the code is checked first. The text "null" and
    // plain spaces count as no code, and three spaces count as no password rather than a short
    // one. Lengths 5 and 21 are the nearest ones outside 6 to 20.
    const std::vector<Case> cases{
        {"", "", "请输入验证码"},
        {"null", "123456", "请输入验证码"},
        {"  ", "123456", "请输入验证码"},
        {"1234", "   ", "请输入登录密码"},
        {"1234", "12345", "登录密码格式有误"},
        {"1234", "123456789012345678901", "登录密码格式有误"},
    };
    for (const auto& c : cases) {
        // Several rows share a tip, so the input is added to the trace to tell them apart.
        SCOPED_TRACE(c.tip + " " + c.code + "/" + c.password);
        fill(driver.findAllByKind<ui::TextField>()[0], c.code);
        fill(driver.findAllByKind<ui::TextField>()[1], c.password);
        expectTip("确认注册", c.tip);
    }
    EXPECT_EQ(requestsTo("user/register.do"), 0u);
}

TEST_F(RegistrationTest, ARegistrationSendsTheStudentDefaultsAndReturnsToTheLoginScreen) {
    openForm();
    tapRole();
    EXPECT_EQ(alertTitle(), "选择用户类型");
    EXPECT_EQ(alertButtons(), (std::vector<std::string>{"老师", "学生", "取消"}));
    // Cancelling the sheet must leave the student role, which is sent as 4 below.
    driver.pressAlertButton("取消");
    driver.typeInto("输入验证码", " 4321 ");
    driver.typeInto("密码长度6-20位", " 123456 ");
    driver.tap("确认注册");
    testing::waitForIdle();

    const auto sent = server.lastRequest(apiPath("user/register.do"));
    ASSERT_TRUE(sent);
    // The phone number goes out twice, as login name and as mobile number, and the code and
    // password lose the spaces typed around them.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"loginName", kNumber}, {"mobilePhone", kNumber},
        {"password", "123456"}, {"code", "4321"},
        {"role", "4"},          {"sex", "1"},
        {"phase", "4"},         {"checkType", "1"},
        {"appId", "ios"},       {"source", "5"}};
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(sent->formValue(name), value) << name;
    }
    // There is no email field on the form, and the parameter is left out rather than sent empty.
    EXPECT_FALSE(sent->formValue("email"));
    EXPECT_THAT(driver.snapshot(), ShowsText("注册成功"));
    EXPECT_EQ(appDelegate()->naviLogin()->topViewController(), loginScreen());
    // Registering does not sign the user in; they are back at the login screen.
    EXPECT_FALSE(UtilLoginMethod::userIsLogined());
}

TEST_F(RegistrationTest, PickingTheTeacherSendsRoleThree) {
    openForm();
    tapRole();
    driver.pressAlertButton("老师");
    EXPECT_TRUE(driver.exists("老师"));
    driver.typeInto("输入验证码", "4321");
    driver.typeInto("密码长度6-20位", "123456");
    driver.tap("确认注册");
    testing::waitForIdle();
    EXPECT_EQ(server.lastRequest(apiPath("user/register.do"))->formValue("role"), "3");
}

TEST_F(RegistrationTest, TheRoleSheetIsTheBlackTranslucentOneAtEveryOpening) {
    openForm();
    // The second pass shows that the style also holds when the sheet is opened again. Cancelling
    // at the end of a pass keeps the count of visible alerts at one.
    for (int opening = 0; opening < 2; ++opening) {
        tapRole();
        ASSERT_EQ(ui::visibleAlerts().size(), 1u);
        const auto sheet = std::dynamic_pointer_cast<ui::ActionSheet>(ui::visibleAlerts().back());
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->actionSheetStyle(), ui::ActionSheet::Style::BlackTranslucent);
        driver.pressAlertButton("取消");
    }
}

TEST_F(RegistrationTest, ARefusalIsAFailureTipAndTheFormStays) {
    openForm();
    driver.typeInto("输入验证码", "4321");
    driver.typeInto("密码长度6-20位", "123456");
    // The fields are filled once, before the loop. Had the first refusal cleared them, the second
    // tap would give the tip for a missing code instead of "操作失败".
    for (const auto& refusal : {Value("该手机号已注册"), Value()}) {
        server.on("POST", apiPath("user/register.do"), Reply::envelope(false, refusal));
        const std::string tip = refusal.is_string() ? refusal.get<std::string>() : "操作失败";
        SCOPED_TRACE(tip);
        driver.tap("确认注册");
        testing::waitForIdle();
        const std::string screen = driver.snapshot();
        EXPECT_THAT(screen, ShowsText(tip));
        EXPECT_THAT(screen, Not(ShowsText("注册成功")));
        EXPECT_TRUE(driver.exists("确认注册"));
        driver.advanceClock(2.1);
    }
}

TEST_F(RegistrationTest, TheTermsPageShowsTheReplyAndABlankReplyGivesAWordlessTip) {
    openForm();
    driver.tap("服务条款");
    testing::waitForIdle();
    const auto page = driver.findByKind<ui::WebView>();
    ASSERT_TRUE(page && page->currentLoad());
    EXPECT_EQ(page->currentLoad()->html, "<p>服务条款正文</p>");

    // The page is left and opened again so that it asks for the terms anew and gets the blank
    // reply.
    server.on("GET", apiPath("sys/getAgreement.do"), Reply::envelope(true, "  "));
    driver.tapId("back");
    driver.tap("服务条款");
    testing::waitForIdle();
    // The tip is looked up by kind, as it has no words to search for.
    const auto tip = driver.findByKind<Hud>();
    ASSERT_TRUE(tip);
    EXPECT_TRUE(text::isBlank(tip->labelText()));
    EXPECT_FALSE(driver.findByKind<ui::WebView>()->currentLoad());
}

}  // namespace
}  // namespace parlivo
