#pragma once

#include <string_view>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"

namespace parlivo::ui {

// The HTML document import for the books' text markup: B, I, U, BR, P (ALIGN), FONT (FACE,
// COLOR "#RRGGBB", KERNING, SIZE 1–7 or ±n from 3), TEXTFORMAT (LEADING), character
// references and named entities, "&nbsp" also without its semicolon. Other tags are dropped
// and their text kept; white space collapses as in HTML. The markup is only read: nothing it
// names is fetched, opened or run, and what is not a tag ("a < b", an unclosed "<") is text.
// `font` is the font of text outside any FONT SIZE, B or I.
AttributedString attributedStringWithHtml(std::string_view html, const Font& font);

}  // namespace parlivo::ui
