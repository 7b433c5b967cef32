/*
 * Shortens an address by plain text search, without a full parse: "u:p@h/a?b" becomes "h/a".
 */
#include "platform/net/RedactedUrl.h"

namespace parlivo {

std::string redactedUrl(const std::string& url) {
    std::string redacted = url.substr(0, url.find_first_of("?#"));
    const auto scheme = redacted.find("://");
    const auto hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const auto at = redacted.find('@', hostStart);
    // An "@" after the first slash belongs to the path and stays.
    if (at != std::string::npos && at < redacted.find('/', hostStart)) {
        redacted.erase(hostStart, at + 1 - hostStart);
    }
    return redacted;
}

}  // namespace parlivo
