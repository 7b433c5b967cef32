/*
 * Checks how canEditTeamInfo weighs a member's role against the team's update-info mode. The
 * member records come from the declared contacts, while the mode is rewritten in the local store
 * before each case, so the answer has to come from the team as stored at the time of the call.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/chatkit/ChatKitUtil.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "tests/support/messaging/MessagingAccounts.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

using testing::ImContactsFixture;

using ChatKitTeamRightsTest = testing::MessagingServiceTest;

TEST_F(ChatKitTeamRightsTest, WhoMayEditTheTeamsDataFollowsRoleAndUpdateInfoMode) {
    ASSERT_TRUE(declareContacts());
    const std::string classId = ImContactsFixture::kClassTeamId;
    const auto member = [&](const std::string& account) {
        return device->teamService()->teamMember(account, classId);
    };
    const auto regular = member("carol");
    ASSERT_TRUE(regular);
    // Only the team id differs from carol's record. As its case does not limit editing to
    // managers, the missing team alone can turn the answer to false.
    auto ofGoneTeam = *regular;
    ofGoneTeam.teamId = "999999";

    struct Case {
        const char* what;
        std::optional<ImTeamMember> member;
        bool managersOnly;  // the class's update-info mode
        bool mayEdit;
    };
    const Case cases[] = {
        {"no member record yet", std::nullopt, false, false},
        {"the owner", member("alice"), true, true},
        {"a manager", member("bob"), true, true},
        {"a regular member", regular, true, false},
        {"a regular member while every member may edit", regular, false, true},
        {"a regular member of a team that is gone", ofGoneTeam, false, false},
    };
    for (const auto& each : cases) {
        // A copy is changed and put back. Setting the mode in each pass keeps a case from
        // inheriting the one before it.
        auto team = *ImLocalService::shared()->team(classId);
        team.updateInfoMode = each.managersOnly ? ImTeamUpdateInfoModeManager : ImTeamUpdateInfoModeAll;
        ImLocalService::shared()->putTeam(team);
        EXPECT_EQ(ChatKitUtil::canEditTeamInfo(each.member), each.mayEdit) << each.what;
    }
}

}  // namespace
}  // namespace parlivo
