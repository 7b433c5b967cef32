#include <fstream>
#include <memory>
#include <string>

#include "account/UtilLoginMethod.h"
#include "app/TabBarMainController.h"
#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"
#include "platform/im/ImClient.h"
#include "platform/ui/AlertPresentation.h"
#include "platform/widgets/Toast.h"
#include "tests/app/AppDelegateTestSupport.h"
#include "tests/support/FullDisk.h"
#include "tests/support/WaitForIdle.h"
#include "tests/support/screens/Alerts.h"

namespace parlivo::testing {
namespace {

class AppDelegateSessionTest : public AppLaunchTest {
  protected:
    std::shared_ptr<AppDelegate> launchSignedIn() {
        storePreviousRun();
        server.on("GET", apiPath("user/login.do"),
                  Reply::envelope(true, {{"userId", 1001}, {"loginName", "lilei"}, {"token", "t"}}));
        auto delegate = launch();
        EXPECT_TRUE(eventually(
            [] { return ConfigGlobal::loginUser() && ConfigGlobal::loginUser()->token() == "t"; }));
        EXPECT_TRUE(eventually([] { return ImClient::instance()->loginService()->isLogined(); }));
        return delegate;
    }

    // The run ends: the application, the messaging service and client go; the sandbox stays.
    static void endTheRun() {
        SingleInstance<ui::Application>::reset();
        SingleInstance<ImClient>::reset();
        SingleInstance<ImLocalService>::reset();
        SingleInstance<KOVALoginManager>::reset();
    }

    // The earlier run, its messaging login stored, ends.
    static void endTheEarlierRun() {
        storePreviousRun();
        endTheRun();
    }

    // The launch left the user signed in, to messaging as the earlier run's account, and never
    // signed out.
    static void expectStillSignedIn(const NotificationSpy& signedOut) {
        EXPECT_EQ(ImClient::instance()->loginService()->currentAccount(), "im1001");
        EXPECT_TRUE(KOVALoginManager::sharedManager()->currentLoginData());
        EXPECT_TRUE(UtilLoginMethod::userIsLogined());
        EXPECT_EQ(signedOut.count(), 0);
    }

    static bool loginScreenOnTop(const AppDelegate& delegate) {
        return delegate.naviLogin() && delegate.naviLogin()->view()->superview() == delegate.window() &&
               delegate.window()->subviews().back() == delegate.naviLogin()->view();
    }
};

TEST_F(AppDelegateSessionTest, TheClassAndMessagingTabsAskASignedOutUserToSignIn) {
    UserDefaults::standardUserDefaults().setBool(WelcomeController::kEverLaunchedKey, true);
    const auto delegate = launch();
    auto tabs = delegate->mainTabBarCtr();
    ASSERT_EQ(tabs->viewControllers().size(), 4u);
    for (const int tab : {1, 2}) {
        EXPECT_FALSE(
            delegate->tabBarController_shouldSelectViewController(*tabs, *tabs->viewControllers()[tab]));
        EXPECT_TRUE(loginScreenOnTop(*delegate)) << tab;
    }
    for (const int tab : {0, 3}) {
        EXPECT_TRUE(
            delegate->tabBarController_shouldSelectViewController(*tabs, *tabs->viewControllers()[tab]));
    }
    storePreviousRun(false);
    signInLocally(1001);
    EXPECT_TRUE(delegate->tabBarController_shouldSelectViewController(*tabs, *tabs->viewControllers()[1]));
}

TEST_F(AppDelegateSessionTest, AKickOutSignsOutOfBothClosesPresentedScreensAndShowsTheLogin) {
    const auto delegate = launchSignedIn();
    auto tabs = delegate->mainTabBarCtr();
    tabs->setSelectedIndex(1);
    auto presented = std::make_shared<ui::ViewController>();
    tabs->navClass()->presentViewController_animated_completion(
        ui::NavigationController::withRootViewController(presented), false);
    waitForIdle();
    const NotificationSpy signedOut("userHasLoginOutAction");

    // The same account signs in on another phone.
    auto phone = ImClient::create(kImClientTypeOtherMobile);
    phone->loginService()->login("im1001", "im-token", nullptr);
    ASSERT_TRUE(eventually([] { return alertsShown() > 0; }));

    EXPECT_EQ(alertTitle(), "下线通知");
    EXPECT_EQ(alertMessage(), "你的帐号被移动端踢出下线，请注意帐号信息安全");
    EXPECT_FALSE(UtilLoginMethod::userIsLogined());
    EXPECT_FALSE(KOVALoginManager::sharedManager()->currentLoginData());
    EXPECT_EQ(signedOut.count(), 1);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_FALSE(tabs->navClass()->presentedViewController());
    EXPECT_TRUE(loginScreenOnTop(*delegate));
}

TEST_F(AppDelegateSessionTest, TheKickMessageNamesTheKickingClient) {
    const auto delegate = launchSignedIn();
    struct Case {
        int reason;
        int clientType;
        std::string message;
    };
    const std::vector<Case> cases{
        {1, 4, "你的帐号被电脑端踢出下线，请注意帐号信息安全"},
        {3, 8, "你的帐号被踢出下线，请注意帐号信息安全"},
        {2, 4, "你被服务器踢下线"},
        {0, 4, "你被踢下线"},
    };
    for (const auto& test : cases) {
        delegate->onKick(test.reason, test.clientType);
        ASSERT_TRUE(eventually([] { return alertsShown() > 0; }));
        EXPECT_EQ(alertMessage(), test.message);
        ui::visibleAlerts().back()->pressButtonAtIndex(0);
        waitForIdle();
    }
}

TEST_F(AppDelegateSessionTest, OnlyARefusedAutomaticMessagingSignInSignsTheUserOut) {
    // Offline at launch: the automatic sign-in waits, and nobody is signed out.
    ImLocalService::shared()->setOnline(false);
    storePreviousRun();
    server.on("GET", apiPath("user/login.do"), Reply::envelope(true, {{"userId", 1001}, {"token", "t"}}));
    launch();
    ASSERT_TRUE(eventually([] { return UtilLoginMethod::userIsLogined(); }));
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(UtilLoginMethod::userIsLogined());
    EXPECT_TRUE(KOVALoginManager::sharedManager()->currentLoginData());

    // The account is gone when the service answers: a definite refusal.
    ImLocalService::shared()->removeAccount("im1001");
    ImLocalService::shared()->setOnline(true);
    ASSERT_TRUE(eventually([] { return !UtilLoginMethod::userIsLogined(); }));
    EXPECT_FALSE(KOVALoginManager::sharedManager()->currentLoginData());
}

TEST_F(AppDelegateSessionTest, AStoredMessagingLoginOfAnEarlierRunSignsInAgain) {
    endTheEarlierRun();
    server.on("GET", apiPath("user/login.do"), Reply::envelope(true, {{"userId", 1001}, {"token", "t"}}));
    const NotificationSpy signedOut("userHasLoginOutAction");
    launch();
    ASSERT_TRUE(eventually([] { return ImClient::instance()->loginService()->isLogined(); }));
    ASSERT_TRUE(waitForIdle());
    expectStillSignedIn(signedOut);
}

// The refusals of the automatic messaging sign-in.
struct AutoLoginRefusals : ImLoginObserver {
    int count = 0;
    void onAutoLoginFailed(const ImError&) override { ++count; }
};

// The messaging service's file of the earlier run is found damaged and set aside: the fresh one
// knows the account again only once the server's sign-in has registered it (as the local server
// does), after the automatic messaging sign-in was refused. The user is told once, stays signed
// in, and messaging signs in again once the server has answered.
TEST_F(AppDelegateSessionTest, MessagingDataSetAsideAtLaunchIsToldAndKeepsTheUserSignedIn) {
    endTheEarlierRun();
    const std::string file = Sandbox::current().libraryPath() + "/ImService/service.sqlite";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(4096, '?');
    ReplyGate gate;
    server.on("GET", apiPath("user/login.do"),
              [held = gate.hold(Reply::envelope(true, {{"userId", 1001}, {"token", "t"}}))](
                  const ReceivedRequest& request) {
                  auto reply = held(request);
                  ImLocalService::shared()->registerAccount("im1001", "im-token");
                  return reply;
              });
    const auto refusals = std::make_shared<AutoLoginRefusals>();
    ImClient::instance()->loginService()->addObserver(refusals);
    const NotificationSpy signedOut("userHasLoginOutAction");

    launchWithoutWaiting();
    ASSERT_TRUE(eventually([&] { return refusals->count == 1; }));
    gate.open();
    ASSERT_TRUE(eventually([] { return ImClient::instance()->loginService()->isLogined(); }));
    ASSERT_TRUE(waitForIdle());
    expectStillSignedIn(signedOut);
    const auto toasts = Toast::everShown();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].text, "消息数据已损坏，已另存并重新建立");
    EXPECT_EQ(toasts[0].view.lock(), ui::Application::sharedApplication().keyWindow());
}

// A start on a full disk: the messaging stores cannot be opened and keep their data in memory, so
// the service refuses the stored messaging login. The start signs nothing out: the login stays as
// it was, to the byte, and the next start, with room again, signs in with it.
TEST_F(AppDelegateSessionTest, AStartOnAFullDiskKeepsTheStoredMessagingLogin) {
    endTheEarlierRun();
    const std::string loginFile = KOVALoginManager::sharedManager()->filepath();
    const auto stored = fileio::readFile(loginFile);
    ASSERT_TRUE(stored && !stored->empty());
    server.on("GET", apiPath("user/login.do"), Reply::envelope(true, {{"userId", 1001}, {"token", "t"}}));
    const auto refusals = std::make_shared<AutoLoginRefusals>();
    ImClient::instance()->loginService()->addObserver(refusals);
    const NotificationSpy signedOut("userHasLoginOutAction");
    {
        const FullDisk full;
        launch();
        ASSERT_TRUE(eventually([&] { return refusals->count == 1; }));
        ASSERT_TRUE(waitForIdle());
    }
    EXPECT_EQ(signedOut.count(), 0);
    EXPECT_TRUE(UtilLoginMethod::userIsLogined());
    EXPECT_EQ(fileio::readFile(loginFile), stored);

    endTheRun();
    launch();
    ASSERT_TRUE(eventually([] { return ImClient::instance()->loginService()->isLogined(); }));
    ASSERT_TRUE(waitForIdle());
    expectStillSignedIn(signedOut);
    EXPECT_EQ(fileio::readFile(loginFile), stored);
}

TEST_F(AppDelegateSessionTest, AMessagingSignOutClearsTheLoginButLeavesTheScreens) {
    const auto delegate = launchSignedIn();
    const auto root = delegate->window()->rootViewController();
    NotificationCenter::defaultCenter().post("KOVANotificationLogout");
    EXPECT_FALSE(UtilLoginMethod::userIsLogined());
    EXPECT_FALSE(KOVALoginManager::sharedManager()->currentLoginData());
    EXPECT_EQ(delegate->window()->rootViewController(), root);
    EXPECT_FALSE(loginScreenOnTop(*delegate));
}

// The start-up sign-in is still waiting for its reply when the user is signed out; whatever
// the reply then says, the user stays signed out.
struct LateSignInCase {
    std::string name;
    bool byKickOut;  // else the messaging service refuses the stored token
    Reply lateReply;
};

class LateSignInReplyTest : public AppDelegateSessionTest,
                            public ::testing::WithParamInterface<LateSignInCase> {};

TEST_P(LateSignInReplyTest, ChangesNothingAfterASignOut) {
    const LateSignInCase& test = GetParam();
    storePreviousRun();
    if (!test.byKickOut) {
        ImLocalService::shared()->removeAccount("im1001");
    }
    ReplyGate gate;
    server.on("GET", apiPath("user/login.do"), gate.hold(test.lateReply));
    launchWithoutWaiting();
    std::shared_ptr<ImClient> phone;  // kicks while it lives
    if (test.byKickOut) {
        ASSERT_TRUE(eventually([] { return ImClient::instance()->loginService()->isLogined(); }));
        phone = ImClient::create(kImClientTypeOtherMobile);
        phone->loginService()->login("im1001", "im-token", nullptr);
    }
    ASSERT_TRUE(eventually([] { return !KOVALoginManager::sharedManager()->currentLoginData(); }));
    ASSERT_TRUE(eventually([&] { return bool(server.lastRequest(apiPath("user/login.do"))); }));

    gate.open();
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(UtilLoginMethod::userIsLogined());
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasKey("lastLoginUser"));
}

INSTANTIATE_TEST_SUITE_P(
    SignOuts, LateSignInReplyTest,
    ::testing::Values(
        LateSignInCase{"RefusedTokenThenAccepted", false,
                       Reply::envelope(true, {{"userId", 1001}, {"loginName", "lilei"}, {"token", "t"}})},
        LateSignInCase{"RefusedTokenThenRefused", false, Reply::envelope(false, "密码已修改")},
        LateSignInCase{"RefusedTokenThenNoAnswer", false, Reply::withStatus(500)},
        LateSignInCase{"KickOutThenAccepted", true,
                       Reply::envelope(true, {{"userId", 1001}, {"loginName", "lilei"}, {"token", "t"}})}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace parlivo::testing
