#pragma once

#include <memory>
#include <string>

#include "messaging/custom/KOVACustomAttachmentInfo.h"
#include "platform/chatkit/ChatKitCellLayoutConfig.h"
#include "platform/im/ImMessage.h"

namespace parlivo {

// The kit's layout questions about one custom message, answered by its attachment.
class KOVASessionCustomContentConfig : public ChatKitContentConfig {
  public:
    const std::shared_ptr<ImMessage>& message() const { return message_; }
    const std::shared_ptr<KOVACustomAttachmentInfo>& attachmentInfo() const { return attachmentInfo_; }
    // Keeps the message and its custom attachment (none for another content).
    void setMessage(std::shared_ptr<ImMessage> message);

    // Without an attachment: no class, no size, no insets.
    std::string cellContent() override;
    ui::Size contentSize(double cellWidth) override;
    ui::EdgeInsets contentViewInsets() override;

  private:
    std::shared_ptr<ImMessage> message_;
    std::shared_ptr<KOVACustomAttachmentInfo> attachmentInfo_;
};

}  // namespace parlivo
