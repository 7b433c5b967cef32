// Signing in on the login overlay: validation, refusals, the remembered credentials (the
// password only in the keychain, only while remembered), the messaging sign-in, closing.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/UtilLoginMethod.h"
#include "account/views/LoginView.h"
#include "app/TabBarMainController.h"
#include "foundation/text/UtilMethod.h"
#include "messaging/managers/KOVALoginManager.h"
#include "platform/core/Sandbox.h"
#include "platform/core/UserDefaults.h"
#include "tests/account/AccountScreenTest.h"

namespace parlivo {
namespace {

using testing::Reply;

class LoginControllerTest : public testing::AccountScreenTest {
  protected:
    // Needs an open login overlay. It waits for the reply to be handled, so callers can check the
    // outcome straight away.
    void signIn(const std::string& name, const std::string& password) {
        const auto form = loginScreen()->loginMainView();
        fill(form->txtF_Name(), name);
        fill(form->txtF_Pass(), password);
        driver.tap("登  录");
        testing::waitForIdle();
    }
    // The default token is the one the messaging sign-in accepts in these tests. Any other value
    // passed here lets the app sign-in succeed and the messaging sign-in fail.
    void acceptSignIn(const std::string& imPassword = "im-token") {
        server.on("GET", apiPath("user/login.do"),
                  Reply::envelope(true, loginData(kUserId, "lilei", "im1001", imPassword)));
    }
    int loginRequests() const { return static_cast<int>(requestsTo("user/login.do")); }

    // Reads the raw bytes. A file that cannot be opened gives an empty string, in which no search
    // finds anything, so a check that a text is absent needs another text beside it that must be
    // found.
    static std::string fileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(LoginControllerTest, ValidationAndRefusalsShowOneAlertAndKeepTheScreenOpen) {
    struct Case {
        std::string name, password;
        Reply reply;
        std::string alert;
        int requests;
    };
    // The first two cases have a successful reply ready, so only the form's own check can stop
    // them, and they must send no request. The name is checked before the password: with both
    // empty, only the name is reported.
    const std::vector<Case> cases{
        {"", "", Reply::envelope(true, Value()), "用户名为空", 0},
        {"lilei", "", Reply::envelope(true, Value()), "密码为空", 0},
        {"lilei", "pw", Reply::withStatus(500), "服务器未知错误，登录失败", 1},
        {"lilei", "wrong", Reply::envelope(false, "用户名或密码错误"), "用户名或密码错误", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert);
        // The server's count runs on through all cases, so each case compares it with its own
        // start.
        const int before = loginRequests();
        server.on("GET", apiPath("user/login.do"), c.reply);
        openLogin();
        signIn(c.name, c.password);

        EXPECT_EQ(alertTitle(), c.alert);
        EXPECT_EQ(alertMessage(), "");
        EXPECT_EQ(alertButtons(), std::vector<std::string>{"确定"});
        driver.pressAlertButton("确定");
        // A second alert waiting behind the first would show its buttons now.
        EXPECT_TRUE(alertButtons().empty());  // one alert only
        EXPECT_EQ(loginRequests() - before, c.requests);
        EXPECT_FALSE(UtilLoginMethod::userIsLogined());
        EXPECT_EQ(loginOverlaysShown(), 1);
        // Closes the overlay, so that the next case again opens the only one.
        driver.tapId("back");
        EXPECT_EQ(loginOverlaysShown(), 0);
    }
}

TEST_F(LoginControllerTest, ASignInRemembersSignsInToMessagingResetsTheTabsAndCloses) {
    acceptSignIn();
    const auto tabBar = TabBarMainController::sharedMainTabBar();
    // Leaves the first tab, because a reset to index 0 could not be seen from there.
    tabBar->setSelectedIndex(3);
    // Kept for comparison: after the sign-in the first tab must hold another controller, which
    // shows that the tabs were rebuilt and not merely switched.
    const auto firstTabBefore = tabBar->viewControllers().front();
    openLogin();
    // The button is a toggle and is off here at the start, so one tap turns remembering on, as the
    // stored flag confirms below.
    driver.tap("记住密码");
    signIn("lilei", " pw 1 ");

    EXPECT_TRUE(UtilLoginMethod::userIsLogined());
    const auto& defaults = UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults.stringForKey("loginName"), "lilei");
    EXPECT_TRUE(defaults.boolForKey("STATEOFREMEMBERPASSWORD"));
    EXPECT_EQ(UtilMethod::load("loginpassword"), Value(" pw 1 "));  // as typed, in the keychain
    EXPECT_FALSE(defaults.hasKey("loginpassword"));
    const auto loginData = KOVALoginManager::sharedManager()->currentLoginData();
    ASSERT_TRUE(loginData);
    EXPECT_EQ(loginData->account, "im1001");
    EXPECT_EQ(loginData->token, "im-token");
    EXPECT_EQ(tabBar->selectedIndex(), 0);
    EXPECT_NE(tabBar->viewControllers().front(), firstTabBefore);
    EXPECT_EQ(loginOverlaysShown(), 0);
}

TEST_F(LoginControllerTest, AMessagingRefusalLeavesTheAppSignedInWithTheScreenOpen) {
    // The app's own sign-in comes first and is not undone when messaging refuses the token. The
    // user ends up signed in without messaging login data, and the overlay stays open until it is
    // closed by hand.
    acceptSignIn("not-the-token");
    openLogin();
    signIn("lilei", "pw");

    EXPECT_THAT(driver.snapshot(), testing::ShowsText("登录失败"));
    EXPECT_TRUE(UtilLoginMethod::userIsLogined());
    EXPECT_FALSE(KOVALoginManager::sharedManager()->currentLoginData());
    EXPECT_EQ(loginOverlaysShown(), 1);
    // Brackets the life of the tip: still shown after 1.9 s, gone after 2.1 s.
    driver.advanceClock(1.9);
    EXPECT_THAT(driver.snapshot(), testing::ShowsText("登录失败"));
    driver.advanceClock(0.2);
    EXPECT_THAT(driver.snapshot(), ::testing::Not(testing::ShowsText("登录失败")));

    driver.tapId("back");
    EXPECT_EQ(loginOverlaysShown(), 0);
    EXPECT_TRUE(UtilLoginMethod::userIsLogined());
}

TEST_F(LoginControllerTest, AfterSignOutTheFormShowsTheNameTrimmedAndThePasswordOnlyIfRemembered) {
    acceptSignIn();
    // The order matters: the second round starts with the password of the first still remembered,
    // so it also shows that signing in without remembering removes the stored one.
    for (const bool remember : {true, false}) {
        SCOPED_TRACE(remember);
        openLogin();
        // A tap toggles, so it is made only when the state differs. In the second round the button
        // is still on from the first, and the tap turns it off.
        if (remember != loginScreen()->loginMainView()->btn_rememberUser()->isSelected()) {
            driver.tap("记住密码");
        }
        signIn("  lilei \n", "secret");
        UtilLoginMethod::clearLoginInfo();

        // Opened anew after the sign-out, so the fields show what was stored and not what was
        // typed: "  lilei \n" comes back as "lilei".
        const auto form = openLogin()->loginMainView();
        EXPECT_EQ(form->txtF_Name()->text(), "lilei");
        EXPECT_EQ(form->txtF_Pass()->text(), remember ? "secret" : "");
        EXPECT_EQ(form->btn_rememberUser()->isSelected(), remember);
        EXPECT_EQ(UtilMethod::load("loginpassword").has_value(), remember);
        driver.tapId("back");
    }
}

TEST_F(LoginControllerTest, NoPasswordOrTokenIsLeftInTheDatabaseOrTheUserDefaults) {
    acceptSignIn();
    // Both settings are tried, as a remembered password has to be stored somewhere and must still
    // stay out of these files.
    for (const bool remember : {true, false}) {
        openLogin();
        if (remember != loginScreen()->loginMainView()->btn_rememberUser()->isSelected()) {
            driver.tap("记住密码");
        }
        signIn("lilei", "pw-in-plain-sight");
        ASSERT_TRUE(UtilLoginMethod::userIsLogined());
        UtilLoginMethod::clearLoginInfo();
    }
    std::string stored = fileText(UserDefaults::standardUserDefaults().filePath());
    for (const auto& entry : std::filesystem::directory_iterator(Sandbox::current().cachesPath())) {
        // The prefix also takes in the files SQLite keeps beside the database, such as the
        // write-ahead log, where recent writes may still be.
        if (entry.path().filename().string().starts_with("Parlivo.db")) {
            stored += fileText(entry.path().string());
        }
    }
    EXPECT_EQ(stored.find("pw-in-plain-sight"), std::string::npos);
    EXPECT_EQ(stored.find("api-token"), std::string::npos) << "nor the token, after the sign-out";
    EXPECT_NE(stored.find("lilei"), std::string::npos);  // the row stays
}

TEST_F(LoginControllerTest, ComingBackFromTheSendCodeScreenRefreshesTheForm) {
    // Only a name is stored and no password, so the refreshed form must show "lilei" and an empty
    // password field in place of the typed texts.
    UserDefaults::standardUserDefaults().setString("loginName", "lilei");
    // The same form object is read again after the return, so it has to be refreshed in place.
    const auto form = openLogin()->loginMainView();
    fill(form->txtF_Name(), "typed");
    fill(form->txtF_Pass(), "typed-pw");
    driver.tap("新用户注册");
    EXPECT_TRUE(driver.exists("手机验证"));
    driver.tapId("back");

    EXPECT_EQ(form->txtF_Name()->text(), "lilei");
    EXPECT_EQ(form->txtF_Pass()->text(), "");
}

TEST_F(LoginControllerTest, TwoStackedLoginOverlaysBothClose) {
    openLogin();
    openLogin();
    ASSERT_EQ(loginOverlaysShown(), 2);
    // Back closes the top overlay only, so two of them need two taps.
    driver.tapId("back");
    EXPECT_EQ(loginOverlaysShown(), 1);
    driver.tapId("back");
    EXPECT_EQ(loginOverlaysShown(), 0);
}

TEST_F(LoginControllerTest, AReplyAfterTheScreenWasClosedIsStillHandledInFull) {
    // Holds the reply back until open() is called, which lets the screen be closed while the
    // request is still under way.
    testing::ReplyGate gate;
    server.on("GET", apiPath("user/login.do"),
              gate.hold(Reply::envelope(true, loginData(kUserId, "lilei", "im1001", "im-token"))));
    openLogin();
    const auto form = loginScreen()->loginMainView();
    fill(form->txtF_Name(), "lilei");
    fill(form->txtF_Pass(), "pw");
    driver.tap("登  录");
    driver.tapId("back");
    // Drops the app delegate's reference to the login screen as well, so handling the reply cannot
    // rely on finding the screen there.
    appDelegate()->setNaviLogin(nullptr);

    // Has to come before the wait, because the reply is delivered only once the gate is open.
    gate.open();
    testing::waitForIdle();
    EXPECT_TRUE(UtilLoginMethod::userIsLogined());
    EXPECT_TRUE(KOVALoginManager::sharedManager()->currentLoginData());
}

TEST_F(LoginControllerTest, TheOlderFormHasNoRememberButtonAndShowsTheRememberedPassword) {
    // Name and password are stored before the form is built, so that it can fill itself from them.
    // The remember flag is left unset on purpose for the check below.
    UserDefaults::standardUserDefaults().setString("loginName", "lilei");
    UtilMethod::save_data("loginpassword", "kept");
    auto form = ui::make<LoginView>(ui::Rect{0, 0, 320, 504});
    auto screen = std::make_shared<ui::ViewController>();
    screen->view()->addSubview(form);
    show(screen);

    EXPECT_EQ(form->txtName()->text(), "lilei");
    EXPECT_EQ(form->txtPass()->text(), "kept");  // whatever the stored remember flag
    EXPECT_FALSE(driver.exists("记住密码"));
    EXPECT_TRUE(driver.exists("忘记密码？"));
}

}  // namespace
}  // namespace parlivo
