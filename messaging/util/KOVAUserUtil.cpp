/*
 * Looks for an account by walking the signed-in user's friend list up to the first equal id, so
 * the cost grows with the list, and turns gender numbers into fixed labels.
 */
#include "messaging/util/KOVAUserUtil.h"

#include "platform/im/ImClient.h"

namespace parlivo {

bool KOVAUserUtil::isMyFriend(const std::string& account) {
    for (const auto& user : ImClient::instance()->userService()->myFriends()) {
        if (user.userId == account) {
            return true;
        }
    }
    return false;
}

std::string KOVAUserUtil::genderString(std::int64_t gender) {
    switch (gender) {
        case 0:
            return "未知";
        case 1:
            return "男";
        case 2:
            return "女";
        default:
            return "";
    }
}

}  // namespace parlivo
