/*
 * Answers every message text with a null attachment, without looking at the text.
 */
#include "messaging/KOVACustomAttachmentDecoder.h"

namespace parlivo {

std::shared_ptr<ImCustomAttachment> KOVACustomAttachmentDecoder::decodeAttachment(const std::string&) {
    return nullptr;
}

}  // namespace parlivo
