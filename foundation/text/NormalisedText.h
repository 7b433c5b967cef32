#pragma once

#include <string>
#include <string_view>

namespace parlivo::NormalisedText {

// How forms and rows read a server or typed text: the text "null" counts as the empty text, anything
// else is trimmed of white space and line breaks at both ends.
std::string normalised(std::string_view text);

}  // namespace parlivo::NormalisedText
