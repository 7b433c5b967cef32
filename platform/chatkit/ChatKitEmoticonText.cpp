#include "platform/chatkit/ChatKitEmoticonText.h"

#include "platform/ui/Label.h"

namespace parlivo {

void ChatKitEmoticonText::setText(ui::Label& label, const std::string& text) {
    label.setText(text);
}

}  // namespace parlivo
