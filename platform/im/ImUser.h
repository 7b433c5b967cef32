#pragma once

#include <optional>
#include <string>

#include "platform/core/Value.h"

namespace parlivo {

// A user's profile as the service keeps it (keys "nickName", "avatarUrl", "thumbAvatarUrl",
// "gender", "birth", "mobile", "email", "sign" of the service's profile dictionary).
struct ImUserInfo {
    std::string nickName{};
    std::string avatarUrl{};
    std::string thumbAvatarUrl{};
    int gender = 0;       // 0 unknown, 1 male, 2 female
    std::string birth{};  // "yyyy-MM-dd"
    std::string mobile{};
    std::string email{};
    std::string sign{};

    static ImUserInfo fromProfile(const Value& profile);
};

// A messaging user as the client knows it: the friend list's entry and the fetched profile.
struct ImUser {
    std::string userId;                    // the messaging account
    std::string alias{};                   // the name the signed-in account gave this friend
    std::optional<ImUserInfo> userInfo{};  // a friend's comes with the list; others' none until fetched
};

// The profile fields of updateMyUserInfo, by tag.
enum ImUserInfoField : int {
    ImUserInfoFieldNick = 3,
    ImUserInfoFieldAvatar = 4,
    ImUserInfoFieldSign = 5,
    ImUserInfoFieldGender = 6,  // a number
    ImUserInfoFieldEmail = 7,
    ImUserInfoFieldBirth = 8,  // "yyyy-MM-dd"
    ImUserInfoFieldMobile = 9,
};

enum ImUserOperation : int {
    ImUserOperationAdd = 1,      // becomes a friend at once
    ImUserOperationRequest = 2,  // asks the other side, who must accept
};

// A friend request: the other account, what is asked and the verification message.
struct ImUserRequest {
    std::string userId;
    int operation = ImUserOperationRequest;
    std::string message;
};

}  // namespace parlivo
