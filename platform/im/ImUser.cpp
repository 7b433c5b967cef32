/*
 * Reads a profile dictionary field by field; a missing key or a value of the wrong type leaves
 * that field at its default.
 */
#include "platform/im/ImUser.h"

namespace parlivo {

ImUserInfo ImUserInfo::fromProfile(const Value& profile) {
    // The tests run from left to right, so a key is read only once it is known to exist.
    const auto text = [&](const char* key) {
        return profile.is_object() && profile.contains(key) && profile[key].is_string()
                   ? profile[key].get<std::string>()
                   : std::string();
    };
    ImUserInfo info;
    info.nickName = text("nickName");
    info.avatarUrl = text("avatarUrl");
    info.thumbAvatarUrl = text("thumbAvatarUrl");
    info.birth = text("birth");
    info.mobile = text("mobile");
    info.email = text("email");
    info.sign = text("sign");
    // A gender sent as the text "1" is no integer and leaves 0.
    if (profile.is_object() && profile.contains("gender") && profile["gender"].is_number_integer()) {
        info.gender = profile["gender"].get<int>();
    }
    return info;
}

}  // namespace parlivo
