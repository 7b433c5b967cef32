#pragma once

#include <string>
#include <string_view>

namespace parlivo::text {

// The text with its control characters (C0 with NUL, DEL and C1) written as escapes, so that a
// terminal shows them instead of obeying them: "\n", "\r" and "\t", the others "\x1b" (C1 as
// "\u009b"). Everything else, backslashes and ill-formed bytes included, is kept as it is.
std::string withVisibleControls(std::string_view utf8);

}  // namespace parlivo::text
