/*
 * Launches the whole application in a sandbox and checks what the launch leaves behind: the order
 * of service starts, the window's root, the stored user and the posted notifications. What an
 * earlier run stored and how the server replies must be set up before launch(), because the launch
 * reads both while it runs. launch() then waits for idle, so most checks can follow it directly,
 * while results of the sign-in request are polled with eventually(). The order test reads the
 * services' call logs through the two helpers at the top.
 */
#include <algorithm>

#include "account/UtilLoginMethod.h"
#include "app/TabBarMainController.h"
#include "platform/core/CallLog.h"
#include "platform/im/ImClient.h"
#include "platform/media/AudioSession.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/social/CrashReporter.h"
#include "platform/social/ShareService.h"
#include "platform/social/WeChatClient.h"
#include "platform/speech/SpeechEngine.h"
#include "platform/speech/SpeechEvaluator.h"
#include "platform/ui/NavigationBar.h"
#include "tests/app/AppDelegateTestSupport.h"
#include "tests/support/WaitForIdle.h"

namespace parlivo::testing {
namespace {

using AppDelegateStartUpTest = AppLaunchTest;

// Positions are compared across services, so the six logs have to become one list; separate logs
// would show only the order within each service.
std::vector<std::string> startUpCalls() {
    return CallLog::merged({&ImClient::instance()->callLog(), &WeChatClient::shared().callLog(),
                            &CrashReporter::shared().callLog(), &ShareService::shared().callLog(),
                            &AudioSession::sharedInstance().callLog(), &SpeechEngine::shared().callLog()});
}

// The position of the first call that begins with the text, or -1.
int indexOf(const std::vector<std::string>& calls, const std::string& start) {
    // rfind with position 0 matches only at the very start, so a logged call may carry further
    // text after the name, but a name in the middle of an entry does not count.
    const auto found = std::find_if(calls.begin(), calls.end(),
                                    [&](const std::string& call) { return call.rfind(start, 0) == 0; });
    return found == calls.end() ? -1 : static_cast<int>(found - calls.begin());
}

TEST_F(AppDelegateStartUpTest, TheServicesStartInTheirOrder) {
    const auto delegate = launch();
    const auto calls = startUpCalls();
    const std::vector<std::string> order{"ImClient.registerApp",     "WeChatClient.registerApp",
                                         "CrashReporter.start",      "ShareService.register",
                                         "AudioSession.setCategory", "AudioSession.setActive",
                                         "SpeechEngine.setLogLevel", "SpeechEngine.create"};
    // A call that was never made also has index -1, so even the first name fails when it is
    // absent. With positions 0, -1, 5 only the second check fails: previous drops to -1 and the
    // third is compared with that. Other calls may lie in between.
    int previous = -1;
    for (const auto& call : order) {
        const int index = indexOf(calls, call);
        EXPECT_GT(index, previous) << call;
        previous = index;
    }
    // Vector equality also fixes the order of the platforms, not just which ones are active.
    EXPECT_EQ(ShareService::shared().activePlatforms(), (std::vector<int>{22, 23, 24, 1, 6, 18, 19, 998}));
    EXPECT_EQ(ShareService::shared().configuration(998)->authType, "both");
    EXPECT_EQ(WeChatClient::shared().description(), "demo 2.0");
    EXPECT_EQ(SpeechEvaluator::sharedInstance().parameterForKey("vad_eos"), "2200");
    EXPECT_EQ(SpeechEvaluator::sharedInstance().parameterForKey("result_type"), "xml");
    EXPECT_TRUE(ui::Application::sharedApplication().isRegisteredForRemoteNotifications());
    EXPECT_EQ(ui::Application::sharedApplication().notificationTypes(), 7);
    EXPECT_TRUE(ui::NavigationBar::appearance().barTintColor.has_value());

    // Both timers exist and are parked.
    EXPECT_GE(delegate->timer()->fireDate(), kDistantFuture);
    EXPECT_GE(delegate->uploadRecordtimer()->fireDate(), kDistantFuture);
    EXPECT_NE(delegate->naviLogin(), nullptr);
    EXPECT_EQ(delegate->naviLogin()->view()->superview(), nullptr);  // made, not shown
}

// Nothing is stored beforehand, so the ever-launched key is unset and the welcome screens become
// the root, while the tab bar controller already exists behind them.
TEST_F(AppDelegateStartUpTest, TheFirstLaunchShowsTheWelcomeScreensOverAGatedTabBar) {
    const auto delegate = launch();
    EXPECT_TRUE(std::dynamic_pointer_cast<WelcomeController>(delegate->window()->rootViewController()));
    ASSERT_TRUE(delegate->mainTabBarCtr());
    EXPECT_EQ(delegate->mainTabBarCtr()->delegate().lock().get(),
              static_cast<ui::TabBarControllerDelegate*>(delegate.get()));
}

TEST_F(AppDelegateStartUpTest, WithoutMessagingLoginDataTheLaunchIsSignedOut) {
    // The user row and lastLoginUser are stored, only the messaging login is left out; the missing
    // key below therefore shows that the launch removed it.
    storePreviousRun(false);
    // The sign-out is posted during the launch, so the spy has to exist before it.
    const NotificationSpy signedOut("userHasLoginOutAction");
    const auto delegate = launch();
    EXPECT_EQ(delegate->window()->rootViewController(), delegate->mainTabBarCtr());
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasKey("lastLoginUser"));
    EXPECT_FALSE(UtilLoginMethod::userIsLogined());
    EXPECT_EQ(signedOut.count(), 1);
    // launch() drops the result of its own wait. An empty request list means something only once
    // the application is known to be idle.
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(server.requestsTo(apiPath("user/login.do")).empty());  // no re-login
}

TEST_F(AppDelegateStartUpTest, TheStoredUserSignsInAgainWithThePasswordFromTheKeychain) {
    storePreviousRun();
    // The token differs from the stored one, so the poll below can end only after this reply has
    // been applied.
    server.on("GET", apiPath("user/login.do"),
              Reply::envelope(true, {{"userId", 1001}, {"loginName", "lilei"}, {"token", "fresh-token"}}));
    launch();
    ASSERT_TRUE(eventually([] {
        const auto user = ConfigGlobal::loginUser();
        return user && user->token() == "fresh-token";
    }));
    const auto sent = server.lastRequest(apiPath("user/login.do"));
    EXPECT_EQ(sent->queryValue("loginName"), "lilei");
    EXPECT_EQ(sent->queryValue("password"), "stored-pw");
    EXPECT_TRUE(ImClient::instance()->loginService()->isLogined());
}

TEST_F(AppDelegateStartUpTest, ARefusedReLoginKeepsTheStoredUser) {
    storePreviousRun();
    server.on("GET", apiPath("user/login.do"), Reply::envelope(false, "密码已修改"));
    launch();
    ASSERT_TRUE(eventually([] { return UtilLoginMethod::userIsLogined(); }));
    // The stored token is still there, so the refusal replaced nothing.
    EXPECT_EQ(ConfigGlobal::loginUser()->token(), "stored-token");
}

TEST_F(AppDelegateStartUpTest, AnUnreachableServerKeepsTheStoredUser) {
    storePreviousRun();
    // Must come before launch(), so that the sign-in request goes to this address and not to the
    // test server.
    Settings::shared().set(kApiServerSetting, "http://127.0.0.1:9/api/v3/");  // nothing listens there
    launch();
    ASSERT_TRUE(eventually([] { return UtilLoginMethod::userIsLogined(); }));
    EXPECT_EQ(ConfigGlobal::loginUser()->token(), "stored-token");
    EXPECT_EQ(ConfigGlobal::loginUser()->userPassword(), "stored-pw");
}

TEST_F(AppDelegateStartUpTest, NetworkChangesPauseAndResumeDownloads) {
    launch();
    // The spies are made after the launch, so notifications it posts itself are not counted.
    const NotificationSpy paused("notif_download_module_pause");
    const NotificationSpy resumed("becomeUpdateAllDownload");
    const NotificationSpy resumedUnits("becomeUpdateAllDownloadUnit");
    const NotificationSpy pausedUnits("becomeUpdateAllDownloadUnitResignActive");
    auto& monitor = ReachabilityMonitor::shared();
    // Offline and online states alternate, so each step is a change: two pauses and two resumes.
    for (const int status : {ReachabilityMonitor::kNotReachable, ReachabilityMonitor::kReachableViaWiFi,
                             ReachabilityMonitor::kUnknown, ReachabilityMonitor::kReachableViaWWAN}) {
        monitor.setStatus(status);
        waitForIdle();
    }
    EXPECT_EQ(paused.count(), 2);  // none and not yet known
    EXPECT_EQ(pausedUnits.count(), 2);
    EXPECT_EQ(resumed.count(), 2);
    EXPECT_EQ(resumedUnits.count(), 2);

    AppDelegate::shared()->batchDownloadStateChanged(2);
    // Both counts stood at 2, so a sum of 4 means the call above posted neither notification.
    EXPECT_EQ(resumed.count() + pausedUnits.count(), 4);
}

}  // namespace
}  // namespace parlivo::testing
