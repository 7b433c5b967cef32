/*
 * Verifies that resetSingletonsForTesting() makes the listed single instances forget what was done
 * to them. A table pairs a change with a freshness check, and the loop at the end runs change,
 * reset, check and a second reset for each entry. Instances handed out as shared pointers go
 * through replaced(), which watches the old object by weak pointer; the others are judged by a
 * value, a flag or a list they expose. The window, text field and observer are created once and
 * outlive the resets, and the cases using them capture them by reference.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/NetworkService.h"
#include "app/TabBarMainController.h"
#include "download/engine/NetWorkServiceOfDownload.h"
#include "download/engine/V3_BooksOfDownloadManager.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/GCDTimerManager.h"
#include "foundation/store/DatabaseManager.h"
#include "messaging/config/KOVABundleSetting.h"
#include "messaging/config/KOVADemoConfig.h"
#include "messaging/managers/KOVADataManager.h"
#include "messaging/managers/KOVALogManager.h"
#include "messaging/managers/KOVALoginManager.h"
#include "messaging/managers/KOVANotificationCenter.h"
#include "messaging/managers/KOVAServiceManager.h"
#include "messaging/util/KOVAFileLocationHelper.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/core/Device.h"
#include "platform/core/FileIo.h"
#include "platform/core/Localization.h"
#include "platform/core/MainLoop.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Settings.h"
#include "platform/core/UserDefaults.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImClientConfig.h"
#include "platform/im/ImCustomObject.h"
#include "platform/im/ImLocalService.h"
#include "platform/media/AudioSession.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/social/CrashReporter.h"
#include "platform/social/ShareService.h"
#include "platform/social/WeChatClient.h"
#include "platform/speech/SpeechEngine.h"
#include "platform/speech/SpeechEvaluator.h"
#include "platform/ui/AlertPresentation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/widgets/ActivityHud.h"
#include "tests/support/SandboxTest.h"
#include "voice/VoiceSettings.h"

namespace parlivo {
namespace {

class SingleInstancesTest : public testing::SandboxTest {};

// One single instance: `change` uses it and changes something in it; after the reset,
// `isFresh` looks at the instance in use then.
struct Case {
    std::string name;
    std::function<void()> change;
    std::function<bool()> isFresh;
};

// For the instances handed out as shared pointers: the one in use before the reset must be gone.
template <class T>
Case replaced(std::string name, std::shared_ptr<T> (*accessor)()) {
    // The lambdas capture by value, so the weak pointer lives on the heap and both share it:
    // `change` fills it and `isFresh` looks at the same one, even after the Case is copied into
    // the table. A strong pointer here would itself keep the old instance alive.
    auto before = std::make_shared<std::weak_ptr<T>>();
    // Expiry asks for more than a new pointer from the accessor: if any other owner still holds
    // the old instance, the case fails although a new one is already handed out.
    return {std::move(name), [=] { *before = accessor(); },
            [=] { return before->expired() && accessor() != nullptr; }};
}

// An alert on screen as far as the presentation list cares.
class ListedAlert : public ui::PresentedAlert {
  public:
    std::string kindName() const override { return "AlertView"; }
    std::string title() const override { return {}; }
    std::string message() const override { return {}; }
    // No buttons or fields are needed, since the case using this alert asks just whether the list
    // of visible alerts is empty.
    std::vector<std::string> buttonTitles() const override { return {}; }
    std::vector<std::shared_ptr<ui::TextField>> textFields() const override { return {}; }
    void pressButtonAtIndex(int) override {}
};

// The caller gets the strong reference and has to hold it for as long as the window is needed.
std::shared_ptr<ui::Window> keyWindow() {
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    return window;
}

TEST_F(SingleInstancesTest, EverySingleInstanceIsFreshAfterTheReset) {
    // Kept across the reset, so what the fresh instances forget is still there to be seen.
    const auto observer = std::make_shared<int>();
    const auto window = keyWindow();
    // The field starts outside the window; the first responder case adds it right before giving it
    // the focus.
    const auto field = ui::TextField::create({10, 10, 200, 31});
    // Neither flag is ever set back to false, so each serves a single case: a callback that
    // survives the reset and runs turns its flag true and fails that case.
    bool heard = false;
    bool ran = false;

    const std::vector<Case> cases = {
        // The five the hand-kept list forgot, and the one reset by a fixture only.
        {"ChatKit", [] { ChatKit::shared().setProvider(std::make_shared<ChatKitDataProvider>()); },
         [] { return ChatKit::shared().provider() == nullptr; }},
        replaced("KOVADataManager", &KOVADataManager::sharedInstance),
        replaced("KOVANotificationCenter", &KOVANotificationCenter::sharedCenter),
        replaced("NetWorkServiceOfDownload", &NetWorkServiceOfDownload::sharedNetworkServiceOfDownload),
        {"V3_BooksOfDownloadManager",
         [] { V3_BooksOfDownloadManager::shareManagerOfDownloadBook()->setIsShowTipsOfUseWWan(true); },
         [] { return !V3_BooksOfDownloadManager::shareManagerOfDownloadBook()->isShowTipsOfUseWWan(); }},
        replaced("NetworkService", &NetworkService::sharedNetworkService),

        // platform/core
        {"Settings", [] { Settings::shared().set("changed", true); },
         [] { return Settings::shared().value("changed", nullptr).is_null(); }},
        // The file outlives the instance; only a fresh instance reads what was written to it since.
        {"UserDefaults",
         [] {
             UserDefaults::standardUserDefaults().setBool("inMemory", true);
             // Written past the instance, so one that survived the reset would still hold
             // `inMemory` and know nothing of `onDisk`. The check can therefore read true only if
             // the file was loaded again. Mode 0600 gives access to the file's owner alone.
             fileio::writeFileAtomically(UserDefaults::standardUserDefaults().filePath(),
                                         R"({"onDisk": true})", 0600);
         },
         [] { return UserDefaults::standardUserDefaults().boolForKey("onDisk"); }},
        {"Device", [] { Device::current().setModel("iPad"); },
         [] { return Device::current().model() == "iPhone"; }},
        replaced("Localization", &Localization::main),
        // Keychain keeps nothing in memory (every call reads its file): there is nothing to see.
        {"MainLoop", [&ran] { MainLoop::main().post([&ran] { ran = true; }); },
         [&ran] {
             // The loop in use after the reset is bound to this thread before it is asked to run
             // anything. Then both halves must hold: runPending() reports 0 tasks, and the task
             // posted before the reset has not set `ran`.
             MainLoop::main().bindToCurrentThread();
             return MainLoop::main().runPending() == 0 && !ran;
         }},
        {"NotificationCenter",
         [&] {
             NotificationCenter::defaultCenter().addObserver(observer, "Changed", nullptr,
                                                             [&](auto&) { heard = true; });
         },
         [&] {
             // The observer object is still alive here, so silence means that the registration was
             // forgotten, not that its owner had gone away.
             NotificationCenter::defaultCenter().post("Changed");
             return !heard;
         }},

        // platform/ui and platform/widgets
        {"Application", [] { ui::Application::sharedApplication().setApplicationIconBadgeNumber(5); },
         [] { return ui::Application::sharedApplication().applicationIconBadgeNumber() == 0; }},
        {"Screen", [] { ui::Screen::mainScreen().setProfile(ui::DeviceProfile::Tablet); },
         [] { return ui::Screen::mainScreen().profile() == ui::DeviceProfile::Phone; }},
        {"NavigationBar appearance",
         [] { ui::NavigationBar::appearance().tintColor = ui::Color::whiteColor(); },
         [] { return !ui::NavigationBar::appearance().tintColor; }},
        {"Image folder", [] { ui::Image::setImagesFolderForTesting("/nowhere"); },
         [] { return ui::Image::imagesFolder() != "/nowhere"; }},
        {"AlertPresentation", [] { ui::AlertPresentation::present(std::make_shared<ListedAlert>()); },
         [] { return ui::visibleAlerts().empty(); }},
        {"first responder and keyboard",
         [&] {
             // The window and field both survive the reset. Focus and keyboard therefore have to
             // be cleared by the reset itself and cannot vanish just because the view was
             // destroyed.
             window->addSubview(field);
             field->becomeFirstResponder();
         },
         [] { return ui::Responder::currentFirstResponder() == nullptr && !ui::Keyboard::isVisible(); }},
        {"ActivityHud",
         [&] {
             // The window became key once, before the loop started, and several resets have passed
             // since. The application in use now has to be told about it again before the HUD is
             // shown.
             ui::Application::sharedApplication().windowBecameKey(window);
             ActivityHud::show();
         },
         [] { return !ActivityHud::isVisible(); }},

        // the other stand-ins
        {"ReachabilityMonitor",
         [] { ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kNotReachable); },
         [] { return ReachabilityMonitor::shared().status() == ReachabilityMonitor::kUnknown; }},
        {"ShareService", [] { ShareService::shared().setClientInstalled(SharePlatform::kWechat, true); },
         [] { return !ShareService::shared().isClientInstalled(SharePlatform::kWechat); }},
        {"WeChatClient", [] { WeChatClient::shared().registerApp("wx-id", "demo"); },
         [] { return !WeChatClient::shared().isRegistered(); }},
        {"CrashReporter", [] { CrashReporter::shared().start("crash-id"); },
         [] { return !CrashReporter::shared().isStarted(); }},
        {"AudioSession", [] { AudioSession::sharedInstance().setActive(true); },
         [] { return !AudioSession::sharedInstance().isActive(); }},
        {"SpeechEvaluator",
         [] { SpeechEvaluator::sharedInstance().setParameter(SpeechEvaluator::kLanguage, "en_us"); },
         [] {
             // The language was set to "en_us" before the reset, so an empty string shows that the
             // parameter is no longer held.
             return SpeechEvaluator::sharedInstance().parameterForKey(SpeechEvaluator::kLanguage).empty();
         }},
        {"SpeechEngine", [] { SpeechEngine::shared().create("appid=5a9c03e1"); },
         [] { return !SpeechEngine::shared().isCreated(); }},
        replaced("ImLocalService", &ImLocalService::shared),
        replaced("ImClient", &ImClient::instance),
        replaced("ImClientConfig", &ImClientConfig::shared),
        {"ImCustomObject", [] { ImCustomObject::registerDecoder(nullptr); },
         [] { return ImCustomObject::callLog().calls().empty(); }},

        // the application
        replaced("TabBarMainController", &TabBarMainController::sharedMainTabBar),
        replaced("ConfigGlobal", &ConfigGlobal::sharedCofigGlobal),
        replaced("DatabaseManager", &DatabaseManager::sharedInstance),
        {"GCDTimerManager", [] { GCDTimerManager::sharedInstance().scheduledDispatchTimerWithAction([] {}); },
         [] { return GCDTimerManager::sharedInstance().timerContainer().empty(); }},
        replaced("VoiceSettings", &VoiceSettings::sharedSettings),
        replaced("KOVADemoConfig", &KOVADemoConfig::sharedConfig),
        replaced("KOVALoginManager", &KOVALoginManager::sharedManager),
        replaced("KOVALogManager", &KOVALogManager::sharedManager),
        replaced("KOVAServiceManager", &KOVAServiceManager::sharedManager),
        replaced("KOVABundleSetting", &KOVABundleSetting::sharedConfig),
        // The folder is named after the application key, which a fresh start reads again.
        {"KOVAFileLocationHelper", [] { KOVAFileLocationHelper::getAppDocumentPath(); },
         [] {
             // The key is set after the reset and before the path is asked for. If the folder
             // worked out during `change` had been kept, the path would still end in the earlier
             // key's folder and not in this one.
             Settings::shared().set(kMessagingAppKeySetting, "00000000000000000000000000000002");
             return KOVAFileLocationHelper::getAppDocumentPath().ends_with(
                 "/00000000000000000000000000000002/");
         }},
    };

    // The entries run in table order within one test, so each iteration has to leave a clean state
    // for the next.
    for (const auto& each : cases) {
        // All cases share the assertion below, so the trace is what names the instance that
        // failed.
        SCOPED_TRACE(each.name);
        each.change();
        resetSingletonsForTesting();
        // EXPECT lets the loop go on after a failure, so one run reports all the instances that
        // were not reset.
        EXPECT_TRUE(each.isFresh());
        // `isFresh` may change state too: the KOVAFileLocationHelper check stores a messaging key
        // in Settings, and the UserDefaults check loads a file. The second reset keeps that away
        // from the next case.
        resetSingletonsForTesting();
        // The reset also replaced the main loop, so the new one is bound to the test's thread
        // before the next case starts.
        MainLoop::main().bindToCurrentThread();
    }
}

}  // namespace
}  // namespace parlivo
