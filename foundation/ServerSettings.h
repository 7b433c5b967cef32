#pragma once

#include <string>

namespace parlivo {

// The settings keys of the two servers and of the application's access value. The access
// value (32 hexadecimal digits) is provisioned with the API server, so it has no built-in
// value; the addresses default to the production servers.
inline constexpr const char* kApiServerSetting = "apiServerBaseUrl";
inline constexpr const char* kContentServerSetting = "contentServerBaseUrl";
inline constexpr const char* kApiAccessValueSetting = "apiAccessValue";
inline constexpr const char* kPackageHostSetting = "packageHostBaseUrl";
// What the share panel shares: the public book website's front page and the public content
// server that holds the application's logo.
inline constexpr const char* kShareLinkSetting = "shareLinkUrl";
inline constexpr const char* kPublicContentSetting = "publicContentBaseUrl";

namespace ServerSettings {

// The API server's base address, ending in "api/v3/".
std::string apiBaseUrl();
// The content server's base address (its paths begin with "api/v1/"), ending in "/".
std::string contentBaseUrl();
// The value sent as "auth"; empty while it is not set.
std::string accessValue();

// The API server's address of an endpoint path such as "user/login.do".
std::string apiUrl(const std::string& path);
// The content server's address of a path such as "api/v1/books".
std::string contentUrl(const std::string& path);

// The host that serves the packages the content server points to, without a trailing "/".
std::string packageHostBaseUrl();
// The whole-book package of a book code on that host: "<host>/images/<code>-all.zip".
std::string wholeBookPackageUrl(const std::string& bookCode);

// The shared link, as the setting gives it.
std::string shareLinkUrl();
// The logo on the public content server: "<server>/others/logo.png".
std::string shareLogoUrl();

}  // namespace ServerSettings

}  // namespace parlivo
