/*
 * Checks that the chat room manager keeps the signed-in user's cached room record in step with
 * what the host does to her. Two clients take part: the phone acts as host, the device as alice.
 * Each test changes a member through the phone, waits until the notice has gone round, then reads
 * the record that the shared manager holds for the device. The setup order matters: accounts and
 * room are declared, both clients sign in, the managers start, both enter, and then alice's record
 * is cached.
 */
#include "messaging/managers/KOVAChatroomManager.h"

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "messaging/managers/KOVAServiceManager.h"
#include "platform/im/ImChatroom.h"
#include "platform/im/ImChatroomService.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

// alice, on the application's device, has entered "room" (host's) with her record cached; host
// changes members from the phone, and the room tells every client.
class KOVAChatroomManagerTest : public testing::MessagingServiceTest {
  protected:
    void SetUp() override {
        MessagingServiceTest::SetUp();
        declare({{"host"}, {"alice"}, {"bob"}});
        seedChatroom("room", "host", {{"alice", 0}, {"bob", 0}});
        ASSERT_TRUE(signIn(*phone, "host"));
        ASSERT_TRUE(signIn(*device, "alice"));
        KOVAServiceManager::sharedManager()->start();
        enter(*phone);
        const auto me = enter(*device);
        // An entry that was refused gives no record, and the next statement dereferences it.
        ASSERT_TRUE(me);
        // The manager is handed a shared record made from the one the room returned; mine() reads
        // it back from there.
        KOVAChatroomManager::sharedInstance()->cacheMyInfo_roomId(std::make_shared<ImChatroomMember>(*me),
                                                                  "room");
    }
    void TearDown() override {
        // The managers are shared objects that outlive the fixture, so they are taken down
        // explicitly, before the base class ends its clients.
        KOVAServiceManager::sharedManager()->destory();
        MessagingServiceTest::TearDown();
    }

    // Answers the member's record, or nothing when the room refuses. The completion writes to a
    // local by reference, so the wait has to come before the return.
    static std::optional<ImChatroomMember> enter(ImClient& client, const std::string& roomId = "room") {
        std::optional<ImChatroomMember> record;
        client.chatroomService()->enterChatroom(
            {roomId, {}, {}},
            [&](const std::optional<ImError>& error, const ImChatroom&, const ImChatroomMember& me) {
                if (!error) {
                    record = me;
                }
            });
        testing::waitForIdle();
        return record;
    }
    // host's change on the phone, waited for until every client heard its notice.
    void hostChanges(void (ImChatroomService::*change)(const ImChatroomMemberUpdate&, ImCompletion),
                     const std::string& userId, bool enable, const std::string& roomId = "room") {
        // Starts at -1, so a completion that does not run fails the check against 0 just as an
        // error does.
        int code = -1;
        ((*phone->chatroomService()).*change)(
            {roomId, userId, enable},
            [&](const std::optional<ImError>& error) { code = testing::codeOf(error); });
        testing::waitForIdle();
        ASSERT_EQ(code, 0);
    }
    static std::shared_ptr<ImChatroomMember> mine() {
        return KOVAChatroomManager::sharedInstance()->myInfo("room");
    }
};

// Keeps a pointer taken before the changes and reads the new values through it, which shows that
// the record is rewritten in place. Unmuting gives -2, not the 0 it started with.
TEST_F(KOVAChatroomManagerTest, MutingAndUnmutingTheUserRewritesTheCachedRecordEveryReaderHolds) {
    const auto held = mine();
    ASSERT_EQ(held->type, 0);

    hostChanges(&ImChatroomService::updateMemberMute, "alice", true);
    EXPECT_EQ(held->type, -1);
    EXPECT_TRUE(held->isMuted);

    hostChanges(&ImChatroomService::updateMemberMute, "alice", false);
    EXPECT_EQ(held->type, -2);
    EXPECT_FALSE(held->isMuted);
    EXPECT_EQ(mine(), held);
}

TEST_F(KOVAChatroomManagerTest, EventsFollowTheTableOfTypesAndLeaveTheMutedFlag) {
    struct Step {
        void (ImChatroomService::*change)(const ImChatroomMemberUpdate&, ImCompletion);
        bool enable;
        int type;
    };
    // Muted first, so that the flag can be seen to stay through the events that follow.
    hostChanges(&ImChatroomService::updateMemberMute, "alice", true);
    // Each step expects a type other than the one before it: from -1 after the mute to 2, 0, -2
    // and 0. A notice that was ignored would therefore show.
    for (const Step& step : {Step{&ImChatroomService::markMemberManager, true, 2},
                             Step{&ImChatroomService::markMemberManager, false, 0},
                             Step{&ImChatroomService::markNormalMember, false, -2},
                             Step{&ImChatroomService::markNormalMember, true, 0}}) {
        hostChanges(step.change, "alice", step.enable);
        EXPECT_EQ(mine()->type, step.type);
        EXPECT_TRUE(mine()->isMuted);
    }
}

TEST_F(KOVAChatroomManagerTest, ANoticeNamingSomeoneElseOrARoomWithoutARecordChangesNothing) {
    hostChanges(&ImChatroomService::markMemberManager, "bob", true);
    EXPECT_EQ(mine()->type, 0);

    seedChatroom("other", "host", {{"alice", 0}});
    enter(*phone, "other");
    // Alice enters this room too but caches no record for it, so the notice concerns her and still
    // finds nothing to rewrite.
    ASSERT_TRUE(enter(*device, "other"));
    hostChanges(&ImChatroomService::updateMemberMute, "alice", true, "other");
    // The notice does not create a record either.
    EXPECT_EQ(KOVAChatroomManager::sharedInstance()->myInfo("other"), nullptr);
    EXPECT_EQ(mine()->type, 0);
    EXPECT_FALSE(mine()->isMuted);
}

}  // namespace
}  // namespace parlivo
