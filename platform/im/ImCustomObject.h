#pragma once

#include <memory>
#include <string>

#include "platform/core/CallLog.h"
#include "platform/im/ImAttachmentDecoder.h"
#include "platform/im/ImCustomAttachment.h"
#include "platform/im/ImMessageObject.h"

namespace parlivo {

// The content of a custom message: the application's attachment.
class ImCustomObject : public ImMessageObject {
  public:
    std::shared_ptr<ImCustomAttachment> attachment;

    int type() const override { return kImMessageTypeCustom; }
    // {"content": the attachment's JSON text}; an empty text without an attachment.
    Value encode() const override;

    // The decoder of every custom message the process reads; the client keeps it.
    static void registerDecoder(std::shared_ptr<ImAttachmentDecoder> decoder);
    static std::shared_ptr<ImAttachmentDecoder> decoder();
    static const CallLog& callLog();

    // The content of a custom message read from its JSON text, through the decoder; its
    // attachment is none without a decoder or when the decoder does not know the text.
    static ImCustomObject decode(const std::string& content);
};

}  // namespace parlivo
