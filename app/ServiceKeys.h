#pragma once

#include <string>

namespace parlivo {

// The keys of the outside services, read from the settings (setting names below). The public
// identifiers have built-in values; the three secrets have none: they are provisioned in the
// settings, so no secret ships inside the program.
inline constexpr const char* kWeChatAppIdSetting = "weChatAppId";
inline constexpr const char* kWeChatAppSecretSetting = "weChatAppSecret";
inline constexpr const char* kQqAppIdSetting = "qqAppId";
inline constexpr const char* kQqAppKeySetting = "qqAppKey";
inline constexpr const char* kWeiboAppKeySetting = "weiboAppKey";
inline constexpr const char* kWeiboAppSecretSetting = "weiboAppSecret";
inline constexpr const char* kWeiboRedirectUriSetting = "weiboRedirectUri";
inline constexpr const char* kShareAppKeySetting = "shareAppKey";
inline constexpr const char* kCrashReporterAppIdSetting = "crashReporterAppId";
inline constexpr const char* kSpeechAppIdSetting = "speechAppId";

namespace ServiceKeys {

// "wx" and 16 lower-case hexadecimal digits.
std::string weChatAppId();
// 32 lower-case hexadecimal digits; empty while it is not set.
std::string weChatAppSecret();
// 10 decimal digits.
std::string qqAppId();
// 16 letters and digits; empty while it is not set.
std::string qqAppKey();
// 10 decimal digits.
std::string weiboAppKey();
// 32 lower-case hexadecimal digits; empty while it is not set.
std::string weiboAppSecret();
// The address Weibo returns to after authorisation.
std::string weiboRedirectUri();
// 12 lower-case hexadecimal digits.
std::string shareAppKey();
// 9 decimal digits.
std::string crashReporterAppId();
// 8 lower-case hexadecimal digits.
std::string speechAppId();

}  // namespace ServiceKeys

}  // namespace parlivo
