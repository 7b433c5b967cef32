/*
 * Answers the kit's questions on cell name, size and insets by passing them to the attachment of
 * the message last given to setMessage.
 */
#include "messaging/cells/KOVASessionCustomContentConfig.h"

#include "platform/im/ImCustomObject.h"

namespace parlivo {

void KOVASessionCustomContentConfig::setMessage(std::shared_ptr<ImMessage> message) {
    message_ = std::move(message);
    // Either cast may fail: the content may not be custom, or its attachment may not describe a
    // layout. Both cases leave attachmentInfo_ null.
    const auto custom =
        message_ ? std::dynamic_pointer_cast<ImCustomObject>(message_->messageObject) : nullptr;
    attachmentInfo_ =
        custom ? std::dynamic_pointer_cast<KOVACustomAttachmentInfo>(custom->attachment) : nullptr;
}

std::string KOVASessionCustomContentConfig::cellContent() {
    // attachmentInfo_ is derived from message_, so when it is set message_ is too and can be
    // dereferenced.
    return attachmentInfo_ ? attachmentInfo_->cellContent(*message_) : std::string();
}

ui::Size KOVASessionCustomContentConfig::contentSize(double cellWidth) {
    return attachmentInfo_ ? attachmentInfo_->contentSize_cellWidth(*message_, cellWidth) : ui::Size{};
}

ui::EdgeInsets KOVASessionCustomContentConfig::contentViewInsets() {
    return attachmentInfo_ ? attachmentInfo_->contentViewInsets(*message_) : ui::EdgeInsets{};
}

}  // namespace parlivo
