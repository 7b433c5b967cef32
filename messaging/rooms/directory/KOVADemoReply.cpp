#include "messaging/rooms/directory/KOVADemoReply.h"

#include "messaging/util/NSDictionaryKOVAJson.h"
#include "platform/core/Value.h"

namespace parlivo::kovademo {

KOVADemoError invalidData() {
    return KOVADemoError{kKOVADemoErrorDomain, -1, "invalid data"};
}

std::optional<KOVADemoError> replyError(const std::optional<Value>& reply,
                                        const std::optional<KOVADemoError>& error) {
    if (error) {
        return error;
    }
    // Reported, not taken for an empty success: the caller would show nothing, or a success.
    if (!reply || !reply->is_object()) {
        return invalidData();
    }
    const auto res = NSDictionaryKOVAJson::jsonInteger(*reply, "res");
    if (res != 200) {
        return KOVADemoError{kKOVADemoErrorDomain, static_cast<int>(res), ""};
    }
    return std::nullopt;
}

}  // namespace parlivo::kovademo
