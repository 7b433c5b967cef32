#include "platform/core/Device.h"
#include "platform/core/Keychain.h"
#include "platform/core/Settings.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {

// One line per single instance of the system.
void resetSingletonsForTesting() {
    Settings::resetForTesting();
    UserDefaults::resetForTesting();
    Keychain::resetForTesting();
    Device::resetForTesting();
}

}  // namespace parlivo::testing
