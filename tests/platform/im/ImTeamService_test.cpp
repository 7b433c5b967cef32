/*
 * Exercises the life of a team from three signed-in clients: creation, invitations, applications,
 * leaving, removal, handover and dismissal, then failures and restarts. Alice acts as owner on the
 * device, while bob and carol answer, apply or are refused on theirs. Calls finish asynchronously,
 * so the helpers wait for idle before they return, and the tests then compare result codes, member
 * lists, recorded observer calls and the newest system notification. The last two tests drop the
 * clients and reset the singletons, so that what they read afterwards has to come from storage.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"
#include "platform/db/SqliteQueue.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "tests/platform/im/ImRecorders.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

using testing::codeOf;

using testing::SystemNotificationRecorder;
using testing::TeamRecorder;

// Alice on the device, bob on the phone, carol on a desktop; "open" takes anyone, "vetted"
// asks its owner alice, "closed" takes no one.
class ImTeamServiceTest : public testing::MessagingServiceTest {
  protected:
    // Alice is the only member of the three declared teams, so bob and carol start outside them
    // and in no team at all.
    void SetUp() override {
        MessagingServiceTest::SetUp();
        // A team row reads id, name, type, owner, members, join mode.
        declare({{"alice"}, {"bob"}, {"carol"}},
                {{"open", "Open", 1, "alice", {"alice"}, ImTeamJoinModeNoAuth},
                 {"vetted", "Vetted", 1, "alice", {"alice"}, ImTeamJoinModeNeedAuth},
                 {"closed", "Closed", 1, "alice", {"alice"}, ImTeamJoinModeRejectAll}});
        desktop = ImClient::create(kImClientTypeComputer);
        ASSERT_TRUE(signIn(*device, "alice"));
        ASSERT_TRUE(signIn(*phone, "bob"));
        ASSERT_TRUE(signIn(*desktop, "carol"));
        // The recorders are added after the sign-ins, so the lists compared below hold what the
        // tests cause. Carol's desktop has none; the tests look at her side through
        // newestNotification() and isMyTeam().
        device->teamService()->addObserver(aliceTeams);
        phone->teamService()->addObserver(bobTeams);
        device->systemNotificationService()->addObserver(aliceNotifications);
        phone->systemNotificationService()->addObserver(bobNotifications);
    }
    void TearDown() override {
        desktop.reset();
        MessagingServiceTest::TearDown();
    }

    // Creates a team from the device, so alice is its owner, and returns the new id. It is for
    // creations that must succeed: an error fails the test from inside the completion. A creation
    // that should be refused has to call createTeam itself.
    std::string create(const ImCreateTeamOption& option, const std::vector<std::string>& users) {
        std::string created;
        device->teamService()->createTeam(option, users,
                                          [&](const std::optional<ImError>& error, const std::string& id) {
                                              EXPECT_EQ(error, std::nullopt);
                                              created = id;
                                          });
        // The completion fills a local variable, so the id is complete only after this wait.
        testing::waitForIdle();
        return created;
    }

    // The call receives only the completion, and the lambda passed in picks the client and its
    // arguments. The result is 0 for success, the error code for a refusal, and -1 if the
    // completion was not called before things went idle.
    static int answer(const std::function<void(ImCompletion)>& call) {
        int code = -1;
        call([&](const std::optional<ImError>& error) { code = codeOf(error); });
        testing::waitForIdle();
        return code;
    }

    // Gives the members in the order the service returns them, with "*" after the owner: alice
    // owning a team that bob has joined reads {"alice*", "bob"}. The order matters, since
    // ownership can pass to the next member. The error is not looked at, so a check on the code
    // needs its own call.
    static std::vector<std::string> memberIds(ImClient& client, const std::string& teamId) {
        std::vector<std::string> ids;
        client.teamService()->fetchTeamMembers(
            teamId, [&](const std::optional<ImError>&, const std::vector<ImTeamMember>& members) {
                for (const auto& member : members) {
                    ids.push_back(member.userId + (member.type == ImTeamMemberTypeOwner ? "*" : ""));
                }
            });
        testing::waitForIdle();
        return ids;
    }

    // Asks for a single entry from the start of the list. With nothing there it returns a default
    // notification, so a check on its fields fails with a message and no empty page is read.
    static ImSystemNotification newestNotification(ImClient& client) {
        const auto page = client.systemNotificationService()->fetchSystemNotifications(std::nullopt, 1);
        return page.empty() ? ImSystemNotification{} : page.front();
    }

    std::shared_ptr<ImClient> desktop;
    std::shared_ptr<TeamRecorder> aliceTeams = std::make_shared<TeamRecorder>();
    std::shared_ptr<TeamRecorder> bobTeams = std::make_shared<TeamRecorder>();
    std::shared_ptr<SystemNotificationRecorder> aliceNotifications =
        std::make_shared<SystemNotificationRecorder>();
    std::shared_ptr<SystemNotificationRecorder> bobNotifications =
        std::make_shared<SystemNotificationRecorder>();
};

// A discussion group needs no consent: bob and carol are members as soon as it is created, and no
// invitation is sent.
TEST_F(ImTeamServiceTest, ADiscussionGroupTakesEveryoneAtOnce) {
    // The list names the creator and names bob twice. The members come out once each with alice
    // first, and bob hears a single "added".
    const auto id = create({"讨论组", ImTeamTypeNormal}, {"alice", "bob", "carol", "bob"});

    ASSERT_FALSE(id.empty());
    EXPECT_EQ(memberIds(*phone, id), (std::vector<std::string>{"alice*", "bob", "carol"}));
    EXPECT_TRUE(phone->teamService()->isMyTeam(id));
    EXPECT_EQ(bobTeams->calls, (std::vector<std::string>{"added 讨论组"}));
    EXPECT_EQ(aliceTeams->calls, (std::vector<std::string>{"added 讨论组"}));
    EXPECT_TRUE(bobNotifications->calls.empty()) << "nothing to answer";
    // Also makes bob a member of a second team, which the count at the end of the test relies on.
    EXPECT_NE(create({"another", ImTeamTypeNormal}, {"bob"}), id);

    int code = -1;
    // One unknown account refuses the whole creation, so bob, who does exist, is not put into a
    // team either.
    device->teamService()->createTeam(
        {"x", ImTeamTypeNormal}, {"bob", "nobody"},
        [&](const std::optional<ImError>& error, const std::string&) { code = codeOf(error); });
    testing::waitForIdle();
    EXPECT_EQ(code, kImErrorAccountNotFound);
    // The two are the discussion group and "another"; "x" would have been a third.
    EXPECT_EQ(phone->teamService()->allMyTeams().size(), 2u) << "a refused creation makes no team";
}

// In a class group the people named at creation are only invited. Bob accepts and carol refuses,
// and the test follows what each answer leaves behind.
TEST_F(ImTeamServiceTest, AClassGroupInvitesAndTheInvitedAnswer) {
    const auto id = create({"班课群", ImTeamTypeAdvanced, ImTeamJoinModeNoAuth, "邀请你加入群组"},
                           {"alice", "bob", "carol"});

    // The list held three names, but alice alone is a member until someone accepts.
    EXPECT_EQ(memberIds(*device, id), (std::vector<std::string>{"alice*"}));
    EXPECT_FALSE(phone->teamService()->isMyTeam(id));
    const auto invitation = newestNotification(*phone);
    EXPECT_EQ(invitation.type, ImSystemNotificationTypeTeamInvite);
    EXPECT_EQ(invitation.sourceID, "alice");
    EXPECT_EQ(invitation.targetID, id);
    EXPECT_EQ(invitation.postscript, "邀请你加入群组");
    // Bob is not a member yet, but his client can already look the team up. ASSERT is needed
    // because the next line reads through the result.
    ASSERT_TRUE(phone->teamService()->teamById(id)) << "an invitation names a team the client can show";
    EXPECT_EQ(phone->teamService()->teamById(id)->teamName, "班课群");

    auto& bob = *phone->teamService();
    // An invitation is matched by its inviter as well as its team, so the right team with the
    // wrong name is refused, and alice's invitation stays open for the next call.
    EXPECT_EQ(answer([&](ImCompletion done) { bob.acceptInvite(id, "carol", done); }), kImErrorRequestGone)
        << "carol never invited bob";
    EXPECT_EQ(answer([&](ImCompletion done) { bob.acceptInvite(id, "alice", done); }), 0);
    // Accepting used the invitation up, so the same call finds nothing left to answer.
    EXPECT_EQ(answer([&](ImCompletion done) { bob.acceptInvite(id, "alice", done); }), kImErrorRequestGone)
        << "answered once";
    EXPECT_EQ(memberIds(*device, id), (std::vector<std::string>{"alice*", "bob"}));
    // The 2 is the member count after bob joined: alice and bob.
    EXPECT_EQ(aliceTeams->calls.back(), "updated 班课群 2 owner alice");

    // The refusal goes back to alice, who sent the invitation, and its reason arrives as the
    // postscript of the notification checked below.
    EXPECT_EQ(
        answer([&](ImCompletion done) { desktop->teamService()->rejectInvite(id, "alice", "busy", done); }),
        0);
    const auto refusal = newestNotification(*device);
    EXPECT_EQ(refusal.type, ImSystemNotificationTypeTeamInviteReject);
    EXPECT_EQ(refusal.sourceID, "carol");
    EXPECT_EQ(refusal.targetID, id);
    EXPECT_EQ(refusal.postscript, "busy");
    EXPECT_FALSE(desktop->teamService()->isMyTeam(id));

    int code = -1;
    // Bob is now a member but no manager, and this group was created without naming an invite
    // mode.
    bob.addUsers({"carol"}, id, "邀请你加入讨论组",
                 [&](const std::optional<ImError>& error, const auto&) { code = codeOf(error); });
    testing::waitForIdle();
    EXPECT_EQ(code, kImErrorNoRight) << "only the owner and managers invite while the invite mode says so";
    // Carol's newest notification is still alice's first invitation, so bob's refused attempt sent
    // her nothing.
    EXPECT_EQ(newestNotification(*desktop).sourceID, "alice");
}

// Has bob add carol to four teams that differ in type, invite mode and managers. Success takes two
// forms: an invitation in a class group, or membership at once in a discussion group.
TEST_F(ImTeamServiceTest, WhoMayAddUsersFollowsTheTeamsKindAndInviteMode) {
    struct Case {
        const char* name;
        int type;
        int inviteMode;
        std::vector<std::string> managers;
        int code;
        bool carolInvited;  // a class group's invitation, from bob
        bool carolJoined;   // a discussion group takes her at once
    };
    const Case cases[] = {
        {"class group, managers invite, bob a member",
         ImTeamTypeAdvanced,
         ImTeamInviteModeManager,
         {},
         kImErrorNoRight,
         false,
         false},
        {"class group, managers invite, bob a manager",
         ImTeamTypeAdvanced,
         ImTeamInviteModeManager,
         {"bob"},
         0,
         true,
         false},
        {"class group, everyone invites", ImTeamTypeAdvanced, ImTeamInviteModeAll, {}, 0, true, false},
        {"discussion group", ImTeamTypeNormal, ImTeamInviteModeManager, {}, 0, false, true},
    };
    // Each row gets its own team, "team-1" to "team-4", so what carol received or joined in one
    // row does not count for the next.
    int teams = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto id = "team-" + std::to_string(++teams);
        // Puts the team straight into the service with bob already a member, which also allows
        // managers and an invite mode to be set per row. The join mode is the same throughout, and
        // asking for consent there does not stop bob's additions.
        ImLocalService::shared()->putTeam({id,
                                           "Team",
                                           each.type,
                                           "alice",
                                           {"alice", "bob"},
                                           ImTeamJoinModeNeedAuth,
                                           "",
                                           "",
                                           each.managers,
                                           each.inviteMode});
        int code = -1;
        std::vector<ImTeamMember> added;
        phone->teamService()->addUsers({"carol"}, id, "来吧",
                                       [&](const std::optional<ImError>& error, const auto& members) {
                                           code = codeOf(error);
                                           added = members;
                                       });
        testing::waitForIdle();
        EXPECT_EQ(code, each.code);
        const auto invitation = newestNotification(*desktop);
        // Both team and sender must match, because a row that sends no invitation leaves an older
        // one as the newest. In the last row that is the one for "team-3", which does not match
        // "team-4", so the result is false as expected.
        EXPECT_EQ(invitation.targetID == id && invitation.sourceID == "bob", each.carolInvited);
        EXPECT_EQ(desktop->teamService()->isMyTeam(id), each.carolJoined);
        // The completion lists those who became members at once. A sent invitation succeeds with
        // an empty list; the discussion group returns carol alone.
        EXPECT_EQ(added.size(), each.carolJoined ? 1u : 0u);
    }
}

// Bob applies to one team after another, and the rows run in order: the second "open" is refused
// because the first one made him a member.
TEST_F(ImTeamServiceTest, AnApplicationGoesAsTheJoinModeSays) {
    struct Case {
        const char* teamId;
        int code;
        // Where the applicant stands after the call. The refused rows expect
        // ImTeamApplyStatusInvalid along with their error code.
        int status;
        bool member;
        int ownerHears;  // the notification alice gets, -1 none
    };
    const Case cases[] = {
        {"open", 0, ImTeamApplyStatusAlreadyInTeam, true, -1},
        {"vetted", 0, ImTeamApplyStatusWaitForPass, false, ImSystemNotificationTypeTeamApply},
        {"closed", kImErrorNoRight, ImTeamApplyStatusInvalid, false, -1},
        {"open", kImErrorAlreadyInTeam, ImTeamApplyStatusInvalid, true, -1},
        {"gone", kImErrorTeamNotFound, ImTeamApplyStatusInvalid, false, -1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.teamId);
        // The recorder keeps adding to its list. Without this, the two calls from "vetted" would
        // still be there for "closed", which expects none.
        aliceNotifications->calls.clear();
        int code = -1;
        int status = -1;
        phone->teamService()->applyToTeam(each.teamId, "let me in", [&](const auto& error, int applyStatus) {
            code = codeOf(error);
            status = applyStatus;
        });
        testing::waitForIdle();
        EXPECT_EQ(code, each.code);
        EXPECT_EQ(status, each.status);
        // Membership is checked apart from the code: the second "open" fails, yet bob is still in
        // the team from the first.
        EXPECT_EQ(phone->teamService()->isMyTeam(each.teamId), each.member);
        if (each.ownerHears < 0) {
            EXPECT_TRUE(aliceNotifications->calls.empty());
        } else {
            // ASSERT because the next line indexes the list. The application causes two recorded
            // calls, and only the first is compared.
            ASSERT_EQ(aliceNotifications->calls.size(), 2u);
            EXPECT_EQ(aliceNotifications->calls[0],
                      "system " + std::to_string(each.ownerHears) + " from bob");
            EXPECT_EQ(newestNotification(*device).postscript, "let me in");
        }
    }
}

TEST_F(ImTeamServiceTest, OnlyTheOwnerAnswersAnApplicationAndOnlyOnce) {
    // Both applications are waiting at the same time, so that answering one can be shown to leave
    // the other alone.
    for (auto* applicant : {phone.get(), desktop.get()}) {
        applicant->teamService()->applyToTeam("vetted", "", nullptr);
    }
    testing::waitForIdle();
    auto& alice = *device->teamService();

    int passed = -1;
    // Bob has applied but is outside the team, so he is refused for not being in it, before any
    // question of ownership. Carol's application stays open, as alice's later answer to it shows.
    phone->teamService()->passApplyToTeam("vetted", "carol",
                                          [&](const auto& error, int) { passed = codeOf(error); });
    testing::waitForIdle();
    EXPECT_EQ(passed, kImErrorNotInTeam) << "bob is no member, let alone the owner";

    int status = -1;
    // The status describes the applicant: once alice agrees, bob is in the team.
    alice.passApplyToTeam("vetted", "bob", [&](const auto& error, int applyStatus) {
        EXPECT_EQ(error, std::nullopt);
        status = applyStatus;
    });
    testing::waitForIdle();
    EXPECT_EQ(status, ImTeamApplyStatusAlreadyInTeam);
    EXPECT_EQ(bobTeams->calls, (std::vector<std::string>{"added Vetted"}));

    EXPECT_EQ(answer([&](ImCompletion done) { alice.rejectApplyToTeam("vetted", "bob", "", done); }),
              kImErrorRequestGone)
        << "bob's application was answered already";
    // Carol's application outlived both bob's attempt and the answer to his own, and it is used up
    // here. Alice's reason reaches carol as the postscript.
    EXPECT_EQ(answer([&](ImCompletion done) { alice.rejectApplyToTeam("vetted", "carol", "full", done); }),
              0);
    const auto refusal = newestNotification(*desktop);
    EXPECT_EQ(refusal.type, ImSystemNotificationTypeTeamApplyReject);
    EXPECT_EQ(refusal.sourceID, "alice");
    EXPECT_EQ(refusal.targetID, "vetted");
    EXPECT_EQ(refusal.postscript, "full");
    EXPECT_EQ(memberIds(*device, "vetted"), (std::vector<std::string>{"alice*", "bob"}));
}

// Checks that ownership passes on when the owner leaves, that the last departure ends the team,
// and that a handover needs a member to receive it.
TEST_F(ImTeamServiceTest, LeavingKickingAndHandingOverKeepOneOwner) {
    // Alice is not in the list but, as creator, is a member and the owner all the same.
    const auto id = create({"group", ImTeamTypeNormal}, {"bob", "carol"});
    auto& bob = *phone->teamService();
    EXPECT_EQ(answer([&](ImCompletion done) { bob.kickUsers({"carol"}, id, done); }), kImErrorNoRight);
    EXPECT_EQ(answer([&](ImCompletion done) { bob.dismissTeam(id, done); }), kImErrorNoRight);
    // Being the owner does not help here: alice cannot remove herself this way and has to quit, as
    // the next step does.
    EXPECT_EQ(answer([&](ImCompletion done) { device->teamService()->kickUsers({"alice"}, id, done); }),
              kImErrorNoRight);

    // Bob follows alice in the member list, so the group passes to him. Alice hears "removed",
    // while bob hears an update with two members and himself as owner.
    EXPECT_EQ(answer([&](ImCompletion done) { device->teamService()->quitTeam(id, done); }), 0);
    EXPECT_EQ(memberIds(*phone, id), (std::vector<std::string>{"bob*", "carol"}))
        << "the next member owns it";
    EXPECT_EQ(aliceTeams->calls.back(), "removed group");
    EXPECT_EQ(bobTeams->calls.back(), "updated group 2 owner bob");

    // Someone who is no member does not fail the call: "nobody" is passed over and carol is
    // removed.
    EXPECT_EQ(answer([&](ImCompletion done) { bob.kickUsers({"carol", "nobody"}, id, done); }), 0);
    EXPECT_FALSE(desktop->teamService()->isMyTeam(id));
    EXPECT_EQ(answer([&](ImCompletion done) { bob.quitTeam(id, done); }), 0);
    // Bob was alone after carol's removal. His own client no longer finds the team once he has
    // left.
    EXPECT_FALSE(phone->teamService()->teamById(id)) << "the last member's leaving ends the team";

    // The first group is gone by now, so the handover needs a new one, with alice as owner and bob
    // as the other member.
    const auto kept = create({"kept", ImTeamTypeNormal}, {"bob"});
    EXPECT_EQ(
        answer([&](ImCompletion done) { device->teamService()->transferOwner(kept, "carol", false, done); }),
        kImErrorNotTeamMember);
    // With true the old owner leaves as part of the handover, so bob is the only member left.
    EXPECT_EQ(
        answer([&](ImCompletion done) { device->teamService()->transferOwner(kept, "bob", true, done); }), 0);
    EXPECT_EQ(memberIds(*phone, kept), (std::vector<std::string>{"bob*"}));
}

// Once a team is dismissed its absence decides the answer, ahead of the caller's rights or any
// open invitation.
TEST_F(ImTeamServiceTest, ADismissedTeamAnswers803ToEveryCall) {
    // Bob is invited but does not answer, so at the dismissal he holds an invitation and no
    // membership.
    const auto id = create({"班课群", ImTeamTypeAdvanced, ImTeamJoinModeNoAuth, "join us"}, {"bob"});
    ASSERT_EQ(answer([&](ImCompletion done) { device->teamService()->dismissTeam(id, done); }), 0);
    EXPECT_EQ(aliceTeams->calls.back(), "removed 班课群");
    EXPECT_FALSE(device->teamService()->isMyTeam(id));
    // The three teams declared in SetUp are still alice's, so the list is searched for the one id
    // and not expected to be empty.
    const auto left = device->teamService()->allMyTeams();
    EXPECT_TRUE(
        std::none_of(left.begin(), left.end(), [&](const ImTeam& team) { return team.teamId == id; }));

    auto& bob = *phone->teamService();
    // Pairs each call with its name for the failure message. Bob was no owner and no member, so
    // kickUsers or dismissTeam could have been refused for lack of rights, yet the missing team is
    // what is reported. Calls whose completion takes a second argument are wrapped so that
    // answer() can run them; the wrapper copies the completion, which may be called after the
    // lambda has returned.
    const std::vector<std::pair<const char*, std::function<void(ImCompletion)>>> calls{
        {"acceptInvite", [&](ImCompletion done) { bob.acceptInvite(id, "alice", done); }},
        {"rejectInvite", [&](ImCompletion done) { bob.rejectInvite(id, "alice", "", done); }},
        {"quitTeam", [&](ImCompletion done) { bob.quitTeam(id, done); }},
        {"dismissTeam", [&](ImCompletion done) { bob.dismissTeam(id, done); }},
        {"kickUsers", [&](ImCompletion done) { bob.kickUsers({"alice"}, id, done); }},
        {"fetchTeamInfo",
         [&](ImCompletion done) { bob.fetchTeamInfo(id, [done](const auto& e, const auto&) { done(e); }); }},
        {"fetchTeamMembers",
         [&](ImCompletion done) {
             bob.fetchTeamMembers(id, [done](const auto& e, const auto&) { done(e); });
         }},
        {"addUsers",
         [&](ImCompletion done) {
             bob.addUsers({"carol"}, id, "", [done](const auto& e, const auto&) { done(e); });
         }},
    };
    for (const auto& [name, call] : calls) {
        EXPECT_EQ(answer(call), kImErrorTeamNotFound) << name;
    }
}

// Covers two ways a call can fail: an error ordered from the service in advance, and a lost
// connection.
TEST_F(ImTeamServiceTest, OfflineOrFailedCallsChangeNothing) {
    ImLocalService::shared()->failNextCall("createTeam", kImErrorNoRight);
    int code = -1;
    // Starts with a value the service does not return, so the check below also shows that the
    // completion was called and wrote the id.
    std::string teamId = "unset";
    device->teamService()->createTeam({"x"}, {"bob"}, [&](const auto& error, const std::string& id) {
        code = codeOf(error);
        teamId = id;
    });
    testing::waitForIdle();
    EXPECT_EQ(code, kImErrorNoRight);
    EXPECT_EQ(teamId, "");

    // There is no invitation to accept either, but the missing connection is what is reported.
    ImLocalService::shared()->setOnline(false);
    EXPECT_EQ(answer([&](ImCompletion done) { device->teamService()->acceptInvite("open", "alice", done); }),
              kImErrorNotConnected);
    // The connection is restored and left to settle before the last check, so that anything held
    // back while offline would have had its chance to show.
    ImLocalService::shared()->setOnline(true);
    testing::waitForIdle();
    // Bob was named in the refused creation, so he is the one to look at for a team made in spite
    // of the error.
    EXPECT_TRUE(phone->teamService()->allMyTeams().empty());
}

// Stores a nickname, a join mode, an open invitation and a handled mark, restarts, and reads them
// back first as alice and then as bob.
TEST_F(ImTeamServiceTest, TeamsNicknamesAndAnswersOutliveTheService) {
    const auto id = create({"班课群", ImTeamTypeAdvanced, ImTeamJoinModeNeedAuth, "join us"}, {"bob"});
    ImLocalService::shared()->setTeamNickname(id, "alice", "Ms A");
    // This is a copy, so setting the status changes nothing in the client until saveHandleStatus
    // is called with it.
    auto invitation = newestNotification(*phone);
    invitation.handleStatus = 2;
    phone->systemNotificationService()->saveHandleStatus(invitation);

    // The clients go first and the singletons after them, so the values read below were loaded
    // again and not left over in memory.
    device.reset();
    phone.reset();
    desktop.reset();
    resetSingletonsForTesting();
    auto relaunched = ImClient::instance();
    ASSERT_TRUE(signIn(*relaunched, "alice"));
    // Three teams from SetUp and the one created here.
    ASSERT_EQ(relaunched->teamService()->allMyTeams().size(), 4u);
    const auto member = relaunched->teamService()->teamMember("alice", id);
    ASSERT_TRUE(member);
    EXPECT_EQ(member->nickname, "Ms A");
    EXPECT_EQ(member->type, ImTeamMemberTypeOwner);
    EXPECT_EQ(relaunched->teamService()->teamById(id)->joinMode, ImTeamJoinModeNeedAuth);
    EXPECT_FALSE(relaunched->teamService()->teamMember("bob", id)) << "invited, not joined";

    // The same client changes from alice to bob, whose handled mark must be found under his own
    // account.
    ASSERT_TRUE(signIn(*relaunched, "bob"));
    EXPECT_EQ(newestNotification(*relaunched).handleStatus, 2);
    // Saving a handle status only marks the notification. The invitation itself is still open and
    // can be accepted after the restart.
    EXPECT_EQ(answer([&](ImCompletion done) { relaunched->teamService()->acceptInvite(id, "alice", done); }),
              0)
        << "the invitation waits across launches";
}

// Replaces the service's database with one that has fewer columns, then checks that its team can
// be read and written.
TEST_F(ImTeamServiceTest, ATeamKeptByAnEarlierVersionOfTheFileStillReads) {
    // Clients and singletons are released before the file is removed and rebuilt, so that the
    // relaunched service opens the new one.
    device.reset();
    phone.reset();
    desktop.reset();
    resetSingletonsForTesting();
    const auto path = Sandbox::current().libraryPath() + "/ImService/service.sqlite";
    std::filesystem::remove(path);
    // These tables have no join mode for a team and no nickname for a member, the two things the
    // checks at the end ask for.
    SqliteQueue::databaseQueueWithPath(path)->inDatabase([](SqliteDatabase& db) {
        for (const char* sql : {
                 "CREATE TABLE accounts (account TEXT PRIMARY KEY, token TEXT NOT NULL, profile TEXT NOT "
                 "NULL "
                 "DEFAULT '{}')",
                 "CREATE TABLE teams (team_id TEXT PRIMARY KEY, name TEXT NOT NULL, type INTEGER NOT NULL, "
                 "owner TEXT NOT NULL)",
                 "CREATE TABLE team_members (team_id TEXT NOT NULL, account TEXT NOT NULL, position INTEGER "
                 "NOT "
                 "NULL, PRIMARY KEY (team_id, account))",
                 "INSERT INTO accounts (account, token) VALUES ('alice', 'alice-token')",
                 "INSERT INTO teams VALUES ('old', 'Old', 0, 'alice')",
                 "INSERT INTO team_members VALUES ('old', 'alice', 0)",
             }) {
            // A failed statement is reported with its SQL and ends this lambda, so the statements
            // after it are not run.
            ASSERT_TRUE(db.executeUpdate(sql)) << sql;
        }
    });

    auto relaunched = ImClient::instance();
    ASSERT_TRUE(signIn(*relaunched, "alice"));
    ASSERT_TRUE(relaunched->teamService()->isMyTeam("old"));
    // The stored row has no join mode, and the team reads as one that anybody may join.
    EXPECT_EQ(relaunched->teamService()->teamById("old")->joinMode, ImTeamJoinModeNoAuth);
    // Goes a step beyond reading: the nickname had no column in the table created above, so
    // storing it and reading it back shows that the old data can take the newer field.
    ImLocalService::shared()->setTeamNickname("old", "alice", "A");
    EXPECT_EQ(relaunched->teamService()->teamMember("alice", "old")->nickname, "A");
}

}  // namespace
}  // namespace parlivo
