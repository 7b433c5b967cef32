#pragma once

#include <string>

#include "fixtures/FixtureServer.h"
#include "platform/core/Value.h"

// The API server's replies for the member screens: classes of 0, 10 or 25 members, the
// school's users who are not in the class, and the paths these screens send to.
namespace parlivo::testing::MemberReplies {

constexpr const char* kMembersPath = "classMember/getClassMembers.do";
constexpr const char* kUsersPath = "user/getUsers.do";
constexpr const char* kAddMembersPath = "classMember/addClassMemberBatch.do";
constexpr const char* kRemoveMembersPath = "classMember/removeClassMember.do";

// A member as the member list sends it: named `name` ("成员<id>" when none is given), student
// number "S<id>", messaging account `imId` ("" for none).
Value memberObject(int userId, const std::string& imId, const std::string& name = {});
// A school user as the user search sends it, with all twenty-five keys: `name`, login name
// "u<id>", messaging account "im<id>".
Value userObject(int userId, const std::string& name);

// A class of `total` members, ten a page, by the "page" asked: members 1.. in name order,
// and in reverse for "orderBy" 2 (so the order shows).
FixtureServer::Responder classOfMembers(int total);
// `total` users for whatever text is searched, ten a page: "<text>-<n>" with user ids 100 + n.
FixtureServer::Responder usersFound(int total);
// As the responder given, with the reply to page 2 held at the gate.
FixtureServer::Responder holdingPageTwo(FixtureServer::Responder pages, const ReplyGate& gate);

}  // namespace parlivo::testing::MemberReplies
