// The messaging-only sign-in and the registration of a test account on the directory server
// (the fixture server), as a user goes through them.
#include "messaging/settings/login/KOVALoginViewController.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/BaseNavigationController.h"
#include "foundation/text/NSStringKOVA.h"
#include "messaging/config/KOVADemoConfig.h"
#include "messaging/home/KOVAMainTabController.h"
#include "messaging/managers/KOVACustomNotificationDB.h"
#include "messaging/managers/KOVALogManager.h"
#include "messaging/managers/KOVALoginManager.h"
#include "messaging/managers/KOVAServiceManager.h"
#include "messaging/settings/login/KOVARegisterViewController.h"
#include "platform/core/Settings.h"
#include "platform/core/Value.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImLoginService.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

// The local service is told in SetUp that this is a demo key. The client runs on it only after
// useSampleKey(), and the way to the registration screen depends on that.
constexpr const char* kLoginSampleKey = "sample-key";
// The screens get server.url("/api") as their base address, so this path must begin with the same
// "/api" for the fixture server's replies and request lists to match.
constexpr const char* kLoginRegisterPath = "/api/createDemoUser";

// The login screen in a navigation stack with the device signed out; the directory server on
// the fixture server. The messaging client runs on a key of its own until useSampleKey().
class KOVALoginViewControllerTest : public testing::MessagingScreenTest {
  protected:
    // The base set-up comes first because it provides the server and the device used here. The
    // logout answers asynchronously; the wait makes sure the device is signed out before a test
    // opens the login screen.
    void SetUp() override {
        MessagingScreenTest::SetUp();
        Settings::shared().set(kMessagingApiUrlSetting, server.url("/api"));
        ImLocalService::shared()->setDemoAppKeys({kLoginSampleKey});
        device->loginService()->logout([](const std::optional<ImError>&) {});
        testing::waitForIdle();
    }
    // A successful sign-in starts per-account services in a manager shared by the whole process.
    // They are taken down before the base fixture goes, so that the next test again finds no
    // notification database.
    void TearDown() override {
        KOVAServiceManager::sharedManager()->destory();
        MessagingScreenTest::TearDown();
    }

    // Call it before openLogin(): the tests look for the register button on a screen opened after
    // the key was changed.
    static void useSampleKey() { ImClient::instance()->registerApp(kLoginSampleKey, "ENTERPRISE"); }

    // Each call builds a new screen and a new stack and replaces both members, so pointers taken
    // from an earlier login screen no longer describe the one shown.
    void openLogin() {
        login = std::make_shared<KOVALoginViewController>();
        stack = showInNavigation(login);
    }
    // Returns once the service has answered, so the caller can check the outcome directly, whether
    // the sign-in was accepted or refused.
    void signInWith(const std::string& account, const std::string& password) {
        driver.typeInto(login->usernameTextField(), account);
        driver.typeInto(login->passwordTextField(), password);
        driver.tap(login->doneButton());
        testing::waitForIdle();
    }
    // Needs the sample key, since the register button is hidden without it. Callers check the
    // result for null before they use the screen.
    std::shared_ptr<KOVARegisterViewController> openRegister() {
        driver.tap(login->registerButton());
        return topScreen<KOVARegisterViewController>(stack);
    }
    // The tap gives the field the focus, and clearing and typing then act on the focused field.
    // Clearing first lets the tests with a table of cases fill the same screen again and again
    // without the old text staying in front.
    void fillRegister(const KOVARegisterViewController& screen, const std::string& account,
                      const std::string& nickname, const std::string& password) {
        for (const auto& [field, text] :
             {std::pair{screen.accountTextfield(), account}, std::pair{screen.nicknameTextfield(), nickname},
              std::pair{screen.passwordTextfield(), password}}) {
            driver.tap(field);
            driver.clearText();
            driver.type(text);
        }
    }

    std::shared_ptr<KOVALoginViewController> login;
    std::shared_ptr<BaseNavigationController> stack;
};

TEST_F(KOVALoginViewControllerTest, ASignInTrimsTheAccountStoresTheDataStartsTheServicesAndShowsTheTabs) {
    // Starts the app's own log before the sign-in, so that what the sign-in writes there can be
    // searched for the token below.
    KOVALogManager::sharedManager()->start();
    openLogin();
    // The starting point for the later check: with no database here, the one found after the
    // sign-in must come from the sign-in itself.
    ASSERT_EQ(KOVACustomNotificationDB::sharedInstance(), nullptr);

    // The account is wrapped in a space, a tab and a full-width space, so trimming has to cover
    // more than the ASCII blanks. The password field carries the token itself.
    signInWith(" \tcarol　 ", tokenOf("carol"));

    EXPECT_EQ(device->loginService()->currentAccount(), "carol");
    const auto stored = KOVALoginManager::sharedManager()->currentLoginData();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->account, "carol");
    EXPECT_EQ(stored->token, tokenOf("carol"));
    // The per-account services are those of the new account.
    EXPECT_NE(KOVACustomNotificationDB::sharedInstance(), nullptr);
    const auto tabs = KOVAMainTabController::instance();
    ASSERT_NE(tabs, nullptr);
    // The tabs replace the navigation stack as the window's root and are not pushed on it, so
    // there is no way back to the login screen by popping.
    EXPECT_EQ(window()->rootViewController(), tabs);
    EXPECT_TRUE(driver.exists("会话"));
    // The token reaches no log.
    for (const auto& path : {ImClient::instance()->currentLogFilePath(),
                             KOVALogManager::sharedManager()->currentLogFilePath()}) {
        SCOPED_TRACE(path);
        std::ifstream file(path);
        const std::string written{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_EQ(written.find(tokenOf("carol")), std::string::npos);
    }
}

TEST_F(KOVALoginViewControllerTest, ARefusedSignInToastsItsCodeAndKeepsTheFields) {
    openLogin();

    // The account is right and the token is wrong, which the service answers with 401. The text
    // stays in both fields for another try, and neither login data nor a current account may be
    // left behind.
    signInWith("carol", "wrong");

    EXPECT_TRUE(driver.exists("登录失败 code: 401"));
    EXPECT_EQ(login->usernameTextField()->text(), "carol");
    EXPECT_EQ(login->passwordTextField()->text(), "wrong");
    EXPECT_EQ(window()->rootViewController(), stack);
    EXPECT_FALSE(KOVALoginManager::sharedManager()->currentLoginData());
    EXPECT_EQ(device->loginService()->currentAccount(), "");
}

TEST_F(KOVALoginViewControllerTest, TheDoneButtonIsEnabledOnlyWhileBothFieldsHoldText) {
    openLogin();
    EXPECT_FALSE(login->doneButton()->isEnabled());
    driver.typeInto(login->usernameTextField(), "carol");
    EXPECT_FALSE(login->doneButton()->isEnabled());
    driver.typeInto(login->passwordTextField(), "x");
    EXPECT_TRUE(login->doneButton()->isEnabled());
    // The clearing acts on the password field, which was typed into last and still has the focus.
    // The account remains, so the button must go back to disabled on a single empty field.
    driver.clearText();
    EXPECT_FALSE(login->doneButton()->isEnabled());
    EXPECT_TRUE(login->passwordTextField()->isSecureTextEntry());
}

TEST_F(KOVALoginViewControllerTest, TheRegisterButtonShowsOnlyOnASampleKey) {
    // The first screen runs on the fixture's own key, the second on the sample key. The login
    // screen is opened anew because the button's state is checked as the screen comes up.
    openLogin();
    EXPECT_TRUE(login->registerButton()->isHidden());

    useSampleKey();
    openLogin();
    EXPECT_FALSE(login->registerButton()->isHidden());
}

// The return key runs the done action even with empty fields; the service or the length check
// refuses it.
TEST_F(KOVALoginViewControllerTest, TheReturnKeyRunsTheDoneActionWhateverTheFieldsHold) {
    useSampleKey();
    openLogin();
    // The line break stands for the return key and leaves the account empty. The done button is
    // disabled at this point, yet the sign-in goes out and the service answers 404 for an account
    // it does not know.
    driver.typeInto(login->usernameTextField(), "\n");
    testing::waitForIdle();
    EXPECT_TRUE(driver.exists("登录失败 code: 404"));
    driver.advanceClock(3);

    const auto screen = openRegister();
    ASSERT_NE(screen, nullptr);
    // On this screen the empty account fails the length check first, so nothing reaches the
    // server, as the empty request list confirms.
    driver.typeInto(screen->nicknameTextfield(), "\n");
    EXPECT_TRUE(driver.exists("账号长度有误"));
    EXPECT_TRUE(server.requestsTo(kLoginRegisterPath).empty());
}

TEST_F(KOVALoginViewControllerTest, TheLengthsAreCheckedAsTypedAccountFirstAndNothingIsSent) {
    useSampleKey();
    // The server is ready to accept a registration, so an empty request list at the end means that
    // the screen held the requests back.
    server.on("Post", kLoginRegisterPath, testing::Reply::json({{"res", 200}}));
    openLogin();
    const auto screen = openRegister();
    ASSERT_NE(screen, nullptr);
    const std::string twentyOne(21, 'a');
    // Passwords of 5 and 21 characters are refused, as are a nickname of 11 and an account of 21.
    // The fourth row breaks all three limits and must report the account. In the last row 19
    // letters and 2 spaces make 21; trimmed to 19 it would pass.
    const struct {
        std::string account;
        std::string nickname;
        std::string password;
        std::string message;
    } cases[] = {
        {"dave", "戴夫", "12345", "密码长度有误"},
        {"dave", "戴夫", twentyOne, "密码长度有误"},
        {"dave", "一二三四五六七八九十壹", "123456", "昵称长度有误"},
        {twentyOne, "一二三四五六七八九十壹", "12345", "账号长度有误"},
        // Spaces count: the account is checked as typed.
        {std::string(19, 'a') + "  ", "戴夫", "123456", "账号长度有误"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.message + " " + row.account);
        fillRegister(*screen, row.account, row.nickname, row.password);
        driver.tap(screen->doneButton());
        testing::waitForIdle();
        EXPECT_TRUE(driver.exists(row.message));
        // One refusal must show one message. This also depends on the clock being moved on after
        // each row, so that the toast of the row before is no longer on the screen.
        for (const char* other : {"账号长度有误", "密码长度有误", "昵称长度有误"}) {
            if (row.message != other) {
                EXPECT_FALSE(driver.exists(other)) << other;
            }
        }
        driver.advanceClock(3);
    }
    EXPECT_TRUE(server.requestsTo(kLoginRegisterPath).empty());

    // At the limits it goes out.
    fillRegister(*screen, std::string(20, 'a'), "一二三四五六七八九十", std::string(20, '1'));
    driver.tap(screen->doneButton());
    testing::waitForIdle();
    EXPECT_EQ(server.requestsTo(kLoginRegisterPath).size(), 1u);
}

TEST_F(KOVALoginViewControllerTest, ARegistrationFillsTheLoginFieldsWithThePasswordAsTyped) {
    useSampleKey();
    server.on("Post", kLoginRegisterPath, testing::Reply::json({{"res", 200}, {"errmsg", ""}}));
    openLogin();
    const auto screen = openRegister();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->passwordTextfield()->isSecureTextEntry());
    EXPECT_FALSE(screen->doneButton()->isEnabled());

    // The spaces and the ampersand test the form encoding: an unescaped "&" would end the
    // nickname's value in the request body. The spaces around the account show that registration
    // does not trim it.
    fillRegister(*screen, " dave ", "戴 夫&", "secret1");
    EXPECT_TRUE(screen->doneButton()->isEnabled());
    driver.tap(screen->doneButton());
    testing::waitForIdle();

    // The account goes with its spaces; the password as its token.
    const auto sent = server.lastRequest(kLoginRegisterPath);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->formValue("username"), " dave ");
    EXPECT_EQ(sent->formValue("password"), NSStringKOVA::MD5String("secret1"));
    EXPECT_EQ(sent->formValue("nickname"), "戴 夫&");
    EXPECT_TRUE(driver.exists("注册成功"));
    EXPECT_EQ(stack->topViewController(), login);
    // The login fields get what was typed, not what was sent: the password is \"secret1\" and not
    // its MD5 text. The done button must be enabled although the fields were filled by code and
    // not by typing.
    EXPECT_EQ(login->usernameTextField()->text(), " dave ");
    EXPECT_EQ(login->passwordTextField()->text(), "secret1");
    EXPECT_TRUE(login->doneButton()->isEnabled());

    // The new account signs in trimmed, with the same token.
    ImLocalService::shared()->registerAccount("dave", NSStringKOVA::MD5String("secret1"));
    driver.tap(login->doneButton());
    testing::waitForIdle();
    EXPECT_EQ(device->loginService()->currentAccount(), "dave");
    EXPECT_NE(KOVAMainTabController::instance(), nullptr);
}

TEST_F(KOVALoginViewControllerTest, AFailedRegistrationToastsAndLeavesTheLoginFields) {
    useSampleKey();
    // The first body would count as a success but for its 404 status, and the second wraps a good
    // object in an array; both give the general error text. With res 500 the server's errmsg
    // follows the colon, and without one the toast ends before the colon.
    const struct {
        std::string name;
        testing::Reply reply;
        std::string toast;
    } cases[] = {
        {"404", testing::Reply::withStatus(404, R"({"res":200})"), "注册失败: unknown error"},
        {"not an object", testing::Reply::json(Value::array({{{"res", 200}}})), "注册失败: unknown error"},
        {"res 500", testing::Reply::json({{"res", 500}, {"errmsg", "账号已存在"}}), "注册失败: 账号已存在"},
        {"res 500 without a message", testing::Reply::json({{"res", 500}}), "注册失败"},
    };
    openLogin();
    const auto screen = openRegister();
    ASSERT_NE(screen, nullptr);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Sets the reply for this row before the form is sent. The same registration screen serves
        // each row, since a failure leaves it on top of the stack.
        server.on("Post", kLoginRegisterPath, row.reply);
        fillRegister(*screen, "dave", "戴夫", "secret1");
        driver.tap(screen->doneButton());
        testing::waitForIdle();

        EXPECT_TRUE(driver.exists(row.toast));
        EXPECT_FALSE(driver.exists("注册成功"));
        EXPECT_EQ(stack->topViewController(), screen);
        EXPECT_EQ(login->usernameTextField()->text(), "");
        EXPECT_EQ(login->passwordTextField()->text(), "");
        driver.advanceClock(3);
    }
}

// Light content over the blue background on every appearance; the registration screen above
// keeps it.
TEST_F(KOVALoginViewControllerTest, TheLoginScreenSetsALightStatusBarEachTimeItShows) {
    using Style = ui::Application::StatusBarStyle;
    auto& application = ui::Application::sharedApplication();
    useSampleKey();
    ASSERT_EQ(application.statusBarStyle(), Style::Default);
    openLogin();
    EXPECT_EQ(application.statusBarStyle(), Style::LightContent);

    ASSERT_NE(openRegister(), nullptr);
    EXPECT_EQ(application.statusBarStyle(), Style::LightContent);
    // Put back to the default while the registration screen is on top. The light style found after
    // the pop can then only have been set by the login screen showing again, not left over from
    // its first appearance.
    application.setStatusBarStyle(Style::Default);
    stack->popViewControllerAnimated(false);
    driver.settle();
    EXPECT_EQ(application.statusBarStyle(), Style::LightContent);
}

TEST_F(KOVALoginViewControllerTest, EveryFieldOfBothScreensClearsWithTheLoginClearPicture) {
    // The shown text is passed separately because a password field draws bullets: \"ab\" appears
    // as two of them. The ASSERT inside returns from this lambda alone, so the remaining fields
    // are still checked after one fails.
    const auto showsClearPicture = [this](const std::shared_ptr<ui::TextField>& field,
                                          const std::string& shown) {
        SCOPED_TRACE(field->placeholder());
        driver.typeInto(field, "ab");
        EXPECT_THAT(driver.snapshot(),
                    ::testing::HasSubstr("\"" + shown + "\" [editing] [clear=login_icon_clear]"));
        ASSERT_NE(field->clearButtonImage(), nullptr);
        // The snapshot proves just the picture's name. This makes sure that an image with content
        // stands behind it.
        EXPECT_FALSE(field->clearButtonImage()->isEmpty()) << "the picture is among the resources";
    };
    useSampleKey();
    openLogin();
    showsClearPicture(login->usernameTextField(), "ab");
    showsClearPicture(login->passwordTextField(), "••");

    const auto screen = openRegister();
    ASSERT_NE(screen, nullptr);
    showsClearPicture(screen->accountTextfield(), "ab");
    showsClearPicture(screen->nicknameTextfield(), "ab");
    showsClearPicture(screen->passwordTextfield(), "••");
}

TEST_F(KOVALoginViewControllerTest, BothScreensStayUprightWhenTheDeviceTurns) {
    useSampleKey();
    openLogin();
    // The driver's false means that the interface did not turn with the device. The second turn
    // goes the other way with the registration screen on top, so both landscape sides and both
    // screens are covered.
    EXPECT_FALSE(driver.rotateDevice(ui::InterfaceOrientationLandscapeLeft));
    ASSERT_NE(openRegister(), nullptr);
    EXPECT_FALSE(driver.rotateDevice(ui::InterfaceOrientationLandscapeRight));
    EXPECT_EQ(ui::Application::sharedApplication().statusBarOrientation(), ui::InterfaceOrientationPortrait);
}

TEST_F(KOVALoginViewControllerTest, TheLoginFieldsRiseAboveTheKeyboardAndTheLogoGivesWayToTheTitle) {
    openLogin();
    driver.tap(login->usernameTextField());

    const auto container = login->passwordTextField()->superview();
    // The y axis points down, so the container's lower edge ends 10 points above the keyboard.
    // With the logo faded out, the title in the navigation bar tells which screen this is.
    EXPECT_DOUBLE_EQ(container->frame().maxY(), ui::Keyboard::frame().minY() - 10);
    EXPECT_EQ(login->logo()->alpha(), 0);
    EXPECT_EQ(login->navigationItem()->title(), "登录");
}

TEST_F(KOVALoginViewControllerTest, TheRegistrationFieldsAndTheirButtonRiseAboveTheKeyboard) {
    useSampleKey();
    openLogin();
    const auto screen = openRegister();
    ASSERT_NE(screen, nullptr);
    driver.tap(screen->accountTextfield());

    // Read after the tap, when the keyboard is up, and used as the common reference for the button
    // and for the container with the fields.
    const double keyboardTop = ui::Keyboard::frame().minY();
    EXPECT_DOUBLE_EQ(screen->existedButton()->frame().maxY(), keyboardTop + 5);
    EXPECT_LT(screen->containView()->frame().maxY(), keyboardTop);
    EXPECT_EQ(screen->navigationItem()->title(), "注册");
}

TEST_F(KOVALoginViewControllerTest, ALongPressOnDoneOffersTheTwoLogViewers) {
    KOVALogManager::sharedManager()->start();
    openLogin();
    // Both fields are filled because the done button is disabled while one of them is empty, and
    // the long press is made on that button.
    driver.typeInto(login->usernameTextField(), "carol");
    driver.typeInto(login->passwordTextField(), "x");
    const struct {
        std::string button;
        std::string title;  // empty: nothing is presented
    } cases[] = {{"查看SDK日志", "SDK Log"}, {"查看Demo日志", "Demo Log"}, {"取消", ""}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.button);
        driver.longPress(login->doneButton());
        EXPECT_EQ(alertButtons(), (std::vector<std::string>{"查看SDK日志", "查看Demo日志", "取消"}));
        driver.pressAlertButton(row.button);
        if (row.title.empty()) {
            // The cancel row comes last, so this also shows that neither of the two viewers opened
            // before is still presented.
            EXPECT_EQ(login->presentedViewController(), nullptr);
            continue;
        }
        EXPECT_EQ(presentedScreen(login)->title(), row.title);
        // Closes the viewer, so that the next pass can reach the done button of the login screen
        // beneath it again.
        driver.tap("退出");
    }
}

}  // namespace
}  // namespace parlivo
