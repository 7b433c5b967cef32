/*
 * Turns numeric role and gender codes into fixed Chinese words and tests the login user's role
 * against the same teacher constant the wording uses.
 */
#include "foundation/ConfigParamsMean.h"

#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"

namespace parlivo {

namespace {
constexpr std::int32_t kRoleTeacher = 3;
}

std::string ConfigParamsMean::userRoleMeaning(std::int32_t role) {
    switch (role) {
        case kRoleTeacher:
            return "老师";
        case 4:
            return "学生";
        case 5:
            return "家长";
        case 6:
            return "学校管理员";
        default:
            return "";
    }
}

std::string ConfigParamsMean::userGenderMeaning(std::uint64_t gender) {
    switch (gender) {
        case 1:
            return "男";
        case 2:
            return "女";
        default:
            return "";
    }
}

bool ConfigParamsMean::loginUserIsTeacher() {
    auto user = ConfigGlobal::loginUser();
    // The null check comes first because a sign-out leaves no user; that case answers false.
    return user && user->userRole() == kRoleTeacher;
}

}  // namespace parlivo
