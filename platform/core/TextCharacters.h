#pragma once

#include <cstddef>
#include <string_view>

namespace parlivo::text {

// Where the text's last user-perceived character begins, in bytes: an extended grapheme
// cluster, as a keyboard's delete key takes it (an emoji with its skin tone, a flag, a family
// joined by zero-width joiners, a letter with its combining accents). 0 for the empty text.
std::size_t lastCharacterStart(std::string_view utf8);

}  // namespace parlivo::text
