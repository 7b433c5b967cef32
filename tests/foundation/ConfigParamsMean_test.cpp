/*
 * Checks the fixed tables that turn role and gender numbers into Chinese labels, with an empty
 * text for numbers outside them.
 */
#include "foundation/ConfigParamsMean.h"

#include <gtest/gtest.h>

namespace parlivo {
namespace {

TEST(ConfigParamsMeanTest, RoleAndGenderNames) {
    const std::pair<std::int32_t, std::string> roles[] = {
        {3, "老师"}, {4, "学生"}, {5, "家长"}, {6, "学校管理员"}, {0, ""}, {2, ""}, {7, ""}, {-3, ""},
    };
    for (const auto& [role, name] : roles) {
        EXPECT_EQ(ConfigParamsMean::userRoleMeaning(role), name) << role;
    }
    // Gender is unsigned 64-bit, so UINT64_MAX checks that a huge value is not narrowed into a
    // valid one.
    const std::pair<std::uint64_t, std::string> genders[] = {
        {1, "男"}, {2, "女"}, {0, ""}, {3, ""}, {UINT64_MAX, ""},
    };
    for (const auto& [gender, name] : genders) {
        EXPECT_EQ(ConfigParamsMean::userGenderMeaning(gender), name) << gender;
    }
}

}  // namespace
}  // namespace parlivo
