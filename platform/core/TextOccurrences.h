#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace parlivo::text {

// Every occurrence of `target` replaced, left to right without overlaps; an empty target
// replaces nothing.
std::string replacingOccurrences(std::string_view text, std::string_view target,
                                 std::string_view replacement);

// The pieces between the separators, empty pieces included: "a||b" at "|" gives "a", "", "b",
// and the empty text gives one empty piece. An empty separator gives the whole text.
std::vector<std::string> componentsSeparatedByString(std::string_view text, std::string_view separator);

}  // namespace parlivo::text
