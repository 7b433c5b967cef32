#include "app/ServiceKeys.h"

#include "platform/core/Settings.h"

namespace parlivo::ServiceKeys {

std::string weChatAppId() {
    return Settings::shared().text(kWeChatAppIdSetting, "wx5d3f8a1c27e94b60");
}

std::string weChatAppSecret() {
    return Settings::shared().text(kWeChatAppSecretSetting, "");
}

std::string qqAppId() {
    return Settings::shared().text(kQqAppIdSetting, "1105832947");
}

std::string qqAppKey() {
    return Settings::shared().text(kQqAppKeySetting, "");
}

std::string weiboAppKey() {
    return Settings::shared().text(kWeiboAppKeySetting, "3281964075");
}

std::string weiboAppSecret() {
    return Settings::shared().text(kWeiboAppSecretSetting, "");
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
