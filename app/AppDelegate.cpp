/*
 * Brings the application up and links its services. Launch styles the bars, starts messaging,
 * shows the first window, opens the database, signs the stored user in again, and then starts
 * crash reports, network watching, sharing, the timers and speech. The order matters: messaging
 * observers are in place before an automatic login, and tables exist before the stored user is
 * read. The sign-in at launch and the messaging sign-in meet through two flags, so that one asked
 * for meanwhile runs once the server has answered.
 */
#include "app/AppDelegate.h"

#include <utility>

#include <spdlog/spdlog.h>

#include "account/UtilLoginMethod.h"
#include "account/screens/LoginController.h"
#include "api/NetworkService.h"
#include "app/ServiceKeys.h"
#include "app/TabBarMainController.h"
#include "app/WelcomeController.h"
#include "download/engine/UnfinishedTransfers.h"
#include "foundation/BaseNavigationController.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/store/DBInit.h"
#include "foundation/views/UIColorHex.h"
#include "messaging/config/KOVADemoConfig.h"
#include "messaging/config/KOVASDKConfig.h"
#include "messaging/custom/KOVACustomAttachmentDecoder.h"
#include "messaging/managers/KOVADataManager.h"
#include "messaging/managers/KOVALogManager.h"
#include "messaging/managers/KOVALoginManager.h"
#include "messaging/managers/KOVANotificationCenter.h"
#include "messaging/managers/KOVAServiceManager.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/core/Clock.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Sandbox.h"
#include "platform/core/Text.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImClientConfig.h"
#include "platform/im/ImCustomObject.h"
#include "platform/im/ImStoreDatabase.h"
#include "platform/media/AudioSession.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/social/CrashReporter.h"
#include "platform/social/ShareService.h"
#include "platform/social/WeChatClient.h"
#include "platform/speech/SpeechEngine.h"
#include "platform/speech/SpeechEvaluator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "voice/EvalParams.h"

namespace parlivo {

namespace {

// Both intervals are in seconds; the upload check comes round every five minutes. They count only
// once the timers are given a real fire date.
constexpr double kUnzipWatchInterval = 3.0;
constexpr double kUploadCheckInterval = 300.0;

}  // namespace

// Undoes what launch registered. The messaging client is asked for first because it may already be
// gone, and the timers are tested because they exist only after a launch. A repeating timer stays
// scheduled until it is invalidated.
AppDelegate::~AppDelegate() {
    NotificationCenter::defaultCenter().removeObserver(this);
    if (const auto client = ImClient::instance()) {
        client->loginService()->removeObserver(this);
    }
    for (const auto& timer : {timer_, uploadRecordtimer_}) {
        if (timer) {
            timer->invalidate();
        }
    }
}

// Gives null when the application's delegate is missing or of another type, so callers must check
// the result.
std::shared_ptr<AppDelegate> AppDelegate::shared() {
    return std::dynamic_pointer_cast<AppDelegate>(ui::Application::sharedApplication().delegate());
}

bool AppDelegate::application_didFinishLaunchingWithOptions(const Value&) {
    // The shared appearance is set before the controllers below are built, so that their bars pick
    // it up.
    auto& appearance = ui::NavigationBar::appearance();
    appearance.tintColor = ui::Color::whiteColor();
    appearance.barTintColor = UIColorHex::colorWithHex_alpha(0x2185D5, 1.0);
    ui::TextAttributes title;
    title.foregroundColor = ui::Color::whiteColor();
    appearance.titleTextAttributes = title;
    // AlwaysOriginal keeps the arrow's own colours; otherwise it would be drawn in the tint
    // colour.
    appearance.backIndicatorImage = ui::Image::imageNamed("nav_back@2x.png")
                                        ->imageWithRenderingMode(ui::Image::RenderingMode::AlwaysOriginal);

    // Runs while window_ is still null. A login screen asked for during this step would be built
    // but not put on screen, which is why showNewLoginScreen tests the window.
    registerImMessage();

    window_ = ui::Window::create();
    WeChatClient::shared().registerApp(ServiceKeys::weChatAppId(), "demo 2.0");

    mainTabBarCtr_ = TabBarMainController::sharedMainTabBar();
    mainTabBarCtr_->setDelegate(std::static_pointer_cast<ui::TabBarControllerDelegate>(shared_from_this()));
    // A login stack that already exists is kept and not replaced.
    if (!naviLogin_) {
        naviLogin_ = ui::NavigationController::withRootViewController<BaseNavigationController>(
            std::make_shared<LoginController>());
    }
    // A flag that was never stored reads as false, so a first run opens on the welcome screen. The
    // tab bar controller is built either way.
    if (UserDefaults::standardUserDefaults().boolForKey(WelcomeController::kEverLaunchedKey)) {
        window_->setRootViewController(mainTabBarCtr_);
    } else {
        window_->setRootViewController(std::make_shared<WelcomeController>());
    }
    window_->makeKeyAndVisible();

    // Every table must exist before the stored user is read.
    std::optional<SqliteQueue::OpenFailure> notOpened;
    // The wait is what makes the capture by reference valid, and it holds back extractLoginData
    // until the tables have been made.
    DispatchQueue::global()->sync([&notOpened] { notOpened = DBInit::dbInit(); });
    if (notOpened && notOpened->isLackOfSpace()) {
        // The stored user cannot be read, so the screens show none; the files stay as they are.
        launchedOnAFullDisk_ = true;
        spdlog::warn(
            "no space is left on the disk to open the application's data: this run is signed out, "
            "and nothing is lost; the next start with room again is signed in as before");
    }
    extractLoginData();

    CrashReporter::shared().start(ServiceKeys::crashReporterAppId());
    // Before the network monitor resumes downloads, which then go on from what a killed run wrote.
    keepUnfinishedTransfersForTheirRows();
    startNetworkMonitoring();
    registerShareService();
    AudioSession::sharedInstance().setCategory(AudioSession::Category::Playback);
    AudioSession::sharedInstance().setActive(true);

    // The callbacks capture this, but weakCallback ties them to the weak pointer, so a timer
    // neither keeps the delegate alive nor calls one that is gone.
    timer_ = Timer::scheduled(kUnzipWatchInterval, true,
                              weakCallback(weak_from_this(), [this](Timer& timer) { startListen(timer); }));
    uploadRecordtimer_ =
        Timer::scheduled(kUploadCheckInterval, true,
                         weakCallback(weak_from_this(), [this](Timer&) { checkAndUploadLearningRecord(); }));
    // Parks both timers: they are scheduled but do not fire until some code moves their fire date
    // nearer.
    timer_->setFireDate(kDistantFuture);
    uploadRecordtimer_->setFireDate(kDistantFuture);

    setupSpeechEngine();
    return true;
}

// The order counts. The configuration delegate is set before the client is registered, the decoder
// is known before messages can arrive, and the observers are added before setupMainViewController
// may log in, so its outcome is heard. config_ holds the configuration for as long as this object
// lives.
void AppDelegate::registerImMessage() {
    config_ = std::make_shared<KOVASDKConfig>();
    ImClientConfig::shared()->setDelegate(config_);
    const auto demoConfig = KOVADemoConfig::sharedConfig();
    ImClient::instance()->registerApp(demoConfig->appKey(), demoConfig->cerName());
    ImCustomObject::registerDecoder(std::make_shared<KOVACustomAttachmentDecoder>());
    setupServices();
    registerAPNs();
    commonInitListenEvents();
    ChatKit::shared().setProvider(KOVADataManager::sharedInstance());
    setupMainViewController();
}

void AppDelegate::setupServices() {
    KOVALogManager::sharedManager()->start();
    KOVANotificationCenter::sharedCenter()->start();
}

void AppDelegate::registerAPNs() {
    // Two separate requests: the first asks which kinds of notice may be shown to the user, the
    // second registers the device for remote ones.
    auto& application = ui::Application::sharedApplication();
    application.registerUserNotificationSettings(ui::Application::kNotificationTypeBadge |
                                                 ui::Application::kNotificationTypeSound |
                                                 ui::Application::kNotificationTypeAlert);
    application.registerForRemoteNotifications();
}

void AppDelegate::commonInitListenEvents() {
    // The centre holds its observer weakly and keeps it alive while it calls it.
    NotificationCenter::defaultCenter().addObserver(
        shared_from_this(), "KOVANotificationLogout", nullptr,
        [this](const Notification& notification) { logout(notification); });
    NotificationCenter::defaultCenter().addObserver(shared_from_this(), kImStoreSetAsideNotification, nullptr,
                                                    [this](const Notification&) { messagingDataSetAside(); });
    // The service takes an ImLoginObserver, hence the cast; the destructor removes the same object
    // again.
    ImClient::instance()->loginService()->addObserver(
        std::static_pointer_cast<ImLoginObserver>(shared_from_this()));
}

void AppDelegate::setupMainViewController() {
    const auto loginData = KOVALoginManager::sharedManager()->currentLoginData();
    // Both account and token are needed for an automatic login. If either is empty, the run is
    // treated as signed out and the stored login is cleared.
    if (loginData && !loginData->account.empty() && !loginData->token.empty()) {
        ImClient::instance()->loginService()->autoLogin(loginData->account, loginData->token);
        KOVAServiceManager::sharedManager()->start();
    } else {
        setupLoginViewController();
    }
}

void AppDelegate::setupLoginViewController() {
    // Cleared before the notice goes out, so that its listeners already find no login data.
    UtilLoginMethod::clearLoginInfo();
    NotificationCenter::defaultCenter().post("userHasLoginOutAction", shared_from_this());
}

// Puts a fresh login stack on top of whatever the window shows. An older stack whose view is still
// on screen is kept in coveredLoginStacks_, because dropping it would destroy the controllers
// behind a visible view. If A is showing, A moves to the list and B covers it; once A's view has
// left the screen, the next call lets A go.
void AppDelegate::showNewLoginScreen() {
    const auto isShown = [](const std::shared_ptr<ui::NavigationController>& stack) {
        // isViewLoaded is asked first because calling view() would load the view just to test it.
        return stack->isViewLoaded() && stack->view()->superview();
    };
    std::erase_if(coveredLoginStacks_, [&](const auto& stack) { return !isShown(stack); });
    if (naviLogin_ && isShown(naviLogin_)) {
        coveredLoginStacks_.push_back(naviLogin_);
    }
    naviLogin_ = ui::NavigationController::withRootViewController<BaseNavigationController>(
        std::make_shared<LoginController>());
    if (window_) {
        window_->addSubview(naviLogin_->view());
    }
}

void AppDelegate::extractLoginData() {
    // A missing entry reads as 0, so 0 stands for no earlier sign-in.
    const std::int64_t lastUserId = UserDefaults::standardUserDefaults().integerForKey("lastLoginUser");
    if (lastUserId == 0) {
        return;
    }
    const auto rows = ModelUser::selectByProperty_propertyValue("userId", lastUserId);
    if (rows.empty()) {
        return;
    }
    // Whatever keeps the server from signing the user in again, the stored record does.
    const std::shared_ptr<ModelUser> stored = rows.front();
    auto keepStoredUser = [stored] { ConfigGlobal::sharedCofigGlobal()->setLoginUser(stored); };
    // Runs after either outcome of the sign-in. The flag is cleared before a waiting messaging
    // sign-in starts, and exchange resets the request in the same step, so it is carried out once.
    // The weak pointer allows for a reply that outlives the delegate.
    auto answered = [weakSelf = weak_from_this()] {
        if (const auto self = weakSelf.lock()) {
            self->signingInAtLaunch_ = false;
            if (std::exchange(self->messagingSignInAfterLaunch_, false)) {
                self->signInToMessagingAgain();
            }
        }
    };
    // Set before the request is sent, so that the answer cannot clear the flag before it is
    // raised.
    signingInAtLaunch_ = true;
    NetworkService::requestUserLoginWithName_withPassword_success_failure(
        stored->userName(), stored->userPassword(),
        [keepStoredUser, answered](const ModelOrMessage<std::shared_ptr<ModelUser>>& reply) {
            // A text means the server refused, so the stored user is kept. Otherwise the request
            // has already made the new record the login user. After a sign-out neither block runs,
            // so the stored user is not brought back.
            if (std::holds_alternative<std::string>(reply)) {
                keepStoredUser();
            }
            // Comes after keepStoredUser, so a messaging sign-in that was waiting finds the login
            // user in place.
            answered();
        },
        [keepStoredUser, answered](const HttpError&) {
            keepStoredUser();
            answered();
        });
}

void AppDelegate::startNetworkMonitoring() {
    auto& monitor = ReachabilityMonitor::shared();
    monitor.onChange(weakCallback(weak_from_this(), [this](int status) {
        // An unknown state is handled as offline: downloads get state 0 and the pause notice. Any
        // other status, whatever the kind of connection, gives state 1.
        if (status == ReachabilityMonitor::kNotReachable || status == ReachabilityMonitor::kUnknown) {
            batchDownloadStateChanged(0);
            NotificationCenter::defaultCenter().post("notif_download_module_pause");
        } else {
            batchDownloadStateChanged(1);
        }
    }));
    // Started after the callback is set, so that the first status is not missed.
    monitor.startMonitoring();
}

void AppDelegate::registerShareService() {
    using namespace SharePlatform;
    // This list names the places a user can share to, while the two callbacks below work by
    // application: they test for kWechat, not for its session or timeline entries. Mail and SMS
    // match no branch, so they get no client and no keys.
    const std::vector<int> platforms{kWechatSession, kWechatTimeline, kQQFriend, kSinaWeibo,
                                     kQZone,         kMail,           kSMS,      kQQ};
    ShareService::shared().register_(
        ServiceKeys::shareAppKey(), platforms,
        [](int platform) {
            auto& service = ShareService::shared();
            if (platform == kSinaWeibo) {
                service.connectClient(platform, "WeiboClient");
            } else if (platform == kWechat) {
                service.connectClient(platform, "WeChatClient");
            } else if (platform == kQQ) {
                service.connectClient(platform, "QQClient", "QQAuthorization");
            }
        },
        [](int platform, SharePlatformConfiguration& configuration) {
            if (platform == kQQ) {
                configuration.appId = ServiceKeys::qqAppId();
                configuration.appKey = ServiceKeys::qqAppKey();
                configuration.authType = "both";
            } else if (platform == kWechat) {
                configuration.appId = ServiceKeys::weChatAppId();
                configuration.appSecret = ServiceKeys::weChatAppSecret();
            } else if (platform == kSinaWeibo) {
                configuration.appKey = ServiceKeys::weiboAppKey();
                configuration.appSecret = ServiceKeys::weiboAppSecret();
                configuration.redirectUri = ServiceKeys::weiboRedirectUri();
                configuration.authType = "both";
            }
        });
}

void AppDelegate::setupSpeechEngine() {
    auto& engine = SpeechEngine::shared();
    engine.setLogLevel(SpeechEngine::LogLevel::None);
    engine.setShowConsoleLog(false);
    engine.setLogFolder(Sandbox::current().cachesPath());
    // The engine is created with its application id before the evaluator is asked for and set up.
    engine.create("appid=" + ServiceKeys::speechAppId());

    EvalParams params;
    // Fills in the fields that the calls below read, so it must come first.
    params.setDefaultParams();
    auto& evaluator = SpeechEvaluator::sharedInstance();
    evaluator.setParameter(SpeechEvaluator::kVadBos, params.bos);
    evaluator.setParameter(SpeechEvaluator::kVadEos, params.eos);
    evaluator.setParameter(SpeechEvaluator::kCategory, params.category);
    evaluator.setParameter(SpeechEvaluator::kLanguage, params.language);
    evaluator.setParameter(SpeechEvaluator::kResultLevel, params.rstLevel);
    evaluator.setParameter(SpeechEvaluator::kSpeechTimeout, params.timeout);
    // This and the next two settings are fixed here and not taken from EvalParams, so changing its
    // defaults does not affect them. Code that reads the results has to expect XML.
    evaluator.setParameter(SpeechEvaluator::kSampleRate, "16000");
    evaluator.setParameter(SpeechEvaluator::kTextEncoding, "utf-8");
    evaluator.setParameter(SpeechEvaluator::kResultType, "xml");
}

}  // namespace parlivo
