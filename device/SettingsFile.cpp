/*
 * Fills the shared settings from one file, with the address settings handed to the loader for
 * checking, and then warns of keys found in neither list above the functions. The check for
 * missing server keys reads the same shared settings, so it tells something only after the load.
 */
#include "device/SettingsFile.h"

#include <vector>

#include <spdlog/spdlog.h>

#include "api/SignRequestParameters.h"
#include "app/ServiceKeys.h"
#include "foundation/ServerSettings.h"
#include "messaging/config/KOVADemoConfig.h"
#include "platform/core/Settings.h"
#include "platform/im/ImResourceService.h"

namespace parlivo {

namespace {

// The settings that hold addresses: each must be an http or https address with a host.
const std::vector<std::string> kAddressSettings{
    kApiServerSetting,     kContentServerSetting,   kPackageHostSetting, kShareLinkSetting,
    kPublicContentSetting, kMessagingApiUrlSetting, kImUploadUrlSetting, kWeiboRedirectUriSetting};

// The other settings: identifiers, keys and secrets.
const std::vector<std::string> kValueSettings{
    kApiAccessValueSetting,  kContentSignKeySetting, kMessagingAppKeySetting,    kWeChatAppIdSetting,
    kWeChatAppSecretSetting, kQqAppIdSetting,        kQqAppKeySetting,           kWeiboAppKeySetting,
    kWeiboAppSecretSetting,  kShareAppKeySetting,    kCrashReporterAppIdSetting, kSpeechAppIdSetting};

}  // namespace

void warnOfMissingServerKeys() {
    const auto& settings = Settings::shared();
    // An absent key and an empty one count alike, because the fallback is the empty text. The
    // warning gives the setting's name alone.
    if (settings.text(kApiAccessValueSetting, "").empty()) {
        spdlog::warn("setting {} is missing: API requests carry an empty access value",
                     kApiAccessValueSetting);
    }
    if (settings.text(kContentSignKeySetting, "").empty()) {
        spdlog::warn("setting {} is missing: content requests are signed without it", kContentSignKeySetting);
    }
}

// A setting newly read by the application belongs in one of the two lists: left out of both, it
// would be reported as ignored although it is used.
void loadSettingsFile(const std::optional<std::string>& named) {
    auto& settings = Settings::shared();
    if (named) {
        settings.load(*named, Settings::IfMissing::Fail, kAddressSettings);
    } else {
        // Without a named file a missing one is no error: the built-in values then apply.
        settings.load(Settings::defaultPath(), Settings::IfMissing::UseBuiltIns, kAddressSettings);
    }
    std::vector<std::string> known = kAddressSettings;
    known.insert(known.end(), kValueSettings.begin(), kValueSettings.end());
    // The address settings count as known too, so the list joins both kinds before the file's keys
    // are compared with it.
    for (const auto& key : settings.unknownKeys(known)) {
        spdlog::warn("settings file {} names an unknown setting \"{}\", which is ignored", settings.path(),
                     key);
    }
}

}  // namespace parlivo
