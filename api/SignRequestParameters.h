#pragma once

#include <string>

#include "platform/core/Value.h"

namespace parlivo {

// The settings key of the content server's signing constant (32 hexadecimal digits shared
// with the server). It comes with the server deployment, so there is no built-in value.
inline constexpr const char* kContentSignKeySetting = "contentServerSignKey";

// A copy of the parameters with every value as text (null as the empty text) and "sign"
// added: the lower-case hex MD5 of "key=value" pairs, keys in localized case-insensitive
// order, with no separator, followed by the signing constant. A caller's own "sign" is
// signed like any key, then replaced. The input is not changed.
Value signRequestParameters(const Value& parameters);

}  // namespace parlivo
