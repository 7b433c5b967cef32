#pragma once

#include <string>

namespace parlivo {

// The address without its query, fragment and user information: what the client logs, since
// queries carry tokens, signatures, passwords and device ids.
std::string redactedUrl(const std::string& url);

}  // namespace parlivo
