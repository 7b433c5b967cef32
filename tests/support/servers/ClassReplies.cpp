/*
 * Makes class-list replies whose identifying fields follow from the class id, and sets up the
 * login user directly in the shared configuration.
 */
#include "tests/support/servers/ClassReplies.h"

#include <algorithm>

#include "foundation/ConfigGlobal.h"

namespace parlivo::testing::ClassReplies {

Value classObject(int classId, const std::string& name) {
    // Id 7 gives group "g7", number "C7" and "cover7.jpg", so classes with different ids can be
    // told apart by these fields too.
    return {{"classId", classId},
            {"imGroupId", "g" + std::to_string(classId)},
            {"name", name},
            {"classNo", "C" + std::to_string(classId)},
            {"teacherName", "王"},
            {"schoolName", "实验小学"},
            {"coverUrl", "http://127.0.0.1/cover" + std::to_string(classId) + ".jpg"},
            {"studentNum", 32}};
}

Reply classPage(int page, int total, const std::string& prefix) {
    Value list = Value::array();
    // Page 3 of 25 runs from 21 to min(30, 25); page 4 would be an empty list.
    for (int n = (page - 1) * 10 + 1; n <= std::min(page * 10, total); ++n) {
        list.push_back(classObject(n, prefix + std::to_string(n)));
    }
    return Reply::envelope(true, {{"classList", list}, {"total", total}});
}

Reply refusalWithoutMessage() {
    return Reply::envelope(false, nullptr);
}

std::shared_ptr<ModelUser> signIn(std::int32_t userId, std::int32_t role, const std::string& fullName) {
    auto user = std::make_shared<ModelUser>();
    user->setUserId(userId);
    user->setToken("tok-1");
    user->setUserRole(role);
    user->setUserFullName(fullName);
    // Set last, so the user is complete when it becomes the login user.
    ConfigGlobal::sharedCofigGlobal()->setLoginUser(user);
    return user;
}

}  // namespace parlivo::testing::ClassReplies
