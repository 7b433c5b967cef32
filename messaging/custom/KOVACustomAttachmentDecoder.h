#pragma once

#include <memory>
#include <string>

#include "platform/im/ImAttachmentDecoder.h"

namespace parlivo {

// Turns the JSON of the application's custom message kinds back into attachments. Registered
// with the messaging client at launch; a text that is no JSON object, of an unknown kind or
// that fails its kind's check gives none (the kit then shows the message its own way).
class KOVACustomAttachmentDecoder : public ImAttachmentDecoder {
  public:
    std::shared_ptr<ImCustomAttachment> decodeAttachment(const std::string& content) override;
    // Janken: a hand 1 to 3; burn-after-reading: always; sticker: catalog and name both set;
    // whiteboard: flag 0 or 1. None is not valid.
    static bool checkAttachment(const std::shared_ptr<ImCustomAttachment>& attachment);
};

}  // namespace parlivo
