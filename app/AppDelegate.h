#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/core/Timer.h"
#include "platform/im/ImLoginObserver.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace parlivo {

class KOVASDKConfig;
class TabBarMainController;

// The spine of the running application: the start-up sequence in its fixed order, the
// life-cycle reactions (downloads, icon badge, learning-record upload), the push token, and
// the sign-in gate of the class and messaging tabs with the messaging sign-out and kick-out.
class AppDelegate : public ui::ApplicationDelegate,
                    public ui::TabBarControllerDelegate,
                    public ImLoginObserver,
                    public std::enable_shared_from_this<AppDelegate> {
  public:
    ~AppDelegate() override;

    // The running application's delegate when it is an AppDelegate, else null.
    static std::shared_ptr<AppDelegate> shared();

    // ---- Start-up -----------------------------------------------------------------------
    bool application_didFinishLaunchingWithOptions(const Value& options) override;
    void registerImMessage();
    void setupServices();
    void registerAPNs();
    void commonInitListenEvents();
    void setupMainViewController();
    void setupLoginViewController();
    void extractLoginData();
    // Whether the sign-in that extractLoginData sent still waits for its answer.
    bool isSigningInAtLaunch() const { return signingInAtLaunch_; }
    void startNetworkMonitoring();
    void registerShareService();
    void setupSpeechEngine();

    // ---- Accessors ----------------------------------------------------------------------
    std::shared_ptr<ui::Window> window() const override { return window_; }
    void setWindow(std::shared_ptr<ui::Window> window) { window_ = std::move(window); }
    const std::shared_ptr<TabBarMainController>& mainTabBarCtr() const { return mainTabBarCtr_; }
    const std::shared_ptr<ui::NavigationController>& naviLogin() const { return naviLogin_; }
    void setNaviLogin(std::shared_ptr<ui::NavigationController> naviLogin) {
        naviLogin_ = std::move(naviLogin);
    }
    // Lays a new login screen, in a navigation controller of its own that becomes naviLogin,
    // over everything in the window (it is not presented).
    void showNewLoginScreen();
    // Written by the dictionary's unpacking queue, read on the main thread.
    int dictUnzipPercentage() const { return dictUnzipPercentage_.load(); }
    void setDictUnzipPercentage(int percentage) { dictUnzipPercentage_.store(percentage); }
    const std::shared_ptr<KOVASDKConfig>& config() const { return config_; }
    const std::shared_ptr<Timer>& timer() const { return timer_; }
    const std::shared_ptr<Timer>& uploadRecordtimer() const { return uploadRecordtimer_; }
    const std::optional<std::string>& uploadRecordOfDate() const { return uploadRecordOfDate_; }
    void setUploadRecordOfDate(std::optional<std::string> date) { uploadRecordOfDate_ = std::move(date); }

    // ---- Life cycle ---------------------------------------------------------------------
    void applicationWillResignActive() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidBecomeActive() override;
    void applicationWillTerminate() override;
    // 0 pauses every download, 1 resumes them; other values do nothing.
    void batchDownloadStateChanged(std::uint64_t state);

    // ---- Learning records ---------------------------------------------------------------
    // Sends the unsent rows (today's only when isToday) and, when the server accepts, marks
    // exactly the rows that were sent, as they were sent. The completion always gets YES.
    void uploadLearningRecordWithisToday_withBack(bool isToday, std::function<void(bool)> back);
    bool checkIsCanUploadToday() const;
    void checkAndUploadLearningRecord();
    void startListen(Timer& timer);

    // ---- Push ---------------------------------------------------------------------------
    void application_didRegisterForRemoteNotificationsWithDeviceToken(const Data& deviceToken);
    void application_didReceiveRemoteNotification(const Value& userInfo);
    void application_didFailToRegisterForRemoteNotificationsWithError(const std::string& error);

    // ---- Sign-in gate, sign-out and kick-out --------------------------------------------
    bool tabBarController_shouldSelectViewController(ui::TabBarController& tabBarController,
                                                     ui::ViewController& viewController) override;
    void logout(const Notification& notification);
    void doLogout();
    void onKick(int code, int clientType) override;
    // A refused automatic messaging sign-in signs the user out, unless the messaging data was
    // just set aside: then it is tried again once the server has answered the launch's sign-in.
    // While a messaging store's file cannot be opened (a full disk) a refusal signs nothing out:
    // messaging waits for the next start.
    void onAutoLoginFailed(const ImError& error) override;
    void imLoginOutByKick();
    // Ends the messaging side of a sign-in: empty messaging login data and no account services.
    static void clearMessagingLogin();
    void dismissOtherNavi(const std::shared_ptr<ui::NavigationController>& navigationController);

  private:
    // Says once that the messaging data was damaged and set aside (kImStoreSetAsideNotification).
    void messagingDataSetAside();
    // The messaging service holds the account again once the server has signed the user in
    // (it registers it there): the stored messaging login signs in again while the user is signed in.
    void signInToMessagingAgain();
    // Signs out of messaging, then of the application.
    static void signOutAfterRefusedMessagingSignIn();

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<TabBarMainController> mainTabBarCtr_;
    std::shared_ptr<ui::NavigationController> naviLogin_;
    // Login stacks that a newer one replaced as naviLogin while their view was still shown:
    // kept until they close, so that each can still close itself.
    std::vector<std::shared_ptr<ui::NavigationController>> coveredLoginStacks_;
    std::atomic<int> dictUnzipPercentage_{0};
    std::shared_ptr<KOVASDKConfig> config_;
    std::shared_ptr<Timer> timer_;
    std::shared_ptr<Timer> uploadRecordtimer_;
    std::optional<std::string> uploadRecordOfDate_;
    bool signingInAtLaunch_ = false;
    bool messagingDataSetAside_ = false;
    // The one more messaging sign-in after the data was set aside: tried, or waiting for the
    // launch's sign-in to be answered.
    bool messagingSignInRetried_ = false;
    bool messagingSignInAfterLaunch_ = false;
    // The launch found no room on the disk to open the application's data, and said so.
    bool launchedOnAFullDisk_ = false;
};

}  // namespace parlivo
