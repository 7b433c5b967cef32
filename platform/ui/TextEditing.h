#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui/Range.h"

namespace parlivo::ui {

// Helpers of the editable texts (text field, text view); ranges are in UTF-16 units.

// Replaces `range` (clamped to the text) of `text` by `replacement`, in place; `length` is the
// text's length in UTF-16 units, kept up to date. At the end of the text, where typing goes, it
// costs the replacement only, not the text before it.
void replaceUtf16Range(std::string& text, std::size_t& length, Range range, const std::string& replacement);
// The range of the last character as the delete key takes it (text::lastCharacterStart: an
// emoji whole, with its skin tone or the others it joins); empty at 0 for an empty text.
Range lastCharacterRange(const std::string& text);
// The keystrokes that type `text`: one per character (code point).
std::vector<std::string> keystrokesOf(const std::string& text);
// One "•" per character, as secure entry shows a text.
std::string secureDots(const std::string& text);

}  // namespace parlivo::ui
