#pragma once

#include <string>
#include <string_view>

namespace parlivo::AccountText {

// The account forms' reading of a text: the text "null" counts as the empty text, anything
// else is trimmed of white space and line breaks at both ends.
std::string normalised(std::string_view text);

}  // namespace parlivo::AccountText
