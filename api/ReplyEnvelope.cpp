/*
 * Reads the outcome of a server reply from its "success" and "data" fields. Both readings of
 * "success" go through successField, so they treat a missing field alike.
 */
#include "api/ReplyEnvelope.h"

#include "foundation/text/NSDictionarysafeObjectForKeyValue.h"
#include "platform/core/Text.h"

namespace parlivo::ReplyEnvelope {

namespace {

Value successField(const Value& reply) {
    // A reply that is not an object, such as an array or plain text, yields null here just as a
    // missing field does, so callers need no check of their own.
    if (!reply.is_object()) {
        return nullptr;
    }
    const auto found = reply.find("success");
    return found == reply.end() ? Value() : *found;
}

}  // namespace

bool succeeded(const Value& reply) {
    return valueBoolValue(successField(reply));
}

bool succeededAsInteger(const Value& reply) {
    return valueIntegerValue(successField(reply)) != 0;
}

std::string refusalMessage(const Value& reply) {
    std::string message = NSDictionarysafeObjectForKeyValue::safeObjectForKey(reply, "data");
    // Covers text made only of blanks as well as a missing message.
    if (text::isBlank(message)) {
        return kBlankRefusal;
    }
    return message;
}

}  // namespace parlivo::ReplyEnvelope
