#pragma once

#include <optional>
#include <string>

#include "platform/core/Value.h"

namespace parlivo::NSStringValid {

// Form validators. Lengths count UTF-16 units, as the forms did (an emoji counts as two).
bool validateMobile(const std::string& text);    // exactly 11 characters, any characters
bool validateEmail(const std::string& text);     // name@domain.tld with a 2- to 4-letter ending
bool validatePassword(const std::string& text);  // 6 to 20 characters
bool validateNumber(const std::string& text);    // digits only; the empty text is valid
// Every character of the text occurs in `compareStr`; the empty text is always valid.
bool validateIsFitText_compareStr(const std::string& text, const std::string& compareStr);
// One or more characters U+4E00 to U+9FA5 and nothing else.
bool isChinese(const std::string& text);

// The addresses of the interfaces that are up and not loopback, keyed "<interface>/ipv4" or
// "<interface>/ipv6"; none when there is no such address or the list cannot be read.
std::optional<Value> getIPAddresses();
// The first address found under "en0" then "pdp_ip0", in the preferred family first; "0.0.0.0"
// when there is none (as on most machines that name their interfaces otherwise).
std::string getIPAddress(bool preferIPv4);

}  // namespace parlivo::NSStringValid
