#pragma once

#include <string>

#include "platform/core/Value.h"

namespace parlivo::NSDictionarysafeObjectForKeyValue {

// Reads a server reply field or a package value as text: a missing key or a null gives the
// empty text, anything else its description (12 -> "12", 1.5 -> "1.5", the text "null" stays
// "null"). A value that is not a dictionary has no keys, so it gives the empty text too.
std::string safeObjectForKey(const Value& dictionary, const std::string& key);

}  // namespace parlivo::NSDictionarysafeObjectForKeyValue
