// Arbitrary bytes as the JSON text of a custom message that another user sent. Beyond memory
// errors it checks the decoder's promises: what it gives passes its kind's check, and the
// text the attachment encodes to decodes again to an attachment that encodes to that text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "messaging/custom/KOVACustomAttachmentDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using parlivo::KOVACustomAttachmentDecoder;
    KOVACustomAttachmentDecoder decoder;
    const auto attachment = decoder.decodeAttachment(std::string(reinterpret_cast<const char*>(data), size));
    if (!attachment) {
        return 0;
    }
    if (!KOVACustomAttachmentDecoder::checkAttachment(attachment)) {
        std::abort();
    }
    const std::string encoded = attachment->encodeAttachment();
    const auto again = decoder.decodeAttachment(encoded);
    if (!again || again->encodeAttachment() != encoded) {
        std::abort();
    }
    return 0;
}
