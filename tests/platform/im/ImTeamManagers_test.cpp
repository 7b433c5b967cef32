/*
 * Signs several clients in to one messaging service and checks who may rename a team, appoint
 * managers and remove members, and which notification messages those changes leave in the team's
 * conversation. The fixture declares the accounts and teams and signs the clients in; the tests
 * act through answer(), which lets the service go idle before it hands back the result code, and
 * then read roles and messages as one particular client sees them. Since the clients share the
 * service's state, the steps within a test build on one another and cannot be reordered freely.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/SingleInstance.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImClientConfig.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImNotificationObject.h"
#include "tests/platform/im/ImRecorders.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

using testing::codeOf;
using testing::TeamRecorder;

// Has to carry the id of the advanced team declared in SetUp. notices() reads this one session, so
// changes to "group" do not show up in its lines.
const ImSession kManagedClass = ImSession::make("class", ImSessionType::Team);

// Drops the team notifications of one operation type, as the application's setting can.
class DroppingTeamNotices : public ImClientConfigDelegate {
  public:
    explicit DroppingTeamNotices(int operationType) : operationType_(operationType) {}
    // Answering true drops the notification. Content that is not a team notification casts to null
    // and gives false, so it is kept whatever operation type was asked for.
    bool shouldIgnoreNotification(const ImNotificationObject& notification) override {
        const auto team = std::dynamic_pointer_cast<ImTeamNotificationContent>(notification.content);
        return team && team->operationType == operationType_;
    }

  private:
    int operationType_;
};

// A class group "class" and a discussion group "group", both alice's with bob and carol in them.
// Alice is on the device and on a laptop, bob on the phone, carol on a desktop; dave is in no team.
class ImTeamManagersTest : public testing::MessagingServiceTest {
  protected:
    // The device and phone clients are inherited, so the base is set up before they are signed in.
    // Both teams are in place before the first sign-in.
    void SetUp() override {
        MessagingServiceTest::SetUp();
        // A team row reads id, name, type, owner, members. The tests use the id in calls and
        // expect the name in the notices.
        declare({{"alice"}, {"bob"}, {"carol"}, {"dave"}},
                {{"class", "Class", ImTeamTypeAdvanced, "alice", {"alice", "bob", "carol"}},
                 {"group", "Group", ImTeamTypeNormal, "alice", {"alice", "bob", "carol"}}});
        laptop = ImClient::create(kImClientTypeComputer);
        desktop = ImClient::create(kImClientTypeComputer);
        ASSERT_TRUE(signIn(*device, "alice"));
        ASSERT_TRUE(signIn(*laptop, "alice"));
        ASSERT_TRUE(signIn(*phone, "bob"));
        ASSERT_TRUE(signIn(*desktop, "carol"));
        ASSERT_TRUE(device->loginService()->isLogined()) << "a computer sign-in leaves the phone signed in";
        // Added after the sign-ins, because a test compares the recorded calls as a whole list and
        // that list is to start with the test's own changes.
        laptop->teamService()->addObserver(laptopTeams);
    }
    // The configuration is shared and not owned by the fixture, so a delegate set by one test is
    // taken off here and does not go on dropping messages in the next.
    void TearDown() override {
        ImClientConfig::shared()->setDelegate({});
        laptop.reset();
        desktop.reset();
        MessagingServiceTest::TearDown();
    }

    // Runs one call on the client's team service and turns its answer into a number: 0 for
    // success, the error code for a refusal, and -1 if the completion was not called by the time
    // things went idle. The completion writes to a local variable by reference, so the wait must
    // come before the return.
    static int answer(ImClient& client, const std::function<void(ImTeamService&, ImCompletion)>& call) {
        int code = -1;
        call(*client.teamService(), [&](const std::optional<ImError>& error) { code = codeOf(error); });
        testing::waitForIdle();
        return code;
    }

    // The class's notification messages on the device, one line each: operation, source,
    // targets and the team's name.
    static std::vector<std::string> notices(ImClient& client) {
        std::vector<std::string> lines;
        // The lines keep the order in which the conversation service returns the messages; the
        // tests expect that to be the order the changes were made in, oldest first.
        for (const auto& message :
             client.conversationService()->messagesInSession(kManagedClass, nullptr, 50)) {
            // Two casts in a row: a message that holds no notification gives a null object, and a
            // notification about something other than a team gives a null team. Either way the
            // message is skipped.
            const auto object = std::dynamic_pointer_cast<ImNotificationObject>(message->messageObject);
            const auto team =
                object ? std::dynamic_pointer_cast<ImTeamNotificationContent>(object->content) : nullptr;
            if (!team) {
                continue;
            }
            // Each target brings its own leading space, so a change without targets still reads
            // well. Alice appointing bob gives "7 alice > bob Class", while bob's rename gives "3
            // bob > 新班名".
            auto line = std::to_string(team->operationType) + " " + team->sourceID + " >";
            for (const auto& target : team->targetIDs) {
                line += " " + target;
            }
            // The name comes from the message itself, not from the team as it stands now, so lines
            // written before a rename keep the old name.
            lines.push_back(line + " " + team->teamName);
        }
        return lines;
    }

    // Reads what this client knows at the moment, without asking or waiting, so a change has to be
    // finished through answer() first. An account the client finds no member for gives -1.
    static int memberType(ImClient& client, const std::string& account) {
        const auto member = client.teamService()->teamMember(account, "class");
        return member ? member->type : -1;
    }

    std::shared_ptr<ImClient> laptop;
    std::shared_ptr<ImClient> desktop;
    std::shared_ptr<TeamRecorder> laptopTeams = std::make_shared<TeamRecorder>();
};

TEST_F(ImTeamManagersTest, OnlyTheOwnerAppointsAndOnlyTheOwnerAndManagersRenameOrRemove) {
    using Call = std::function<void(ImTeamService&, ImCompletion)>;
    // The parameters refer to temporary strings that are gone once the table below is built. The
    // inner lambda captures by value, so each call owns its copies when the loop runs it later.
    const auto rename = [](const std::string& name, const std::string& teamId) -> Call {
        return [=](ImTeamService& teams, ImCompletion done) { teams.updateTeamName(name, teamId, done); };
    };
    const auto appoint = [](const std::vector<std::string>& users) -> Call {
        return
            [=](ImTeamService& teams, ImCompletion done) { teams.addManagersToTeam("class", users, done); };
    };
    const auto kick = [](const std::vector<std::string>& users, const std::string& teamId) -> Call {
        return [=](ImTeamService& teams, ImCompletion done) { teams.kickUsers(users, teamId, done); };
    };
    // The client is a plain pointer that owns nothing; the fixture keeps the clients alive while
    // the table is in use.
    struct Case {
        const char* what;
        ImClient* by;
        Call call;
        int code;
    };
    // In order: each case starts from what the ones before it left.
    const Case cases[] = {
        {"a regular member renames the class", desktop.get(), rename("Carol's", "class"), kImErrorNoRight},
        {"a member appoints itself", phone.get(), appoint({"bob"}), kImErrorNoRight},
        {"the owner appoints an account not in the team", device.get(), appoint({"dave"}),
         kImErrorNotTeamMember},
        {"the owner appoints itself", device.get(), appoint({"alice"}), kImErrorNotTeamMember},
        {"the owner appoints a manager of a discussion group", device.get(),
         [](ImTeamService& teams, ImCompletion done) { teams.addManagersToTeam("group", {"bob"}, done); },
         kImErrorNoRight},
        {"the owner appoints bob", device.get(), appoint({"bob"}), 0},
        {"bob, a manager, renames the class", phone.get(), rename("Bob's class", "class"), 0},
        {"a manager removes the owner", phone.get(), kick({"alice"}, "class"), kImErrorNoRight},
        {"a regular member removes another", desktop.get(), kick({"bob"}, "class"), kImErrorNoRight},
        {"any member renames a discussion group", desktop.get(), rename("Carol's group", "group"), 0},
        {"a non-owner removes from a discussion group", desktop.get(), kick({"bob"}, "group"),
         kImErrorNoRight},
        {"a team that is gone", device.get(), rename("x", "nope"), kImErrorTeamNotFound},
        {"the owner dismisses bob as manager", device.get(),
         [](ImTeamService& teams, ImCompletion done) {
             teams.removeManagersFromTeam("class", {"bob"}, done);
         },
         0},
        {"bob, no longer a manager, renames", phone.get(), rename("Bob's again", "class"), kImErrorNoRight},
    };
    // Four cases are accepted: bob's appointment, his rename of the class, carol's rename of the
    // group and bob's dismissal as manager. Those are the four updates the laptop is expected to
    // hear. EXPECT is used so that a wrong answer is reported by its description and the remaining
    // cases still run.
    for (const auto& each : cases) {
        EXPECT_EQ(answer(*each.by, each.call), each.code) << each.what;
    }

    // The name is that of the one accepted rename of the class. Neither carol's attempt before it
    // nor bob's after his dismissal left a trace.
    EXPECT_EQ(device->teamService()->teamById("class")->teamName, "Bob's class");
    // Carol made this change from the desktop; reading it on bob's phone shows that it reached
    // another member's client.
    EXPECT_EQ(phone->teamService()->teamById("group")->teamName, "Carol's group");
    EXPECT_EQ(memberType(*device, "bob"), ImTeamMemberTypeNormal);
    EXPECT_EQ(memberType(*device, "alice"), ImTeamMemberTypeOwner);
    EXPECT_EQ(phone->teamService()->teamById("class")->memberNumber, 3) << "no refused removal took anyone";
    // Alice's second device heard each change the service took, and nothing of the refused ones.
    EXPECT_EQ(laptopTeams->calls, (std::vector<std::string>{
                                      "updated Class 3 owner alice",
                                      "updated Bob's class 3 owner alice",
                                      "updated Carol's group 3 owner alice",
                                      "updated Bob's class 3 owner alice",
                                  }));
}

// Follows bob and carol through appointment, dismissal, removal and return, then starts the
// service afresh to see that bob's role was stored. ASSERT guards the steps that later ones depend
// on.
TEST_F(ImTeamManagersTest, AManagerRemovesRegularMembersAndTheRoleOutlivesTheService) {
    ASSERT_EQ(
        answer(*device, [](ImTeamService& t, ImCompletion d) { t.addManagersToTeam("class", {"bob"}, d); }),
        0);
    // Read on carol's client, although alice made the appointment.
    EXPECT_EQ(memberType(*desktop, "bob"), ImTeamMemberTypeManager);
    EXPECT_EQ(
        answer(*device, [](ImTeamService& t, ImCompletion d) { t.addManagersToTeam("class", {"carol"}, d); }),
        0);
    EXPECT_EQ(answer(*phone, [](ImTeamService& t, ImCompletion d) { t.kickUsers({"carol"}, "class", d); }),
              kImErrorNoRight)
        << "a manager does not remove another manager";
    // Bob's removal of carol was just refused because she was a manager too. With her role gone,
    // the same call by the same manager goes through.
    ASSERT_EQ(answer(*device, [](ImTeamService& t,
                                 ImCompletion d) { t.removeManagersFromTeam("class", {"carol"}, d); }),
              0);
    EXPECT_EQ(answer(*phone, [](ImTeamService& t, ImCompletion d) { t.kickUsers({"carol"}, "class", d); }),
              0);
    EXPECT_FALSE(desktop->teamService()->isMyTeam("class"));

    // A member who leaves and comes back is no manager any more.
    ASSERT_EQ(answer(*phone, [](ImTeamService& t, ImCompletion d) { t.quitTeam("class", d); }), 0);
    // The class is joined by answering an invitation, so bob needs one before he can accept. No
    // completion is passed, hence the separate wait. The accept that follows names alice because
    // the invitation is hers.
    device->teamService()->addUsers({"bob"}, "class", "", nullptr);
    testing::waitForIdle();
    ASSERT_EQ(answer(*phone, [](ImTeamService& t, ImCompletion d) { t.acceptInvite("class", "alice", d); }),
              0);
    EXPECT_EQ(memberType(*device, "bob"), ImTeamMemberTypeNormal);

    ASSERT_EQ(
        answer(*device, [](ImTeamService& t, ImCompletion d) { t.addManagersToTeam("class", {"bob"}, d); }),
        0);
    // The clients are let go before the singletons are reset, so that the role read at the end
    // comes from a service started anew and not from a client still in memory.
    device.reset();
    phone.reset();
    laptop.reset();
    desktop.reset();
    resetSingletonsForTesting();
    auto relaunched = ImClient::instance();
    // The relaunched client signs in as bob, the account whose role is being checked.
    ASSERT_TRUE(signIn(*relaunched, "bob"));
    EXPECT_EQ(memberType(*relaunched, "bob"), ImTeamMemberTypeManager);
}

// Four changes made in turn by the owner and a manager, then read on the clients of all three
// members and on one that was not there when they happened.
TEST_F(ImTeamManagersTest, EachChangeReachesEveryMembersDevicesAsANotificationMessage) {
    ASSERT_EQ(
        answer(*device, [](ImTeamService& t, ImCompletion d) { t.addManagersToTeam("class", {"bob"}, d); }),
        0);
    ASSERT_EQ(
        answer(*phone, [](ImTeamService& t, ImCompletion d) { t.updateTeamName("新班名", "class", d); }), 0);
    ASSERT_EQ(answer(*phone, [](ImTeamService& t, ImCompletion d) { t.kickUsers({"carol"}, "class", d); }),
              0);
    ASSERT_EQ(answer(*device, [](ImTeamService& t, ImCompletion d) { t.updateTeamName("最终", "class", d); }),
              0);

    // A rename's notice already carries the new name, and so does the removal after it. Renames
    // name no target, which is why the team name follows the ">" directly.
    const std::vector<std::string> seen{"7 alice > bob Class", "3 bob > 新班名", "1 bob > carol 新班名",
                                        "3 alice > 最终"};
    EXPECT_EQ(notices(*device), seen);
    EXPECT_EQ(notices(*laptop), seen);
    EXPECT_EQ(notices(*phone), seen) << "the one who made a change sees it too";
    // Carol is removed by the third change, so she gets the first three lines, her own removal
    // among them, but not the last rename.
    EXPECT_EQ(notices(*desktop), (std::vector<std::string>(seen.begin(), seen.begin() + 3)))
        << "the removed member hears of its removal, and of nothing after it";
    EXPECT_EQ(device->conversationService()->allUnreadCount(), 0) << "notifications are not counted";

    // This client signs in after the last change, so it can show the four lines only if they were
    // kept for bob's account.
    const auto late = ImClient::create(kImClientTypeWeb);
    ASSERT_TRUE(signIn(*late, "bob"));
    EXPECT_EQ(notices(*late), seen) << "a device that signs in later finds them in the cloud";
}

// Takes the class through a removal, an invitation, a join, a departure, a change of owner and a
// dismissal. The invitation leaves no notice, so six steps make five lines on the device.
TEST_F(ImTeamManagersTest, JoiningLeavingAndDismissingLeaveTheirNotices) {
    ASSERT_EQ(answer(*device, [](ImTeamService& t, ImCompletion d) { t.kickUsers({"carol"}, "class", d); }),
              0);
    int code = -1;
    // This completion also receives a member list, so it does not fit answer() and the code is
    // captured by hand.
    device->teamService()->addUsers(
        {"carol", "dave"}, "class", "来吧",
        [&](const std::optional<ImError>& error, const std::vector<ImTeamMember>&) { code = codeOf(error); });
    testing::waitForIdle();
    ASSERT_EQ(code, 0);
    // Dave signs in for the first time after he was invited, and the invitation can still be
    // answered. Carol is invited as well but does not accept.
    const auto dave = ImClient::create(kImClientTypeWeb);
    ASSERT_TRUE(signIn(*dave, "dave"));
    ASSERT_EQ(answer(*dave, [](ImTeamService& t, ImCompletion d) { t.acceptInvite("class", "alice", d); }),
              0);
    ASSERT_EQ(answer(*phone, [](ImTeamService& t, ImCompletion d) { t.quitTeam("class", d); }), 0);
    // With false the former owner stays in the team, which is why alice still receives the notice
    // of the dismissal.
    ASSERT_EQ(
        answer(*device, [](ImTeamService& t, ImCompletion d) { t.transferOwner("class", "dave", false, d); }),
        0);
    // Dave is the owner by now, so the dismissal comes from his client.
    ASSERT_EQ(answer(*dave, [](ImTeamService& t, ImCompletion d) { t.dismissTeam("class", d); }), 0);

    EXPECT_EQ(notices(*device),
              (std::vector<std::string>{"1 alice > carol Class", "9 dave > alice Class", "2 bob > Class",
                                        "6 alice > dave Class", "4 dave > Class"}));
    EXPECT_EQ(notices(*dave), (std::vector<std::string>{"9 dave > alice Class", "2 bob > Class",
                                                        "6 alice > dave Class", "4 dave > Class"}))
        << "a newcomer's conversation starts with its own joining";
    // Carol's conversation ends with her own removal. The join, departure, handover and dismissal
    // that follow do not reach her, although she holds an invitation.
    EXPECT_EQ(notices(*desktop), (std::vector<std::string>{"1 alice > carol Class"}))
        << "an invitation still waiting is no member";
}

// Drops renames through the application's setting and makes two changes, a rename and an
// appointment, so that one kind is missing while the other still arrives.
TEST_F(ImTeamManagersTest, AKindTheApplicationDropsNeverReachesTheConversation) {
    const auto dropRenames = std::make_shared<DroppingTeamNotices>(ImTeamOperationTypeUpdate);
    // Set on the shared configuration before the rename, so that it is in force for bob's phone as
    // well when the message arrives.
    ImClientConfig::shared()->setDelegate(dropRenames);
    ASSERT_EQ(answer(*device, [](ImTeamService& t, ImCompletion d) { t.updateTeamName("改名", "class", d); }),
              0);
    ASSERT_EQ(
        answer(*device, [](ImTeamService& t, ImCompletion d) { t.addManagersToTeam("class", {"bob"}, d); }),
        0);

    // The remaining line already carries the new name: the rename took effect, and only its own
    // "3" line is absent.
    EXPECT_EQ(notices(*phone), (std::vector<std::string>{"7 alice > bob 改名"}));
    EXPECT_EQ(phone->teamService()->teamById("class")->teamName, "改名") << "only the message is dropped";
}

}  // namespace
}  // namespace parlivo
