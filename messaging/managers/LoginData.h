#pragma once

#include <optional>
#include <string>

#include "platform/core/Value.h"

namespace parlivo {

// The stored messaging sign-in: the messaging account and its token.
struct LoginData {
    std::string account;
    std::string token;

    // The archive dictionary: keys "account" and "token", each only when its text is not
    // empty, and the class name under "$class".
    Value encode() const;
    // None unless the archive is a LoginData; an absent key gives the empty text.
    static std::optional<LoginData> decode(const Value& archive);
};

}  // namespace parlivo
