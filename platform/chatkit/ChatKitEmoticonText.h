#pragma once

#include <string>

namespace parlivo {

namespace ui {
class Label;
}

// A message text with the kit's emoticon codes ("[微笑]") put into a label, for measuring and
// showing alike: each code of a default emoticon becomes its picture, as tall and as wide as a
// line of the label's font, standing on one character (U+FFFC) of the label's text. Anything
// else in brackets stays as written; a text without codes is set plainly.
struct ChatKitEmoticonText {
    static void setText(ui::Label& label, const std::string& text);
};

}  // namespace parlivo
