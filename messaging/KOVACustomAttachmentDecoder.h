#pragma once

#include <memory>
#include <string>

#include "platform/im/ImAttachmentDecoder.h"

namespace parlivo {

// Turns the JSON of the application's custom message kinds back into attachments. Registered
// with the messaging client at launch; the kinds come with the chat screens, so until then
// every text decodes to nothing (the message shows as unknown).
class KOVACustomAttachmentDecoder : public ImAttachmentDecoder {
  public:
    std::shared_ptr<ImCustomAttachment> decodeAttachment(const std::string& content) override;
};

}  // namespace parlivo
