/*
 * Tests changes to a team's settings, texts, nicknames and members, made by accounts with
 * different rights in a class and a discussion group. Each change is a Call that answer() runs on
 * one client's team service, returning the code its completion got once all is idle. The effect is
 * then read from other clients, and from recorders that tell a team update from a member change.
 * The tests rely on the fixture's starting values and, within a test, on the order of the calls,
 * since one change can grant the right to the next.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImTeamService.h"
#include "tests/platform/im/ImRecorders.h"
#include "tests/support/messaging/MessagingAccounts.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

using testing::codeOf;
using testing::ImContactsFixture;
using testing::TeamMemberRecorder;

// At namespace scope these can be used by the lambdas below without a capture.
const std::string kDetailsClass = ImContactsFixture::kClassTeamId;
const std::string kDetailsGroup = ImContactsFixture::kGroupTeamId;

using Call = std::function<void(ImTeamService&, ImCompletion)>;

// The contacts fixture's teams: alice owns both (device and laptop), bob manages the class
// (phone), dave is a regular member of the class and not in the discussion group (desktop).
class ImTeamDetailsTest : public testing::MessagingServiceTest {
  protected:
    // Only the desktop is made and signed in here; the other clients are used as declareContacts
    // leaves them. The observers come last, so the recorders start with the test's own changes.
    // The device has none: laptopHears listens for alice on a client that did not make most of the
    // calls.
    void SetUp() override {
        MessagingServiceTest::SetUp();
        ASSERT_TRUE(declareContacts());
        desktop = ImClient::create(kImClientTypeComputer);
        ASSERT_TRUE(signIn(*desktop, "dave"));
        laptop->teamService()->addObserver(laptopHears);
        phone->teamService()->addObserver(bobHears);
        desktop->teamService()->addObserver(daveHears);
    }
    void TearDown() override {
        desktop.reset();
        MessagingServiceTest::TearDown();
    }

    // The code the call answered with (0: none), -1 when it never answered.
    static int answer(ImClient& client, const Call& call) {
        int code = -1;
        // The completion writes to a local variable by reference, so it has to run before this
        // method returns; waiting for idle gives it the time. Without the wait a late answer would
        // also be reported as -1.
        call(*client.teamService(), [&](const std::optional<ImError>& error) { code = codeOf(error); });
        testing::waitForIdle();
        return code;
    }

    static std::string nicknameOf(ImClient& client, const std::string& account) {
        const auto member = client.teamService()->teamMember(account, kDetailsClass);
        return member ? member->nickname : "<none>";
    }

    std::shared_ptr<ImClient> desktop;
    std::shared_ptr<TeamMemberRecorder> laptopHears = std::make_shared<TeamMemberRecorder>();
    std::shared_ptr<TeamMemberRecorder> bobHears = std::make_shared<TeamMemberRecorder>();
    std::shared_ptr<TeamMemberRecorder> daveHears = std::make_shared<TeamMemberRecorder>();
};

TEST_F(ImTeamDetailsTest, ModesAndTextsAreKeptOnTheTeamAndHeardOnEveryMembersDevices) {
    const Call calls[] = {
        [](ImTeamService& t, ImCompletion d) {
            t.updateTeamJoinMode(ImTeamJoinModeRejectAll, kDetailsClass, d);
        },
        [](ImTeamService& t, ImCompletion d) {
            t.updateTeamInviteMode(ImTeamInviteModeAll, kDetailsClass, d);
        },
        [](ImTeamService& t, ImCompletion d) {
            t.updateTeamBeInviteMode(ImTeamBeInviteModeNoAuth, kDetailsClass, d);
        },
        [](ImTeamService& t, ImCompletion d) {
            t.updateTeamUpdateInfoMode(ImTeamUpdateInfoModeAll, kDetailsClass, d);
        },
        [](ImTeamService& t, ImCompletion d) { t.updateTeamIntro("Unit 3 this week", kDetailsClass, d); },
        [](ImTeamService& t, ImCompletion d) {
            t.updateTeamAvatar("http://127.0.0.1/a.jpg", kDetailsClass, d);
        },
    };
    for (const auto& call : calls) {
        // answer() waits after every call, so each change is finished before the next begins and
        // is heard as an update of its own.
        EXPECT_EQ(answer(*device, call), 0);
    }

    // One client for each of the three accounts, none of them the one that made the changes.
    for (auto* client : {phone.get(), desktop.get(), laptop.get()}) {
        const auto team = client->teamService()->teamById(kDetailsClass);
        ASSERT_TRUE(team);
        EXPECT_EQ(team->joinMode, ImTeamJoinModeRejectAll);
        EXPECT_EQ(team->inviteMode, ImTeamInviteModeAll);
        EXPECT_EQ(team->beInviteMode, ImTeamBeInviteModeNoAuth);
        EXPECT_EQ(team->updateInfoMode, ImTeamUpdateInfoModeAll);
        EXPECT_EQ(team->intro, "Unit 3 this week");
        EXPECT_EQ(team->avatarUrl, "http://127.0.0.1/a.jpg");
    }
    // The recorded line is the same for all six changes, because it does not say which setting
    // changed; the values themselves are checked above.
    const std::vector<std::string> sixUpdates(6, std::string("updated 英语一班 4 owner alice"));
    for (const auto& heard : {laptopHears, bobHears, daveHears}) {
        EXPECT_EQ(heard->calls, sixUpdates);
        EXPECT_TRUE(heard->allOnMainThread);
    }
    // Read straight from the service, past what a client may hold.
    EXPECT_EQ(ImLocalService::shared()->team(kDetailsClass)->inviteMode, ImTeamInviteModeAll)
        << "kept by the service";
}

TEST_F(ImTeamDetailsTest, EachChangeNeedsItsRight) {
    // NeedAuth differs from the class's starting NoAuth, so a change that was wrongly carried out
    // would show in the check after the loop.
    const auto joinMode = [](const std::string& teamId) -> Call {
        // The id is captured by copy because the Call is stored in the table and runs after this
        // outer lambda's argument is gone.
        return [teamId](ImTeamService& t, ImCompletion d) {
            t.updateTeamJoinMode(ImTeamJoinModeNeedAuth, teamId, d);
        };
    };
    const auto inviteMode = [](ImTeamService& t, ImCompletion d) {
        t.updateTeamInviteMode(ImTeamInviteModeAll, kDetailsClass, d);
    };
    const auto intro = [](const std::string& teamId) -> Call {
        return [teamId](ImTeamService& t, ImCompletion d) { t.updateTeamIntro("intro", teamId, d); };
    };
    // The nickname is built from the account, "nick dave" for dave, so the final checks can tell
    // whose naming took effect.
    const auto nick = [](const std::string& userId, const std::string& teamId) -> Call {
        return
            [=](ImTeamService& t, ImCompletion d) { t.updateUserNick(userId, "nick " + userId, teamId, d); };
    };
    // Changes the rights themselves: before it dave's edit of the introduction gets
    // kImErrorNoRight, after it the same edit gets 0.
    const auto everyoneEdits = [](ImTeamService& t, ImCompletion d) {
        t.updateTeamUpdateInfoMode(ImTeamUpdateInfoModeAll, kDetailsClass, d);
    };
    // One attempt: the client that makes it, the call, and the code expected, 0 for success. The
    // text is printed when the codes differ.
    struct Case {
        const char* what;
        ImClient* by;
        Call call;
        int code;
    };
    // In order: each case starts from what the ones before it left.
    const Case cases[] = {
        {"a regular member changes a mode", desktop.get(), joinMode(kDetailsClass), kImErrorNoRight},
        {"a regular member edits the introduction", desktop.get(), intro(kDetailsClass), kImErrorNoRight},
        {"a regular member renames the class", desktop.get(),
         [](ImTeamService& t, ImCompletion d) { t.updateTeamName("Dave's", kDetailsClass, d); },
         kImErrorNoRight},
        {"a regular member names another", desktop.get(), nick("carol", kDetailsClass), kImErrorNoRight},
        {"a regular member names itself", desktop.get(), nick("dave", kDetailsClass), 0},
        {"a manager changes a mode", phone.get(), inviteMode, 0},
        {"a manager names a member", phone.get(), nick("carol", kDetailsClass), 0},
        {"the owner names an account not in the team", device.get(), nick("lily", kDetailsClass),
         kImErrorNotTeamMember},
        {"a discussion group has no modes", device.get(), joinMode(kDetailsGroup), kImErrorNoRight},
        {"nobody names another in a discussion group", device.get(), nick("bob", kDetailsGroup),
         kImErrorNoRight},
        {"any member of a discussion group edits its introduction", phone.get(), intro(kDetailsGroup), 0},
        {"an account not in the team", desktop.get(), intro(kDetailsGroup), kImErrorNotInTeam},
        {"its alerts, not in the team", desktop.get(),
         [](ImTeamService& t, ImCompletion d) { t.updateNotifyState(false, kDetailsGroup, d); },
         kImErrorNotInTeam},
        {"a team that is gone", device.get(), intro("999999"), kImErrorTeamNotFound},
        {"the owner lets every member edit", device.get(), everyoneEdits, 0},
        {"then a regular member edits the introduction", desktop.get(), intro(kDetailsClass), 0},
        {"and renames the class", desktop.get(),
         [](ImTeamService& t, ImCompletion d) { t.updateTeamName("Dave's", kDetailsClass, d); }, 0},
        {"but still changes no mode", desktop.get(), joinMode(kDetailsClass), kImErrorNoRight},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(answer(*each.by, each.call), each.code) << each.what;
    }

    const auto team = device->teamService()->teamById(kDetailsClass);
    // Both attempts on the class's join mode were dave's, one before and one after members were
    // allowed to edit, and both were refused.
    EXPECT_EQ(team->joinMode, ImTeamJoinModeNoAuth) << "no refused mode change took";
    EXPECT_EQ(team->intro, "intro");
    // The refused and the accepted rename use the same name, so this shows that one took effect,
    // and the codes in the table show which.
    EXPECT_EQ(team->teamName, "Dave's");
    EXPECT_EQ(nicknameOf(*device, "dave"), "nick dave");
    EXPECT_EQ(nicknameOf(*device, "carol"), "nick carol");
    // Written by bob on the phone and read here by alice, the group's owner.
    EXPECT_EQ(device->teamService()->teamById(kDetailsGroup)->intro, "intro");
}

TEST_F(ImTeamDetailsTest, ANicknameIsHeardAsAMemberChangeByEveryMember) {
    EXPECT_EQ(answer(*phone, [](ImTeamService& t,
                                ImCompletion d) { t.updateUserNick("bob", "班长", kDetailsClass, d); }),
              0);
    EXPECT_EQ(nicknameOf(*desktop, "bob"), "班长");
    for (const auto& heard : {laptopHears, bobHears, daveHears}) {
        // Exactly one line each, and it is a member change: a nickname does not count as an update
        // of the team.
        EXPECT_EQ(heard->calls, (std::vector<std::string>{"members of 英语一班"}));
    }
}

TEST_F(ImTeamDetailsTest, MembershipAndRoleChangesAreHeardAsMemberChanges) {
    const auto kick = [](ImTeamService& t, ImCompletion d) { t.kickUsers({"carol"}, kDetailsClass, d); };
    const auto unappoint = [](ImTeamService& t, ImCompletion d) {
        t.removeManagersFromTeam(kDetailsClass, {"bob"}, d);
    };
    const auto add = [](ImTeamService& t, ImCompletion d) {
        // addUsers completes with a second argument that an ImCompletion does not take, so this
        // lambda passes on the error alone.
        t.addUsers({"dave"}, kDetailsGroup, "", [d](const auto& error, const auto&) { d(error); });
    };
    ASSERT_EQ(answer(*device, kick), 0);
    ASSERT_EQ(answer(*device, unappoint), 0);
    ASSERT_EQ(answer(*device, add), 0);
    // Dave leaves last, and from his own client. Leaving earlier would cost him the member changes
    // of the class that he is expected to hear first.
    ASSERT_EQ(answer(*desktop, [](ImTeamService& t, ImCompletion d) { t.quitTeam(kDetailsClass, d); }), 0);

    // Keeps only the member changes, in order, so that team updates heard along the way do not
    // matter to the comparison.
    const auto memberChanges = [](const TeamMemberRecorder& heard) {
        std::vector<std::string> lines;
        for (const auto& call : heard.calls) {
            if (call.starts_with("members of")) {
                lines.push_back(call);
            }
        }
        return lines;
    };
    // Bob is in both teams and hears all four: carol kicked, his own manager role removed, dave
    // added to the group, dave gone from the class.
    EXPECT_EQ(memberChanges(*bobHears),
              (std::vector<std::string>{"members of 英语一班", "members of 英语一班", "members of 讨论组",
                                        "members of 英语一班"}));
    EXPECT_EQ(memberChanges(*daveHears),
              (std::vector<std::string>{"members of 英语一班", "members of 英语一班", "members of 讨论组"}))
        << "dave hears the group he joins, and nothing of the class he left";
}

TEST_F(ImTeamDetailsTest, TheAlertSettingIsTheAccountsOwn) {
    EXPECT_TRUE(device->teamService()->teamById(kDetailsClass)->notifyForNewMsg) << "on until turned off";
    EXPECT_EQ(answer(*device,
                     [](ImTeamService& t, ImCompletion d) { t.updateNotifyState(false, kDetailsClass, d); }),
              0);

    EXPECT_FALSE(laptop->teamService()->teamById(kDetailsClass)->notifyForNewMsg);
    // The list must carry the account's setting as well as the single lookup does. This counts on
    // the class being the first of alice's teams.
    EXPECT_FALSE(laptop->teamService()->allMyTeams().front().notifyForNewMsg);
    EXPECT_TRUE(phone->teamService()->teamById(kDetailsClass)->notifyForNewMsg) << "bob's own setting";
    // Alice's other client hears her setting as a team update, while bob, whose view of the team
    // did not change, hears nothing.
    EXPECT_EQ(laptopHears->calls, (std::vector<std::string>{"updated 英语一班 4 owner alice"}));
    EXPECT_TRUE(bobHears->calls.empty());

    // A later change of the team, heard by every member, carries each one's own setting.
    auto heardSetting = std::make_shared<std::vector<bool>>();
    // Both recorders write to one shared list, which takes the setting each account sees in the
    // same update.
    struct SettingRecorder : ImTeamObserver {
        std::shared_ptr<std::vector<bool>> settings;
        void onTeamUpdated(const ImTeam& team) override { settings->push_back(team.notifyForNewMsg); }
    };
    auto laptopSetting = std::make_shared<SettingRecorder>();
    laptopSetting->settings = heardSetting;
    laptop->teamService()->addObserver(laptopSetting);
    auto bobSetting = std::make_shared<SettingRecorder>();
    bobSetting->settings = heardSetting;
    phone->teamService()->addObserver(bobSetting);
    ASSERT_EQ(
        answer(*device, [](ImTeamService& t, ImCompletion d) { t.updateTeamIntro("x", kDetailsClass, d); }),
        0);
    // Which client hears first is not part of the test, so the values are sorted, false before
    // true. The result needs exactly one of each: alice's setting is off and bob's is on.
    std::sort(heardSetting->begin(), heardSetting->end());
    EXPECT_EQ(*heardSetting, (std::vector<bool>{false, true}));

    // Turned on from the laptop and read on the device, the reverse of the first change, so the
    // setting travels both ways between alice's clients.
    EXPECT_EQ(answer(*laptop,
                     [](ImTeamService& t, ImCompletion d) { t.updateNotifyState(true, kDetailsClass, d); }),
              0);
    EXPECT_TRUE(device->teamService()->teamById(kDetailsClass)->notifyForNewMsg);
}

TEST_F(ImTeamDetailsTest, OfflineOrFailingChangesAnswerTheirCodeAndChangeNothing) {
    // Each name is what failNextCall is given to pick the operation, so it has to match the call
    // beside it. The values differ from the class's starting ones, so that any change would show.
    const std::vector<std::pair<const char*, Call>> calls = {
        {"updateTeamJoinMode",
         [](ImTeamService& t, ImCompletion d) {
             t.updateTeamJoinMode(ImTeamJoinModeNeedAuth, kDetailsClass, d);
         }},
        {"updateTeamInviteMode",
         [](ImTeamService& t, ImCompletion d) {
             t.updateTeamInviteMode(ImTeamInviteModeAll, kDetailsClass, d);
         }},
        {"updateTeamBeInviteMode",
         [](ImTeamService& t, ImCompletion d) {
             t.updateTeamBeInviteMode(ImTeamBeInviteModeNoAuth, kDetailsClass, d);
         }},
        {"updateTeamUpdateInfoMode",
         [](ImTeamService& t, ImCompletion d) {
             t.updateTeamUpdateInfoMode(ImTeamUpdateInfoModeAll, kDetailsClass, d);
         }},
        {"updateTeamIntro",
         [](ImTeamService& t, ImCompletion d) { t.updateTeamIntro("intro", kDetailsClass, d); }},
        {"updateTeamAvatar",
         [](ImTeamService& t, ImCompletion d) { t.updateTeamAvatar("http://x", kDetailsClass, d); }},
        {"updateUserNick",
         [](ImTeamService& t, ImCompletion d) { t.updateUserNick("alice", "A", kDetailsClass, d); }},
        {"updateNotifyState",
         [](ImTeamService& t, ImCompletion d) { t.updateNotifyState(false, kDetailsClass, d); }},
    };
    auto& service = *ImLocalService::shared();
    for (const auto& [operation, call] : calls) {
        // Every call is tried twice. Offline it must answer kImErrorNotConnected. The service has
        // to be online again before the second try, or that code would come back instead of the
        // planned one. Alice owns the class and has the right to these changes, so kImErrorNoRight
        // can come only from failNextCall.
        service.setOnline(false);
        EXPECT_EQ(answer(*device, call), kImErrorNotConnected) << operation;
        service.setOnline(true);
        service.failNextCall(operation, kImErrorNoRight);
        EXPECT_EQ(answer(*device, call), kImErrorNoRight) << operation;
    }

    // Read on alice's other client after sixteen failed calls: the starting values are all still
    // there, and its recorder heard nothing.
    const auto team = laptop->teamService()->teamById(kDetailsClass);
    EXPECT_EQ(team->joinMode, ImTeamJoinModeNoAuth);
    EXPECT_EQ(team->inviteMode, ImTeamInviteModeManager);
    EXPECT_EQ(team->beInviteMode, ImTeamBeInviteModeNeedAuth);
    EXPECT_EQ(team->updateInfoMode, ImTeamUpdateInfoModeManager);
    EXPECT_EQ(team->intro, "");
    EXPECT_EQ(team->avatarUrl, "");
    EXPECT_TRUE(team->notifyForNewMsg);
    EXPECT_EQ(nicknameOf(*laptop, "alice"), "");
    EXPECT_TRUE(laptopHears->calls.empty());
    // The first call, refused twice above, now succeeds, so neither the offline state nor a
    // planned failure is left over.
    EXPECT_EQ(answer(*device, calls.front().second), 0) << "each failure was for one call";
}

}  // namespace
}  // namespace parlivo
