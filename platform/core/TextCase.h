#pragma once

#include <string>
#include <string_view>

namespace parlivo::text {

// Lower and upper case by Unicode's full rules, the same in every locale.
std::string lowercased(std::string_view utf8);
std::string uppercased(std::string_view utf8);
// The first code point of the text as UTF-8 ("" for an empty text; an ill-formed first
// sequence is taken as it stands).
std::string firstCharacter(std::string_view utf8);

}  // namespace parlivo::text
