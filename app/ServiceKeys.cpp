#include "app/ServiceKeys.h"

#include <mutex>

#include <spdlog/spdlog.h>

#include "platform/core/Settings.h"

namespace parlivo::ServiceKeys {

namespace {

std::string secret(const char* setting, std::once_flag& warned) {
    const std::string value = Settings::shared().text(setting, "");
    if (value.empty()) {
        std::call_once(warned, [setting] {
            spdlog::warn("setting {} is missing: the service is configured without it", setting);
        });
    }
    return value;
}

}  // namespace

std::string weChatAppId() {
    return Settings::shared().text(kWeChatAppIdSetting, "wx5d3f8a1c27e94b60");
}

std::string weChatAppSecret() {
    static std::once_flag warned;
    return secret(kWeChatAppSecretSetting, warned);
}

std::string qqAppId() {
    return Settings::shared().text(kQqAppIdSetting, "1105832947");
}

std::string qqAppKey() {
    static std::once_flag warned;
    return secret(kQqAppKeySetting, warned);
}

std::string weiboAppKey() {
    return Settings::shared().text(kWeiboAppKeySetting, "3281964075");
}

std::string weiboAppSecret() {
    static std::once_flag warned;
    return secret(kWeiboAppSecretSetting, warned);
}

std::string weiboRedirectUri() {
    return Settings::shared().text(kWeiboRedirectUriSetting, "https://api.weibo.com/oauth2/default.html");
}

std::string shareAppKey() {
    return Settings::shared().text(kShareAppKeySetting, "4e7b19c2a05d");
}

std::string crashReporterAppId() {
    return Settings::shared().text(kCrashReporterAppIdSetting, "900047315");
}

std::string speechAppId() {
    return Settings::shared().text(kSpeechAppIdSetting, "5a9c03e1");
}

}  // namespace parlivo::ServiceKeys
