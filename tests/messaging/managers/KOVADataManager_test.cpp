// The names and avatars the chat kit shows: what the client's cache gives at once, the profiles
// fetched in batches behind it, and the chat-room and custom-message answers.
#include "messaging/managers/KOVADataManager.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "messaging/chat/KOVASessionMsgConverter.h"
#include "messaging/chat/KOVASessionUtil.h"
#include "messaging/custom/KOVAJanKenPonAttachment.h"
#include "messaging/custom/KOVAWhiteboardAttachment.h"
#include "messaging/managers/KOVAChatroomManager.h"
#include "messaging/managers/KOVAServiceManager.h"
#include "tests/support/NotificationSpy.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

// Signs in alice on a service where bob has a profile that her client has not fetched yet, so a
// first lookup of bob finds nothing cached.
class KOVADataManagerTest : public testing::MessagingServiceTest {
  protected:
    void SetUp() override {
        MessagingServiceTest::SetUp();
        declare({{"alice"}, {"bob"}});
        ImLocalService::shared()->setUserProfile(
            "bob", {{"nickName", "Bob B"}, {"thumbAvatarUrl", "http://a/bob.png"}});
        ASSERT_TRUE(signIn(*device, "alice"));
    }

    // Looks a user up as the chat kit does, in a one-to-one session with bob unless the test names
    // another. The answer is dereferenced unchecked, so it suits lookups that yield an info.
    static ChatKitInfo infoOf(const std::string& userId,
                              const std::optional<ImSession>& session = ImSession::make("bob",
                                                                                        ImSessionType::P2P)) {
        return *KOVADataManager::sharedInstance()->infoByUser_inSession(userId, session);
    }
    // Picks the profile fetches out of the client's call log. Each entry also names the accounts
    // asked for, so tests can check both how many fetches went out and what each one held.
    std::vector<std::string> fetches() const {
        std::vector<std::string> calls;
        for (const auto& call : device->userService()->callLog().calls()) {
            if (call.find("fetchUserInfos") != std::string::npos) {
                calls.push_back(call);
            }
        }
        return calls;
    }
    // For example, accounts(1, 25) gives u1 to u25.
    static std::vector<std::string> accounts(int first, int count) {
        std::vector<std::string> ids;
        for (int number = first; number < first + count; ++number) {
            ids.push_back("u" + std::to_string(number));
        }
        return ids;
    }
};

TEST_F(KOVADataManagerTest, AnUncachedUserShowsItsIdUntilTheFetchedProfileArrivesAndTheKitAsksAgain) {
    // Listens before the first lookup, as that lookup starts the fetch whose notice is counted
    // below.
    testing::NotificationSpy changed(kChatKitUserInfoUpdatedNotice);

    // The lookup does not wait for the profile: it answers at once with the id as the name and the
    // default picture, and leaves the fetch to run behind it.
    const auto first = infoOf("bob");
    EXPECT_EQ(first.infoId, "bob");
    EXPECT_EQ(first.showName, "bob");
    EXPECT_EQ(first.avatarUrlString, "");
    EXPECT_EQ(first.avatarImage, KOVADataManager::sharedInstance()->defaultUserAvatar());
    infoOf("bob");  // asked again while the fetch is out: not sent twice
    testing::waitForIdle();

    EXPECT_EQ(fetches().size(), 1u);
    ASSERT_EQ(changed.count(), 1);
    // The notice names the accounts whose profiles arrived, which tells a listener whom to look up
    // again.
    EXPECT_EQ(changed.posts()[0].userInfo["userIds"], Value({"bob"}));
    const auto second = infoOf("bob");
    EXPECT_EQ(second.showName, "Bob B");
    EXPECT_EQ(second.avatarUrlString, "http://a/bob.png");
    testing::waitForIdle();
    EXPECT_EQ(fetches().size(), 1u);  // cached now
}

TEST_F(KOVADataManagerTest, ManyAccountsGoOutTenAtATimeOneFetchAfterTheOther) {
    const auto request = KOVADataManager::sharedInstance()->request();
    // Holds the answers back, so the queue can be examined while the first fetch is still out.
    device->userService()->holdCompletions();
    request->requestUserIds(accounts(1, 25));
    request->requestUserIds({"u3"});  // waiting already
    // All 25 are counted, including the ten already sent: accounts stay in the array until their
    // fetch is answered. The second request for u3 adds nothing.
    EXPECT_EQ(request->requstUserIdArray().size(), 25u);
    EXPECT_TRUE(request->isRequesting());
    EXPECT_EQ(fetches().size(), 1u);  // the next waits for the answer

    device->userService()->releaseCompletions();
    testing::waitForIdle();
    const auto calls = fetches();
    // 25 accounts make batches of 10, 10 and 5.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_NE(calls[0].find("u1, u2"), std::string::npos);
    // The closing bracket shows that the first batch ends at u10; the opening one in the next
    // check shows that the second begins at u11.
    EXPECT_NE(calls[0].find("u10)"), std::string::npos);
    EXPECT_NE(calls[1].find("(u11,"), std::string::npos);
    EXPECT_NE(calls[2].find("(u21, u22, u23, u24, u25)"), std::string::npos);
    EXPECT_TRUE(request->requstUserIdArray().empty());
    EXPECT_FALSE(request->isRequesting());
}

TEST_F(KOVADataManagerTest, AFailedFetchDropsItsAccountsUntilALookupAsksForThemAgain) {
    testing::NotificationSpy changed(kChatKitUserInfoUpdatedNotice);
    // Fails a single call, so the fetch started by the later lookup succeeds.
    ImLocalService::shared()->failNextCall("fetchUserInfos", 500);
    infoOf("bob");
    testing::waitForIdle();
    EXPECT_EQ(changed.count(), 0);
    // The failed account leaves the queue and is not retried by itself, so an error cannot set off
    // an endless round of fetches.
    EXPECT_TRUE(KOVADataManager::sharedInstance()->request()->requstUserIdArray().empty());
    // Still shows the id, and this lookup is what sends the second fetch.
    EXPECT_EQ(infoOf("bob").showName, "bob");

    testing::waitForIdle();
    EXPECT_EQ(fetches().size(), 2u);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(infoOf("bob").showName, "Bob B");
}

// An empty name counts as absent at each level and passes the choice on to the next. With no alias
// and an empty team nickname the profile's Bob B is taken; when that is empty too, the answer is
// no name at all, not an empty string.
TEST_F(KOVADataManagerTest, AnAliasWinsOverATeamNicknameWhichWinsOverTheProfileNickname) {
    const auto manager = KOVADataManager::sharedInstance();
    const ImTeamMember member{"class-1", "bob", ImTeamMemberTypeNormal, "鲍老师"};
    const ImTeamMember unnamed{"class-1", "bob", ImTeamMemberTypeNormal, ""};
    struct Case {
        const char* what;
        ImUser user;
        std::optional<ImTeamMember> member;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"alias first", {"bob", "Bobby", ImUserInfo{"Bob B"}}, member, "Bobby"},
        {"then the team nickname", {"bob", "", ImUserInfo{"Bob B"}}, member, "鲍老师"},
        {"an empty team nickname", {"bob", "", ImUserInfo{"Bob B"}}, unnamed, "Bob B"},
        {"no member record", {"bob", "", ImUserInfo{"Bob B"}}, std::nullopt, "Bob B"},
        {"empty names", {"bob", "", ImUserInfo{""}}, unnamed, std::nullopt},
        {"no profile", {"bob", "", std::nullopt}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(manager->nickname_memberInfo(c.user, c.member), c.name);
    }
    // Without a user there is nothing to choose from, and the call answers no name.
    EXPECT_EQ(manager->nickname_memberInfo(std::nullopt, std::nullopt), std::nullopt);
}

TEST_F(KOVADataManagerTest, TeamSessionsShowTheMemberNicknameAndTeamsTheirNameAndAvatar) {
    auto& service = *ImLocalService::shared();
    ImTeamEntry team{"class-1", "三年二班", 1, "alice", {"alice", "bob"}};
    team.avatarUrl = "http://a/class.png";
    service.putTeam(team);
    service.setTeamNickname("class-1", "bob", "鲍老师");
    // The session helper falls back on the kit's name when a member has no team nickname, so the
    // kit needs its provider before the helper is asked.
    ChatKit::shared().setProvider(KOVADataManager::sharedInstance());
    const auto inTeam = ImSession::make("class-1", ImSessionType::Team);
    // This lookup is made for its side effect, the fetch, so that the names checked below do not
    // fall back to the id.
    infoOf("bob");
    testing::waitForIdle();  // Bob's profile is cached now

    EXPECT_EQ(infoOf("bob", inTeam).showName, "鲍老师");
    EXPECT_EQ(infoOf("bob").showName, "Bob B");
    EXPECT_EQ(infoOf("bob", std::nullopt).showName, "Bob B");  // no session counts as one-to-one
    EXPECT_EQ(KOVASessionUtil::showNick_inSession("bob", inTeam), "鲍老师");
    EXPECT_EQ(KOVASessionUtil::showNick_inSession("alice", inTeam), "alice");  // no nickname: the kit's name

    // From here the two sources differ for the same team session: the data manager puts the alias
    // Bobby first, while the session helper puts the team nickname first and uses the alias when
    // no session is given.
    device->userService()->setMyFriends({{"bob", "Bobby"}});
    EXPECT_EQ(infoOf("bob", inTeam).showName, "Bobby");
    EXPECT_EQ(KOVASessionUtil::showNick_inSession("bob", inTeam), "鲍老师");  // the team nickname first
    EXPECT_EQ(KOVASessionUtil::showNick_inSession("bob", std::nullopt), "Bobby");

    const auto known = *KOVADataManager::sharedInstance()->infoByTeam("class-1");
    EXPECT_EQ(known.showName, "三年二班");
    EXPECT_EQ(known.avatarUrlString, "http://a/class.png");
    EXPECT_EQ(known.avatarImage, KOVADataManager::sharedInstance()->defaultTeamAvatar());
    // A team the client does not know still gives an info carrying its id, with name and address
    // empty, so the dereference holds.
    const auto unknown = *KOVADataManager::sharedInstance()->infoByTeam("class-9");
    EXPECT_EQ(unknown.infoId, "class-9");
    EXPECT_EQ(unknown.showName, "");
    EXPECT_EQ(unknown.avatarUrlString, "");
}

TEST_F(KOVADataManagerTest, ChatRoomSendersShowTheirRoomRecord) {
    const auto manager = KOVADataManager::sharedInstance();
    const auto room = ImSession::make("room-1", ImSessionType::Chatroom);
    // In a chat room a lookup by id gives the id as the name and no picture, and it sends no
    // profile fetch. Names in a room come from the record that a message carries.
    const auto roomInfo = infoOf("bob", room);
    EXPECT_EQ(roomInfo.showName, "bob");
    EXPECT_EQ(roomInfo.avatarImage, nullptr);
    testing::waitForIdle();
    EXPECT_TRUE(fetches().empty());

    ImMessage fromBob;
    fromBob.session = room;
    EXPECT_EQ(manager->infoByUser_withMessage("bob", fromBob)->showName, "");  // carries no record
    // Once the message carries the sender's room record, its nickname and picture address are
    // shown, with the default user picture as the image.
    fromBob.messageExt =
        std::make_shared<ImChatroomMessageExt>(ImChatroomMessageExt{"鲍勃", "http://a/r.png"});
    const auto sender = *manager->infoByUser_withMessage("bob", fromBob);
    EXPECT_EQ(sender.showName, "鲍勃");
    EXPECT_EQ(sender.avatarUrlString, "http://a/r.png");
    EXPECT_EQ(sender.avatarImage, manager->defaultUserAvatar());

    // The managers are started before the chat room manager is given a record to keep.
    KOVAServiceManager::sharedManager()->start();
    auto mine = std::make_shared<ImChatroomMember>();
    mine->roomNickname = "爱丽丝";
    KOVAChatroomManager::sharedInstance()->cacheMyInfo_roomId(mine, "room-1");
    mine->roomAvatar = "http://a/me.png";  // the record is shared, so later changes show
    ImMessage fromMe;
    fromMe.session = room;
    // Gives alice's message bob's record on purpose: if the message's record were used, the name
    // checked below would be bob's room nickname.
    fromMe.messageExt = fromBob.messageExt;  // the own record wins over the message's
    const auto me = *manager->infoByUser_withMessage("alice", fromMe);
    EXPECT_EQ(me.showName, "爱丽丝");
    EXPECT_EQ(me.avatarUrlString, "http://a/me.png");
    EXPECT_EQ(KOVAChatroomManager::sharedInstance()->myInfo("room-2"), nullptr);

    // The message still carries the room record here, but in a one-to-one session it is passed
    // over. Bob's profile was not fetched in this test, so his id is shown.
    fromBob.session = ImSession::make("bob", ImSessionType::P2P);  // other sessions: the user's info
    EXPECT_EQ(manager->infoByUser_withMessage("bob", fromBob)->showName, "bob");
}

TEST_F(KOVADataManagerTest, OnlyAWhiteboardNoticeHasATipText) {
    const auto manager = KOVADataManager::sharedInstance();
    auto board = std::make_shared<KOVAWhiteboardAttachment>();
    // A flag of 1 gives the text for a whiteboard session that has ended.
    board->flag = 1;
    EXPECT_EQ(manager->tipMessage(*KOVASessionMsgConverter::msgWithWhiteboardAttachment(board)),
              "白板演示已结束");
    EXPECT_EQ(manager->tipMessage(
                  *KOVASessionMsgConverter::msgWithJenKenPon(std::make_shared<KOVAJanKenPonAttachment>())),
              std::nullopt);
    // Plain text, like the attachment above, gives no tip at all, which is distinct from an empty
    // one.
    EXPECT_EQ(manager->tipMessage(*KOVASessionMsgConverter::msgWithText("hi")), std::nullopt);
}

}  // namespace
}  // namespace parlivo
