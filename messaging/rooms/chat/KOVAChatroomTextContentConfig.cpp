/*
 * Measures a text row by laying the message out in a label of its own, made on first use and kept
 * for later calls.
 */
#include "messaging/rooms/chat/KOVAChatroomTextContentConfig.h"

#include <algorithm>
#include <limits>

#include "platform/chatkit/ChatKitEmoticonText.h"
#include "platform/widgets/RichLabel.h"

namespace parlivo {

ui::Size KOVAChatroomTextContentConfig::contentSize(double cellWidth) {
    if (!label_) {
        label_ = RichLabel::create();
        label_->setFont(ui::Font::systemFontOfSize(kFontSize));
    }
    ChatKitEmoticonText::setText(*label_, message_ ? message_->text : std::string());
    // A cell 320 wide leaves 175 for text; one 100 wide gives 0, not -45. The height is unlimited.
    return label_->sizeThatFits(
        {std::max(0.0, cellWidth - kReservedWidth), std::numeric_limits<double>::max()});
}

}  // namespace parlivo
