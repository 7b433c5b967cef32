/*
 * Turns the stored sign-in into a dictionary and back, using a class name entry to recognise its
 * own archives.
 */
#include "messaging/managers/LoginData.h"

namespace parlivo {

namespace {
constexpr const char* kClassKey = "$class";
constexpr const char* kClassName = "LoginData";

// An absent key and a value that is not text both give the empty string, so decode need not tell
// them apart.
std::string textUnder(const Value& archive, const char* key) {
    const auto found = archive.find(key);
    return found != archive.end() && found->is_string() ? found->get<std::string>() : std::string();
}
}  // namespace

Value LoginData::encode() const {
    Value archive = {{kClassKey, kClassName}};
    if (!account.empty()) {
        archive["account"] = account;
    }
    if (!token.empty()) {
        archive["token"] = token;
    }
    return archive;
}

std::optional<LoginData> LoginData::decode(const Value& archive) {
    if (!archive.is_object() || textUnder(archive, kClassKey) != kClassName) {
        return std::nullopt;
    }
    // An archive with the class name and only account "a" decodes to account "a" and an empty
    // token, which encode writes back unchanged.
    return LoginData{textUnder(archive, "account"), textUnder(archive, "token")};
}

}  // namespace parlivo
