#include "platform/net/RedirectRule.h"

#include <optional>

#include <curl/curl.h>

#include "platform/core/TextCase.h"
#include "platform/net/CurlLibrary.h"

namespace parlivo {

namespace {

// Where a transfer connects: another port of a host is another server.
struct Origin {
    std::string scheme;
    std::string host;
    std::string port;  // the scheme's default when the address names none
};

// Read by curl's own parser, so the host and port compared are the ones curl would connect to.
std::optional<Origin> originOf(const std::string& url) {
    const auto& curl = curlLibrary();
    CURLU* parsed = curl.curl_url();
    if (parsed == nullptr) {
        return std::nullopt;
    }
    std::optional<Origin> origin;
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    if (curl.curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl.curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl.curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl.curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        origin = Origin{text::lowercased(scheme), text::lowercased(host), port};
    }
    curl.curl_free(scheme);
    curl.curl_free(host);
    curl.curl_free(port);
    curl.curl_url_cleanup(parsed);
    return origin;
}

}  // namespace

bool RedirectRule::allows(const std::string& from, const std::string& to) const {
    if (!sameHostOnly) {
        return true;
    }
    const auto origin = originOf(from);
    const auto target = originOf(to);
    if (!origin || !target || origin->host != target->host) {
        return false;
    }
    // The one move between schemes: the host's own upgrade from plain http to https, each on
    // its default port.
    const bool upgrade = origin->scheme == "http" && origin->port == "80" && target->scheme == "https" &&
                         target->port == "443";
    return upgrade || (origin->scheme == target->scheme && origin->port == target->port);
}

}  // namespace parlivo
