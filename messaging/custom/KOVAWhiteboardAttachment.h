#pragma once

#include <cstdint>
#include <string>

#include "messaging/custom/KOVACustomAttachmentInfo.h"
#include "platform/im/ImCustomAttachment.h"

namespace parlivo {

// A whiteboard notice: 0 a session was started, 1 it has ended.
class KOVAWhiteboardAttachment : public ImCustomAttachment, public KOVACustomAttachmentInfo {
  public:
    std::int64_t flag = 0;

    std::string encodeAttachment() const override;
    // The notice's text; empty for any other flag.
    std::optional<std::string> formatedMessage() const override;
};

}  // namespace parlivo
