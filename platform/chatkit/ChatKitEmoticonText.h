#pragma once

#include <string>

namespace parlivo {

namespace ui {
class Label;
}

// A message text with the kit's emoticon codes ("[微笑]") put into a label, for measuring and
// showing alike. Labels draw text only, so a code stands as written.
struct ChatKitEmoticonText {
    static void setText(ui::Label& label, const std::string& text);
};

}  // namespace parlivo
