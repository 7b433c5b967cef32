/*
 * Builds server addresses from the settings store, falling back to the built-in ones. Each
 * function reads its setting again when called, so a changed setting counts from the next call.
 * Addresses are joined by plain concatenation, which works because the API, content and public
 * content bases get a closing slash while the package host loses its own.
 */
#include "foundation/ServerSettings.h"

#include "platform/core/Settings.h"

namespace parlivo::ServerSettings {

namespace {

constexpr const char* kBuiltInApiServer = "https://api.parlivo.com/api/v3/";
constexpr const char* kBuiltInContentServer = "https://content.parlivo.com/";
constexpr const char* kBuiltInPackageHost = "http://packages.parlivo.com";
constexpr const char* kBuiltInShareLink = "http://www.parlivo.com/";
constexpr const char* kBuiltInPublicContent = "http://static.parlivo.com/";

// "host/a" becomes "host/a/", while "host/a/" stays as it is. An empty address stays empty instead
// of turning into "/".
std::string withTrailingSlash(std::string address) {
    if (!address.empty() && address.back() != '/') {
        address += '/';
    }
    return address;
}

}  // namespace

std::string apiBaseUrl() {
    return withTrailingSlash(Settings::shared().text(kApiServerSetting, kBuiltInApiServer));
}

std::string contentBaseUrl() {
    return withTrailingSlash(Settings::shared().text(kContentServerSetting, kBuiltInContentServer));
}

std::string accessValue() {
    return Settings::shared().text(kApiAccessValueSetting, "");
}

// The base already ends in a slash, so a path that starts with one would give a double slash.
std::string apiUrl(const std::string& path) {
    return apiBaseUrl() + path;
}

std::string contentUrl(const std::string& path) {
    return contentBaseUrl() + path;
}

std::string packageHostBaseUrl() {
    std::string address = Settings::shared().text(kPackageHostSetting, kBuiltInPackageHost);
    // Strips every closing slash, so "host//" becomes "host"; wholeBookPackageUrl supplies its own
    // slash before "images".
    while (!address.empty() && address.back() == '/') {
        address.pop_back();
    }
    return address;
}

std::string wholeBookPackageUrl(const std::string& bookCode) {
    return packageHostBaseUrl() + "/images/" + bookCode + "-all.zip";
}

std::string shareLinkUrl() {
    return Settings::shared().text(kShareLinkSetting, kBuiltInShareLink);
}

std::string shareLogoUrl() {
    return withTrailingSlash(Settings::shared().text(kPublicContentSetting, kBuiltInPublicContent)) +
           "others/logo.png";
}

}  // namespace parlivo::ServerSettings
