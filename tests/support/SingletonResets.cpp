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
#include "platform/ui/Image.h"
#include "platform/ui/Responder.h"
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
    ui::Image::resetForTesting();
    DatabaseManager::resetForTesting();
}

}  // namespace parlivo::testing
