// Arbitrary bytes as the JSON text of a stored message, read as a device's store and the
// service read one back (no deeper than the nesting limit; custom messages through the
// application's decoder). Beyond memory errors and exceptions it checks the decoder's promise
// that a message it reads encodes to a dictionary that reads back to a message encoding to that
// same dictionary: what one device keeps is what the next copy of it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "messaging/custom/KOVACustomAttachmentDecoder.h"
#include "platform/core/JsonNesting.h"
#include "platform/im/ImCustomObject.h"
#include "platform/im/ImMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace parlivo;
    static const bool decoderRegistered = [] {
        ImCustomObject::registerDecoder(std::make_shared<KOVACustomAttachmentDecoder>());
        return true;
    }();
    (void)decoderRegistered;

    const auto fields = parseBoundedJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (fields.is_discarded()) {
        return 0;
    }
    const auto message = ImMessage::decode(fields);
    if (!message) {
        return 0;
    }
    const Value encoded = message->encode();
    const auto again = ImMessage::decode(encoded);
    if (!again || again->encode() != encoded) {
        std::abort();
    }
    return 0;
}
