#pragma once

#include <memory>
#include <string>

#include "fixtures/FixtureServer.h"
#include "foundation/ModelUser.h"
#include "platform/core/Value.h"

// The API server's replies for the class paths, and the signed-in users of the class screens.
namespace parlivo::testing::ClassReplies {

constexpr std::int32_t kTeacherRole = 3;
constexpr std::int32_t kStudentRole = 4;
constexpr std::int32_t kParentRole = 5;

// The class paths the screens call, under the API server's address.
constexpr const char* kClassListPath = "class/getClassList.do";
constexpr const char* kClassDetailPath = "class/getClassDetails.do";
constexpr const char* kJoinClassPath = "classMember/addClassMember.do";

// A class as the server sends it: every field, "studentNum" 32.
Value classObject(int classId, const std::string& name);
// One page of "class/getClassList.do": classes `prefix`1.. of `total`, ten a page.
Reply classPage(int page, int total, const std::string& prefix = "班级");
// A refusal without a message, as the class paths send it.
Reply refusalWithoutMessage();

// Makes a user with that id and role (and full name, "" for none) the login user, without a
// request.
std::shared_ptr<ModelUser> signIn(std::int32_t userId, std::int32_t role, const std::string& fullName = "");

}  // namespace parlivo::testing::ClassReplies
