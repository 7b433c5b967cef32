// A service's call log says what a call asked, not only that it was made: a test reads there the
// search a screen ran, the page of history it fetched, the team it changed and how, the push
// setting it sent, and the notifications it listed.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/im/ImClient.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

// alice owns t1 with bob in it, while carol has an account but is outside the team, which leaves
// her free for the addUsers case.
class ImCallLogArgumentsTest : public testing::MessagingServiceTest {
  protected:
    void SetUp() override {
        MessagingServiceTest::SetUp();
        declare({{"alice"}, {"bob"}, {"carol"}}, {{"t1", "Team One", 1, "alice", {"alice", "bob"}}});
        ASSERT_TRUE(signIn(*device, "alice"));
    }
};

TEST_F(ImCallLogArgumentsTest, EachCallIsLoggedWithWhatItAsked) {
    struct Case {
        // call makes the request, log picks the log of the service it went to, and logged is the
        // first new entry expected there.
        std::function<void(ImClient&)> call;
        std::function<const CallLog&(ImClient&)> log;
        std::string logged;
    };
    // The written return type matters: without it the lambda would return a copy, and the
    // std::function would hand out a reference to a temporary.
    const auto conversations = [](ImClient& c) -> const CallLog& {
        return c.conversationService()->callLog();
    };
    const auto teams = [](ImClient& c) -> const CallLog& { return c.teamService()->callLog(); };
    // Lists are logged joined with "+". Flags differ by call: true for transferOwner reads
    // "leave", while false for updateNotifyState reads "0".
    const std::vector<Case> cases{
        {[](ImClient& c) {
             ImMessageSearchOption option;
             option.searchContent = "hi there";
             option.fromIds = {"bob", "carol"};
             // The half second must survive in the log; the 0 after it comes from a field this
             // case leaves unset.
             option.startTime = 1772416800.5;
             option.limit = 20;
             option.order = ImMessageSearchOrderAsc;
             c.conversationService()->searchMessages(testing::kToBob, option, nullptr);
         },
         conversations,
         "ImConversationService.searchMessages(bob, hi there, bob+carol, 1772416800.5, 0, 20, asc)"},
        {[](ImClient& c) {
             // Only the end time, limit and sync are set, so the entry also pins how defaults are
             // written: 0 for the start, "none" for the message and "desc" for the order.
             ImHistoryQuery query;
             query.endTime = 1772416900;
             query.limit = 10;
             query.sync = true;
             c.conversationService()->fetchMessageHistory(testing::kToBob, query, nullptr);
         },
         conversations,
         "ImConversationService.fetchMessageHistory(bob, 0, 1772416900, none, 10, desc, sync)"},
        {[](ImClient& c) {
             auto current = std::make_shared<ImMessage>();
             // A message given as the starting point is logged by its messageId alone.
             current->messageId = "m-7";
             c.conversationService()->fetchMessageHistory(testing::kToBob, {0, 0, current, 5}, nullptr);
         },
         conversations, "ImConversationService.fetchMessageHistory(bob, 0, 0, m-7, 5, desc, no sync)"},
        {[](ImClient& c) {
             // The log puts the invited accounts between the join mode and the last two texts,
             // unlike the order of the arguments. The enum numbers come from to_string, so the
             // expectation follows their values.
             c.teamService()->createTeam(
                 {"Readers", ImTeamTypeAdvanced, ImTeamJoinModeNeedAuth, "come", "books"}, {"bob", "carol"},
                 nullptr);
         },
         teams,
         "ImTeamService.createTeam(Readers, " + std::to_string(ImTeamTypeAdvanced) + ", " +
             std::to_string(ImTeamJoinModeNeedAuth) + ", bob+carol, come, books)"},
        {[](ImClient& c) { c.teamService()->addUsers({"carol"}, "t1", "welcome", nullptr); }, teams,
         "ImTeamService.addUsers(carol, t1, welcome)"},
        {[](ImClient& c) {
             c.teamService()->kickUsers({"bob", "carol"}, "t1", nullptr);
         },
         teams, "ImTeamService.kickUsers(bob+carol, t1)"},
        {[](ImClient& c) { c.teamService()->transferOwner("t1", "bob", true, nullptr); }, teams,
         "ImTeamService.transferOwner(t1, bob, leave)"},
        {[](ImClient& c) { c.teamService()->updateTeamJoinMode(ImTeamJoinModeRejectAll, "t1", nullptr); },
         teams, "ImTeamService.updateTeamJoinMode(" + std::to_string(ImTeamJoinModeRejectAll) + ", t1)"},
        {[](ImClient& c) { c.teamService()->updateUserNick("bob", "Bobby", "t1", nullptr); }, teams,
         "ImTeamService.updateUserNick(bob, Bobby, t1)"},
        {[](ImClient& c) { c.teamService()->updateNotifyState(false, "t1", nullptr); }, teams,
         "ImTeamService.updateNotifyState(0, t1)"},
        {[](ImClient& c) { c.teamService()->fetchTeamMembers("t1", nullptr); }, teams,
         "ImTeamService.fetchTeamMembers(t1)"},
        {[](ImClient& c) {
             // Hours and minutes are padded to two digits: 7 and 5 become 07:05, and the start
             // minute left unset gives 22:00.
             ImPushSetting setting;
             setting.noDisturbing = true;
             setting.noDisturbingStartH = 22;
             setting.noDisturbingEndH = 7;
             setting.noDisturbingEndM = 5;
             c.pushService()->updateSetting(setting, nullptr);
         },
         [](ImClient& c) -> const CallLog& { return c.pushService()->callLog(); },
         "ImPushService.updateSetting(1, 22:00, 07:05)"},
        {[](ImClient& c) {
             ImSystemNotification reference;
             reference.notificationId = 42;
             c.systemNotificationService()->fetchSystemNotifications(reference, 20);
             // This second call adds an entry that the loop does not compare. The check after the
             // loop reads it as the last one, so no later case may call this service.
             c.systemNotificationService()->fetchSystemNotifications(std::nullopt, 0);
         },
         [](ImClient& c) -> const CallLog& { return c.systemNotificationService()->callLog(); },
         "ImSystemNotificationService.fetchSystemNotifications(42, 20)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        // The cases share one client and the logs keep growing, so the new entry is found by
        // position: with 3 entries before the call, it is calls[3].
        const auto before = c.log(*device).calls().size();
        c.call(*device);
        ASSERT_TRUE(testing::waitForIdle());
        const auto calls = c.log(*device).calls();
        // At least one new entry is required before indexing, and more are allowed because the
        // last case makes two calls.
        ASSERT_GT(calls.size(), before);
        EXPECT_EQ(calls[before], c.logged);
    }
    // A listing with nothing to list is logged all the same.
    EXPECT_EQ(device->systemNotificationService()->callLog().calls().back(),
              "ImSystemNotificationService.fetchSystemNotifications(none, 0)");
}

}  // namespace
}  // namespace parlivo
