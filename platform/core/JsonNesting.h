#pragma once

#include <string_view>

#include "platform/core/Value.h"

namespace parlivo {

// The deepest that JSON from outside (a server's reply, what another user's device sent, a
// stored copy of either) may nest. Parsing copes with any depth, but copying, comparing or
// printing a value recurses once per level, and a value 20,000 deep overflows the stack there.
inline constexpr int kMaxJsonNesting = 256;

// Whether the JSON text's arrays and objects nest deeper than `limit`, brackets inside strings
// aside; read before parsing, so a deep value is never built.
bool nestsDeeperThan(std::string_view json, int limit);
// The same of a value built already, read without recursion: before it is copied or printed.
bool valueNestsDeeperThan(const Value& value, int limit);

// The JSON text parsed, or a discarded value when it is not JSON or nests deeper than
// kMaxJsonNesting: the one way to read JSON that another user's device sent, as it arrives or
// as a store kept it.
Value parseBoundedJson(std::string_view json);

}  // namespace parlivo
