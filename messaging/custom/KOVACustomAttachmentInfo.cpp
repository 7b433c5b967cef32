/*
 * Picks one of two given insets by the message's direction, so each kind supplies only its
 * numbers.
 */
#include "messaging/custom/KOVACustomAttachmentInfo.h"

#include "platform/im/ImMessage.h"

namespace parlivo {

ui::EdgeInsets KOVACustomAttachmentInfo::bubbleInsets(const ImMessage& message, ui::EdgeInsets outgoing,
                                                      ui::EdgeInsets incoming) {
    return message.isOutgoingMsg() ? outgoing : incoming;
}

}  // namespace parlivo
