#include "foundation/ConfigGlobal.h"
#include "foundation/DatabaseManager.h"
#include "foundation/GCDTimerManager.h"
#include "platform/core/Device.h"
#include "platform/core/Keychain.h"
#include "platform/core/Localization.h"
#include "platform/core/MainLoop.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Settings.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/AlertPresentation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/ActivityHud.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {

// One line per single instance of the system.
void resetSingletonsForTesting() {
    Settings::resetForTesting();
    UserDefaults::resetForTesting();
    Keychain::resetForTesting();
    Device::resetForTesting();
    Localization::resetForTesting();
    ConfigGlobal::resetForTesting();
    GCDTimerManager::resetForTesting();
    MainLoop::resetForTesting();
    NotificationCenter::resetForTesting();
    ui::Responder::resetForTesting();
    ui::Keyboard::resetForTesting();
    ui::Image::resetForTesting();
    ui::Application::resetForTesting();
    ui::Screen::resetForTesting();
    ui::AlertPresentation::resetForTesting();
    ActivityHud::resetForTesting();
    DatabaseManager::resetForTesting();
    ReachabilityMonitor::resetForTesting();
}

}  // namespace parlivo::testing
