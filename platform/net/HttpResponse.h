#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/ValueFwd.h"

namespace parlivo {

// The status line and header fields of one HTTP reply, as received.
struct HttpResponse {
    std::string url;  // the address that answered
    int statusCode = 0;
    std::vector<std::pair<std::string, std::string>> headerFields;  // in the order received

    // The first field of that name, compared without regard to case; none when absent.
    std::optional<std::string> header(std::string_view name) const;
    // Every field as a dictionary from name to value (a repeated name keeps its last value).
    Value allHeaderFields() const;
    // The media type of "Content-Type" in lower case, without parameters; empty when absent.
    std::string mimeType() const;
    // "Content-Length", or -1 when absent or unreadable.
    std::int64_t expectedContentLength() const;
    bool isRedirect() const { return statusCode >= 300 && statusCode <= 399; }
};

}  // namespace parlivo
