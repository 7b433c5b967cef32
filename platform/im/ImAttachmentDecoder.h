#pragma once

#include <memory>
#include <string>

#include "platform/im/ImCustomAttachment.h"

namespace parlivo {

// Turns the JSON text of a custom message back into the application's attachment.
class ImAttachmentDecoder {
  public:
    virtual ~ImAttachmentDecoder() = default;

    // None when the text is not one of the application's kinds.
    virtual std::shared_ptr<ImCustomAttachment> decodeAttachment(const std::string& content) = 0;
};

}  // namespace parlivo
