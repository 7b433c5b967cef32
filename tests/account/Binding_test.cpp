// The account security screen and the screens that bind or change a mobile number or an
// e-mail address, pushed on the personal tab as their openers will push them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/screens/BindAccountViewController.h"
#include "account/screens/BindedAccountViewController.h"
#include "account/screens/SecurityViewController.h"
#include "app/TabBarMainController.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "platform/ui/Button.h"
#include "platform/ui/Driver.h"
#include "platform/ui/NavigationItem.h"
#include "tests/account/AccountScreenTest.h"

namespace parlivo {
namespace {

using testing::Reply;
using testing::ShowsText;

class BindingTest : public testing::AccountScreenTest {
  protected:
    static constexpr const char* kSendCode = endpoint::kSendChangeCode;
    static constexpr const char* kBind = endpoint::kChangeAccount;

    // The base class is set up first, then account requests get an accepting reply, which single
    // tests replace with server.on. The stack is that of the tab at index 3, on which all screens
    // here are pushed.
    void SetUp() override {
        AccountScreenTest::SetUp();
        acceptAccountRequests(Value::object());
        const auto tabBar = TabBarMainController::sharedMainTabBar();
        tabBar->setSelectedIndex(3);
        stack_ = std::dynamic_pointer_cast<ui::NavigationController>(tabBar->viewControllers().at(3));
    }
    // A signed-in user with a stored row.
    std::shared_ptr<ModelUser> signedInWith(const std::string& mobilePhone, const std::string& email) {
        // insert() stores the row, and the id is then read back from it, so that the signed-in
        // object and the stored row are the same record. A binding can then be checked in the
        // database as well as in memory.
        auto user = signInLocally(kUserId);
        user->setMobilePhone(mobilePhone);
        user->setEmail(email);
        user->insert();
        user->setId(ModelUser::selectByProperty_propertyValue("userId", kUserId).front()->id());
        return user;
    }
    void push(std::shared_ptr<ui::ViewController> screen) {
        stack_->pushViewController_animated(std::move(screen), false);
        testing::waitForIdle();
    }
    // The bound screens' own back item, or the standard back button.
    void tapBack() {
        // The tests call this where the bound screen is on top, which may replace the standard
        // button with an item of its own. Settling lets the transition end before the title is
        // read.
        const auto item = stack_->topViewController()->navigationItem()->leftBarButtonItem();
        if (item) {
            driver.tap(item->barView());
        } else {
            driver.tapId("back");
        }
        driver.settle();
    }
    std::shared_ptr<ui::Button> button(const std::string& title) const {
        return driver.find<ui::Button>(title);
    }
    std::string title() const { return stack_->topViewController()->title(); }
    // The rows are found by title, so the caller names the address row: "新手机号" on the mobile
    // screen and "新邮箱地址" on the e-mail screen.
    void fillBindForm(const std::string& password, const std::string& addressRow, const std::string& address,
                      const std::string& code) {
        fill(fieldOfRow("登录密码"), password);
        fill(fieldOfRow(addressRow), address);
        fill(fieldOfRow("验证码"), code);
    }
    // The snapshot is taken after the requests have ended but before the clock moves, so a tip is
    // still in it.
    std::string tap(const std::string& button) {
        driver.tap(button);
        testing::waitForIdle();
        return driver.snapshot();
    }

    std::shared_ptr<ui::NavigationController> stack_;
};

TEST_F(BindingTest, BlankValuesShowAsUnsetAndLeadToTheBindScreens) {
    // Three spaces and an empty string must look the same, which is why two rows are expected to
    // read "未设置".
    signedInWith("   ", "");
    push(std::make_shared<SecurityViewController>());
    EXPECT_EQ(driver.findAll("未设置").size(), 2u);

    driver.tap("手机号");
    EXPECT_EQ(title(), "绑定手机");
    driver.tapId("back");
    driver.tap("邮箱地址");
    EXPECT_EQ(title(), "绑定邮箱");
}

TEST_F(BindingTest, AFirstBindingLeadsToTheBoundScreenWhoseBackSkipsTheBindScreen) {
    signedInWith("", "");
    push(std::make_shared<SecurityViewController>());
    driver.tap("手机号");
    fill(fieldOfRow("新手机号"), "13900000000");
    EXPECT_THAT(tap("发送验证码"), ShowsText("发送验证码成功"));
    EXPECT_EQ(server.lastRequest(apiPath(kSendCode))->formValue("mobilePhone"), "13900000000");
    // The tip about the sent code has to be gone before the form is filled and the next button
    // tapped.
    driver.advanceClock(2.1);
    fillBindForm("secret1", "新手机号", "13900000000", "8888");

    EXPECT_THAT(tap("确认绑定"), ShowsText("绑定成功"));
    const auto sent = server.lastRequest(apiPath(kBind));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->formValue("password"), "secret1");
    EXPECT_EQ(sent->formValue("code"), "8888");
    EXPECT_EQ(sent->formValue("userId"), "1001");
    EXPECT_EQ(title(), "绑定手机");  // still the bind screen for a second
    // The move to the bound screen comes one second after success. It has not happened at 0.9
    // seconds and has at 1.1.
    driver.advanceClock(0.9);
    EXPECT_FALSE(driver.exists("绑定的手机号：13900000000"));
    driver.advanceClock(0.2);
    EXPECT_TRUE(driver.exists("绑定的手机号：13900000000"));
    // The stored row is read anew, which shows that the number was saved and not just set on the
    // user in memory.
    EXPECT_EQ(ModelUser::selectByProperty_propertyValue("userId", kUserId).front()->mobilePhone(),
              "13900000000");

    driver.advanceClock(1);  // the tip on the window takes the touches while it shows
    tapBack();
    // A single step back lands on the security screen, so the bind screen is no longer met on the
    // way, and the row there already shows the new number.
    EXPECT_EQ(title(), "账号安全");
    EXPECT_TRUE(driver.exists("13900000000"));
}

TEST_F(BindingTest, AChangeFromTheBoundScreenReturnsToItShowingTheNewValue) {
    signedInWith("", "old@parlivo.cn");
    push(std::make_shared<SecurityViewController>());
    driver.tap("邮箱地址");
    EXPECT_TRUE(driver.exists("绑定的邮箱：old@parlivo.cn"));
    driver.tap("更换邮箱地址");
    fillBindForm("secret1", "新邮箱地址", "new@parlivo.cn", "8888");
    tap("确认绑定");
    EXPECT_EQ(server.lastRequest(apiPath(kBind))->formValue("email"), "new@parlivo.cn");
    // 1.1 seconds pass the one-second wait before the screen changes. The further second below
    // outlasts the tip, which would otherwise take the tap on back.
    driver.advanceClock(1.1);

    EXPECT_EQ(title(), "绑定邮箱");
    EXPECT_TRUE(driver.exists("绑定的邮箱：new@parlivo.cn"));
    driver.advanceClock(1);
    tapBack();
    EXPECT_EQ(title(), "账号安全");
}

TEST_F(BindingTest, TheBoundScreensBackNeverGoesPastTheRoot) {
    signedInWith("13800000000", "");
    auto bound = std::make_shared<BindedMobileViewController>();
    // The stack holds only the root and this screen, so five steps are more than it has. The root
    // must remain instead of the stack running empty.
    bound->setPopCount(5);
    push(bound);
    tapBack();
    EXPECT_EQ(stack_->viewControllers().size(), 1u);
}

TEST_F(BindingTest, TheRulesOfBothScreensComeInOrder) {
    signedInWith("", "");
    struct Case {
        bool email;
        std::string password, address, code, tip;
    };
    // Password comes first, then address, then code, and the first failure gives the tip. " 2345"
    // has six characters but is refused with its leading space. The number is judged by length
    // alone: ten and twelve characters fail. An e-mail needs more than "new@parlivo".
    const std::vector<Case> cases{
        {false, "", "", "", "请输入6~20位密码"},
        {false, "12345", "13900000000", "8888", "请输入6~20位密码"},
        {false, " 2345", "13900000000", "8888", "请输入6~20位密码"},
        {false, "123456", "1390000000", "8888", "请输入11位手机号"},
        {false, "123456", "139000000000", "8888", "请输入11位手机号"},
        {false, "123456", "abcdefghijk", "", "请输入验证码"},  // eleven characters pass
        {true, "", "", "", "请输入6~20位密码"},
        {true, "123456", "new@parlivo", "8888", "请输入格式正确的邮箱地址"},
        {true, "123456", "new@parlivo.cn", "", "请输入验证码"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip + " " + c.address);
        // The cast gives both branches of the conditional one type, since the two screen classes
        // have no common pointer type of their own.
        push(c.email ? std::shared_ptr<ui::ViewController>(std::make_shared<BindEmailViewController>())
                     : std::make_shared<BindMobileViewController>());
        fillBindForm(c.password, c.email ? "新邮箱地址" : "新手机号", c.address, c.code);
        EXPECT_THAT(tap("确认绑定"), ShowsText(c.tip));
        driver.advanceClock(2.1);
        driver.tapId("back");
    }
    // Asking for a code checks only the address. The password is left empty here, yet the tip is
    // about the address.
    for (const auto& [email, address, tip] : std::vector<std::tuple<bool, std::string, std::string>>{
             {false, "1390000000", "请输入11位手机号"}, {true, "parlivo.cn", "请输入格式正确的邮箱地址"}}) {
        push(email ? std::shared_ptr<ui::ViewController>(std::make_shared<BindEmailViewController>())
                   : std::make_shared<BindMobileViewController>());
        fill(fieldOfRow(email ? "新邮箱地址" : "新手机号"), address);
        EXPECT_THAT(tap("发送验证码"), ShowsText(tip));
        driver.advanceClock(2.1);
        driver.tapId("back");
    }
    // Every case above is stopped on the screen, so neither a code nor a binding may have been
    // requested.
    EXPECT_EQ(requestsTo(kSendCode), 0u);
    EXPECT_EQ(requestsTo(kBind), 0u);
}

// The title stays for the first second, then each tick takes one off: "59" at 1.1 seconds, "1" at
// 59.1, and at 60.1 the sixtieth tick brings back the title and enables the button.
TEST_F(BindingTest, TheCodeButtonCountsSixtyTicksAfterASecondOfItsTitle) {
    signedInWith("", "");
    push(std::make_shared<BindMobileViewController>());
    fill(fieldOfRow("新手机号"), "13900000000");
    const auto codeButton = button("发送验证码");
    tap("发送验证码");
    EXPECT_FALSE(codeButton->isEnabled());
    driver.advanceClock(0.9);
    EXPECT_EQ(codeButton->currentTitle(), "发送验证码");
    driver.advanceClock(0.2);
    EXPECT_EQ(codeButton->currentTitle(), "59");
    driver.advanceClock(58);
    EXPECT_EQ(codeButton->currentTitle(), "1");
    EXPECT_FALSE(codeButton->isEnabled());
    driver.advanceClock(1);
    EXPECT_EQ(codeButton->currentTitle(), "发送验证码");
    EXPECT_TRUE(codeButton->isEnabled());
}

TEST_F(BindingTest, TwoQuickTapsOnTheEmailScreenSendOneRequestAndRunOneTimer) {
    signedInWith("", "");
    // The gate holds the reply back, so the second tap falls while the first request is still
    // under way. That is the moment in which a duplicate could be sent.
    testing::ReplyGate gate;
    server.on("POST", apiPath(kSendCode), gate.hold(Reply::envelope(true, Value())));
    push(std::make_shared<BindEmailViewController>());
    fill(fieldOfRow("新邮箱地址"), "new@parlivo.cn");
    const auto codeButton = button("发送验证码");
    driver.tap(codeButton);
    // The button is disabled on the tap itself, before any reply arrives.
    EXPECT_FALSE(codeButton->isEnabled());
    EXPECT_THROW(driver.tap(codeButton), ui::DriverError);  // a finger meets a disabled button

    gate.open();
    testing::waitForIdle();
    EXPECT_EQ(requestsTo(kSendCode), 1u);
    driver.advanceClock(1.05);
    EXPECT_EQ(codeButton->currentTitle(), "59");
    // With a second timer running, the number would have dropped by more than one in this second.
    driver.advanceClock(1);
    EXPECT_EQ(codeButton->currentTitle(), "58");  // one timer, one tick a second
}

TEST_F(BindingTest, ARefusalIsAFailureTipAndTheUserKeepsTheOldValue) {
    signedInWith("13800000000", "");
    // A refusal that carries a text shows that text, and one with a null value shows "操作失败".
    for (const auto& refusal : {Value("验证码错误"), Value()}) {
        // This replaces the accepting reply from SetUp for the binding request.
        server.on("POST", apiPath(kBind), Reply::envelope(false, refusal));
        const std::string tip = refusal.is_string() ? refusal.get<std::string>() : "操作失败";
        SCOPED_TRACE(tip);
        push(std::make_shared<BindMobileViewController>());
        fillBindForm("secret1", "新手机号", "13900000000", "8888");
        const std::string screen = tap("确认绑定");
        EXPECT_THAT(screen, ShowsText(tip));
        EXPECT_THAT(screen, ::testing::Not(ShowsText("绑定成功")));
        driver.advanceClock(2.1);
        EXPECT_EQ(title(), "绑定手机");
        // The new number must not reach the signed-in user before the server accepts it.
        EXPECT_EQ(ConfigGlobal::loginUser()->mobilePhone(), "13800000000");
        driver.tapId("back");
    }
}

}  // namespace
}  // namespace parlivo
