/*
 * Keeps one messaging configuration behind a mutex and builds it on the first request. The
 * constructor takes the app key and API address from the settings, with built-in values as
 * fallback, and the certificate name from a constant.
 */
#include "messaging/KOVADemoConfig.h"

#include <mutex>

#include "platform/core/Settings.h"

namespace parlivo {

namespace {
// Built-in values; the settings file overrides them.
constexpr const char* kBuiltInAppKey = "5ef299b068a96e0bfb344b6113062bf1";
constexpr const char* kBuiltInApiUrl = "https://im.parlivo.example/api";
constexpr const char* kCertificateName = "ENTERPRISE";

std::mutex sharedMutex;
std::shared_ptr<KOVADemoConfig> sharedInstance;
}  // namespace

std::shared_ptr<KOVADemoConfig> KOVADemoConfig::sharedConfig() {
    std::lock_guard lock(sharedMutex);
    if (!sharedInstance) {
        sharedInstance.reset(new KOVADemoConfig());
    }
    return sharedInstance;
}

// Drops only the shared reference: a caller still holding the old object keeps it, and the next
// sharedConfig() reads the settings again.
void KOVADemoConfig::resetForTesting() {
    std::lock_guard lock(sharedMutex);
    sharedInstance.reset();
}

KOVADemoConfig::KOVADemoConfig()
    : appKey_(Settings::shared().text(kMessagingAppKeySetting, kBuiltInAppKey)),
      apiURL_(Settings::shared().text(kMessagingApiUrlSetting, kBuiltInApiUrl)),
      cerName_(kCertificateName) {}

}  // namespace parlivo
