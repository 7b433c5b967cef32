/*
 * Keeps the application's information entries in one shared map that starts with default values,
 * with its mutex guarding each read and write.
 */
#include "platform/core/MainBundle.h"

#include <map>
#include <mutex>

#include "platform/core/SingleInstance.h"

namespace parlivo {

namespace {

struct MainBundleInfo {
    std::mutex mutex;
    std::map<std::string, std::string> values{{"CFBundleDisplayName", "Parlivo"}, {"CFBundleVersion", "1.0"}};
};

MainBundleInfo& mainBundleInfo() {
    return *SingleInstance<MainBundleInfo>::get();
}

}  // namespace

std::string MainBundle::objectForInfoDictionaryKey(const std::string& key) {
    auto& info = mainBundleInfo();
    std::lock_guard lock(info.mutex);
    const auto found = info.values.find(key);
    // Returns a copy made under the lock, so a later set cannot change the caller's text.
    return found == info.values.end() ? std::string() : found->second;
}

void MainBundle::setInfoDictionaryValue(const std::string& key, const std::string& value) {
    auto& info = mainBundleInfo();
    std::lock_guard lock(info.mutex);
    // Adds the entry or overwrites it, defaults included.
    info.values[key] = value;
}

}  // namespace parlivo
