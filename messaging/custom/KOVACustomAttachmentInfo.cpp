#include "messaging/custom/KOVACustomAttachmentInfo.h"

#include "platform/im/ImMessage.h"

namespace parlivo {

ui::EdgeInsets KOVACustomAttachmentInfo::bubbleInsets(const ImMessage& message, double top, double left,
                                                      double bottom, double right) {
    return message.isOutgoingMsg() ? ui::EdgeInsets{top, left, bottom, right}
                                   : ui::EdgeInsets{top, right, bottom, left};
}

}  // namespace parlivo
