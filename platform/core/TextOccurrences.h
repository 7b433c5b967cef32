#pragma once

#include <cstddef>
#include <optional>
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

// Where `target` first occurs in the text at or after the UTF-16 unit `from`, ignoring case
// (Unicode simple case folding), as the platform's case-insensitive search in a range: the
// start and length in UTF-16 units. None for an empty target, a start past the end, or no match.
struct Utf16Match {
    std::size_t location = 0;
    std::size_t length = 0;
};
std::optional<Utf16Match> caseInsensitiveRangeOf(std::string_view text, std::string_view target,
                                                 std::size_t from);

// Whether `target` occurs in the text with case and diacritics ignored (a search "[cd]"): both
// decomposed, their combining marks dropped and their case folded. Never for an empty target.
bool containsIgnoringCaseAndDiacritics(std::string_view text, std::string_view target);

}  // namespace parlivo::text
