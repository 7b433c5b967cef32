/*
 * Wraps a kind's data in the JSON envelope that KOVACustomAttachmentDecoder reads back.
 */
#include "messaging/custom/KOVACustomMessageKind.h"

namespace parlivo {

std::string encodeCustomMessage(KOVACustomMessageKind kind, const Value& data) {
    return Value{{"type", static_cast<int>(kind)}, {"data", data}}.dump();
}

}  // namespace parlivo
