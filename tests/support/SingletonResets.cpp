/*
 * Puts the listed process-wide single instances back to their starting state, so that one test
 * does not see what another left in them. SandboxTest calls it at the start of SetUp and, through
 * removeHome, in TearDown and in its destructor. It therefore runs several times around one test,
 * and each reset must cope with an instance that was already reset or never used.
 */
#include "app/TabBarMainController.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/DatabaseManager.h"
#include "foundation/GCDTimerManager.h"
#include "messaging/KOVABundleSetting.h"
#include "messaging/KOVADemoConfig.h"
#include "messaging/KOVAFileLocationHelper.h"
#include "messaging/KOVALogManager.h"
#include "messaging/KOVALoginManager.h"
#include "messaging/KOVAServiceManager.h"
#include "platform/core/Device.h"
#include "platform/core/Keychain.h"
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
#include "platform/widgets/ActivityHud.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {

// One line per single instance of the system.
void resetSingletonsForTesting() {
    // These resets also discard what a test has set, so a fixture must apply its own settings
    // after this call, as SandboxTest does with its zone and locale.
    Settings::resetForTesting();
    UserDefaults::resetForTesting();
    Keychain::resetForTesting();
    Device::resetForTesting();
    Localization::resetForTesting();
    ConfigGlobal::resetForTesting();
    TabBarMainController::resetForTesting();
    GCDTimerManager::resetForTesting();
    // SetUp binds the main loop to the current thread right after this function returns; a binding
    // made earlier would not be one to rely on.
    MainLoop::resetForTesting();
    NotificationCenter::resetForTesting();
    ui::Responder::resetForTesting();
    ui::Keyboard::resetForTesting();
    ui::Image::resetForTesting();
    ui::Application::resetForTesting();
    ui::Screen::resetForTesting();
    ui::NavigationBar::resetForTesting();
    ui::AlertPresentation::resetForTesting();
    ActivityHud::resetForTesting();
    // The fixture deletes the home folder only after this function returns, so in TearDown the
    // database manager is reset while its files can still be there.
    DatabaseManager::resetForTesting();
    ReachabilityMonitor::resetForTesting();
    ImClient::resetForTesting();
    ImLocalService::resetForTesting();
    ImClientConfig::resetForTesting();
    ImCustomObject::resetForTesting();
    KOVALoginManager::resetForTesting();
    KOVAServiceManager::resetForTesting();
    KOVADemoConfig::resetForTesting();
    KOVABundleSetting::resetForTesting();
    KOVAFileLocationHelper::resetForTesting();
    KOVALogManager::resetForTesting();
    SpeechEngine::resetForTesting();
    SpeechEvaluator::resetForTesting();
    ShareService::resetForTesting();
    WeChatClient::resetForTesting();
    CrashReporter::resetForTesting();
    // The clock is not in this list: SandboxTest installs its manual clock after the resets in
    // SetUp and resets the clock itself in TearDown.
    AudioSession::resetForTesting();
}

}  // namespace parlivo::testing
