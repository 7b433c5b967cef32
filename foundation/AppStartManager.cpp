/*
 * Keeps named counters in the user defaults, so counts carry over between runs.
 */
#include "foundation/AppStartManager.h"

#include "platform/core/UserDefaults.h"

namespace parlivo {

void AppStartManager::startCountWithKey(const std::string& key) {
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setInteger(key, defaults.integerForKey(key) + 1);
    defaults.synchronize();
}

std::int64_t AppStartManager::getCount(const std::string& key) {
    return UserDefaults::standardUserDefaults().integerForKey(key);
}

bool AppStartManager::firstEnter(const std::string& key) {
    // False before the first count (0) and again from the second (2) onwards.
    return getCount(key) == 1;
}

}  // namespace parlivo
