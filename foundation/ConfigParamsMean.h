#pragma once

#include <cstdint>
#include <string>

namespace parlivo {

// The words for the user role and gender codes of the user record.
class ConfigParamsMean {
  public:
    // 3 "老师", 4 "学生", 5 "家长", 6 "学校管理员"; any other role the empty text.
    static std::string userRoleMeaning(std::int32_t role);
    // 1 "男", 2 "女"; any other the empty text.
    static std::string userGenderMeaning(std::uint64_t gender);
    // True when the login user exists and is a teacher (role 3).
    static bool loginUserIsTeacher();
};

}  // namespace parlivo
