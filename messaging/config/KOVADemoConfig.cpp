/*
 * Builds the one shared messaging configuration, taking the key and server address from the
 * settings with built-in fallbacks; later changes to the settings do not reach it.
 */
#include "messaging/config/KOVADemoConfig.h"

#include "platform/core/Settings.h"
#include "platform/core/SingleInstance.h"

namespace parlivo {

namespace {
// Built-in values; the settings file overrides them.
constexpr const char* kBuiltInAppKey = "5ef299b068a96e0bfb344b6113062bf1";
constexpr const char* kBuiltInApiUrl = "https://im.parlivo.example/api";
// Unlike the two values above, this one has no setting that overrides it.
constexpr const char* kCertificateName = "ENTERPRISE";
}  // namespace

std::shared_ptr<KOVADemoConfig> KOVADemoConfig::sharedConfig() {
    return SingleInstance<KOVADemoConfig>::get(
        [] { return std::shared_ptr<KOVADemoConfig>(new KOVADemoConfig()); });
}

KOVADemoConfig::KOVADemoConfig()
    : appKey_(Settings::shared().text(kMessagingAppKeySetting, kBuiltInAppKey)),
      apiURL_(Settings::shared().text(kMessagingApiUrlSetting, kBuiltInApiUrl)),
      cerName_(kCertificateName) {}

}  // namespace parlivo
