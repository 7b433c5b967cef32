#include "platform/net/RedirectRule.h"

#include <optional>

#include <curl/curl.h>

#include "platform/core/TextCase.h"
#include "platform/net/CurlLibrary.h"

namespace parlivo {

namespace {

struct SchemeAndHost {
    std::string scheme;
    std::string host;
};

// Read by curl's own parser, so the host compared is the one curl would connect to.
std::optional<SchemeAndHost> schemeAndHostOf(const std::string& url) {
    const auto& curl = curlLibrary();
    CURLU* parsed = curl.curl_url();
    if (parsed == nullptr) {
        return std::nullopt;
    }
    std::optional<SchemeAndHost> parts;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl.curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl.curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl.curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        parts = SchemeAndHost{text::lowercased(scheme), text::lowercased(host)};
    }
    curl.curl_free(scheme);
    curl.curl_free(host);
    curl.curl_url_cleanup(parsed);
    return parts;
}

}  // namespace

bool RedirectRule::allows(const std::string& from, const std::string& to) const {
    if (!sameHostOnly) {
        return true;
    }
    const auto origin = schemeAndHostOf(from);
    const auto target = schemeAndHostOf(to);
    return origin && target && origin->host == target->host &&
           !(origin->scheme == "https" && target->scheme != "https");
}

}  // namespace parlivo
