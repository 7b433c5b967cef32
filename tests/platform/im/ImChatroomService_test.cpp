/*
 * Sets several signed-in clients against one local messaging service and checks what a chat room
 * answers, whom it tells and whom it refuses. The fixture's helpers turn asynchronous calls into
 * plain ones: they start a request, wait until the service is idle and return what the callback
 * left. What a client hears unasked goes to its recorders, which SetUp attaches before anyone
 * signs in. The room's members, roles and history are shared by the clients, so the order of steps
 * within a test matters.
 */
#include "platform/im/ImChatroomService.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/im/ImChatroomObserver.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImNotificationObject.h"
#include "tests/platform/im/ImRecorders.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

using testing::ChatRecorder;
using testing::codeOf;

using RoomCall = std::function<void(ImChatroomService&, ImCompletion)>;

// Writes a room event as one line of text, so a test can compare both content and order with a
// list of strings. A kick from "room" with reason 2 becomes "kicked room 2".
class ChatroomRecorder : public ImChatroomObserver, public testing::CallRecorder {
  public:
    void onBeKicked(const std::string& roomId, int reason) override {
        note("kicked " + roomId + " " + std::to_string(reason));
    }
    void onConnectionStateChanged(const std::string& roomId, int state) override {
        note("state " + roomId + " " + std::to_string(state));
    }
    void onAutoLoginFailed(const std::string& roomId, const ImError& error) override {
        note("autoLoginFailed " + roomId + " " + std::to_string(error.code));
    }
};

// One client of the test: its account, what its chat and room observers heard.
struct RoomClient {
    // Null until SetUp or a test fills it in, and service() dereferences it, so that must happen
    // first. The recorders exist from the start.
    std::shared_ptr<ImClient> client;
    std::shared_ptr<ChatRecorder> chat = std::make_shared<ChatRecorder>();
    std::shared_ptr<ChatroomRecorder> rooms = std::make_shared<ChatroomRecorder>();

    ImChatroomService& service() const { return *client->chatroomService(); }
};

// A page's last member, as a list shows it: only its account counts.
ImChatroomMember lastMember(const std::string& userId) {
    ImChatroomMember member;
    member.roomId = "big";
    member.userId = userId;
    return member;
}

// The returned call runs after this function has ended, so it captures userId by copy. Like the
// helpers below, it acts on "room"; who makes the change is decided by the client given to
// answer().
RoomCall mute(const std::string& userId, bool enable) {
    return [=](ImChatroomService& rooms, ImCompletion done) {
        rooms.updateMemberMute({"room", userId, enable}, done);
    };
}
// Enabling this also puts a member who is in the room out of it, with a kick reason of its own,
// and bars the way back until it is disabled.
RoomCall black(const std::string& userId, bool enable) {
    return [=](ImChatroomService& rooms, ImCompletion done) {
        rooms.updateMemberBlack({"room", userId, enable}, done);
    };
}
// Disabling this leaves a fixed member (type 0), not a guest.
RoomCall manager(const std::string& userId, bool enable) {
    return [=](ImChatroomService& rooms, ImCompletion done) {
        rooms.markMemberManager({"room", userId, enable}, done);
    };
}
// Enabling this gives a guest a lasting record of type 0; disabling it turns the member back into
// a guest, type -2.
RoomCall normal(const std::string& userId, bool enable) {
    return [=](ImChatroomService& rooms, ImCompletion done) {
        rooms.markNormalMember({"room", userId, enable}, done);
    };
}
RoomCall kick(const std::string& userId) {
    return [=](ImChatroomService& rooms, ImCompletion done) { rooms.kickMember({"room", userId}, done); };
}

// Room "room" of host (the creator) with mgr and mgr2 (managers), fix (a fixed member) and lim (a muted
// fixed member, type -1). host, mgr, fix and guest (no record: a guest once in) are each on a
// device of their own and have entered it; stranger is signed in on a fifth and has not.
class ImChatroomServiceTest : public testing::MessagingServiceTest {
  protected:
    void SetUp() override {
        MessagingServiceTest::SetUp();
        declare({{"host"}, {"mgr"}, {"fix"}, {"lim"}, {"guest"}, {"stranger"}});
        // Type 2 is a manager, 0 a fixed member and -1 a muted one. The closing 10 is the number
        // of users already counted as online. mgr2 and lim never sign in and serve only as
        // targets.
        seedChatroom("room", "host", {{"mgr", 2}, {"mgr2", 2}, {"fix", 0}, {"lim", -1}}, 10);
        host.client = device;
        mgr.client = phone;
        fix.client = ImClient::create(kImClientTypeMobile);
        guest.client = ImClient::create(kImClientTypeMobile);
        stranger.client = ImClient::create(kImClientTypeMobile);
        // Observers go on before the sign-ins and entries below, so the recorders miss nothing
        // that these cause.
        for (auto* each : all()) {
            each->client->chatService()->addObserver(each->chat);
            each->client->chatroomService()->addObserver(each->rooms);
        }
        ASSERT_TRUE(signIn(*host.client, "host"));
        ASSERT_TRUE(signIn(*mgr.client, "mgr"));
        ASSERT_TRUE(signIn(*fix.client, "fix"));
        ASSERT_TRUE(signIn(*guest.client, "guest"));
        ASSERT_TRUE(signIn(*stranger.client, "stranger"));
        for (auto* each : {&host, &mgr, &fix}) {
            ASSERT_EQ(enter(*each).first, 0);
        }
        // guest has no record to take a nickname from, so it brings one; the notices later show it
        // as "guest nick".
        ASSERT_EQ(enter(guest, "room", "guest nick").first, 0);
    }
    void TearDown() override {
        // The clients go before the base class tears down its own part. For host and mgr this only
        // drops a second reference to device and phone.
        for (auto* each : all()) {
            each->client.reset();
        }
        MessagingServiceTest::TearDown();
    }

    std::vector<RoomClient*> all() { return {&host, &mgr, &fix, &guest, &stranger}; }

    static std::pair<int, ImChatroomMember> enter(RoomClient& who, const std::string& roomId = "room",
                                                  const std::string& nickname = {}) {
        // Starting at -1 keeps a callback that never ran from looking like success, which is 0.
        // The callback writes into this local, so the helper has to wait before it returns.
        std::pair<int, ImChatroomMember> answer{-1, {}};
        who.service().enterChatroom(
            {roomId, nickname, {}},
            [&](const std::optional<ImError>& error, const ImChatroom&, const ImChatroomMember& me) {
                answer = {codeOf(error), me};
            });
        testing::waitForIdle();
        return answer;
    }
    static int answer(RoomClient& who, const RoomCall& call) {
        // As in enter(), -1 means that no answer came.
        int code = -1;
        call(who.service(), [&](const std::optional<ImError>& error) { code = codeOf(error); });
        testing::waitForIdle();
        return code;
    }
    // The accounts of a page, or "error <code>".
    static std::vector<std::string> page(RoomClient& who, const ImChatroomMemberQuery& query) {
        std::vector<std::string> accounts;
        who.service().fetchChatroomMembers(
            query, [&](const std::optional<ImError>& error, const std::vector<ImChatroomMember>& members) {
                if (error) {
                    // A refusal becomes an entry of the list, so a test that expects one can read
                    // it with front().
                    accounts.push_back("error " + std::to_string(error->code));
                }
                for (const auto& member : members) {
                    accounts.push_back(member.userId);
                }
            });
        testing::waitForIdle();
        return accounts;
    }
    static std::optional<ImChatroomMember> record(RoomClient& who, const std::string& userId) {
        // Stays empty both when the call fails and when there is no such member, so an empty
        // result alone does not tell the two apart.
        std::optional<ImChatroomMember> found;
        who.service().fetchChatroomMembersByIds(
            {"room", {userId}},
            [&](const std::optional<ImError>&, const std::vector<ImChatroomMember>& members) {
                if (!members.empty()) {
                    found = members.front();
                }
            });
        testing::waitForIdle();
        return found;
    }
    static ImChatroom info(RoomClient& who) {
        ImChatroom room;
        who.service().fetchChatroomInfo(
            "room", [&](const std::optional<ImError>&, const ImChatroom& fetched) { room = fetched; });
        testing::waitForIdle();
        return room;
    }
    // The room notices a client heard, one line each: event, source > targets (nicknames).
    static std::vector<std::string> notices(const RoomClient& who) {
        std::vector<std::string> lines;
        // Ordinary messages are in the same list; their casts give null and they are skipped. A
        // notice of type 305 from host about fix reads "305 host > fix (fix nick)".
        for (const auto& message : who.chat->received) {
            const auto object = std::dynamic_pointer_cast<ImNotificationObject>(message->messageObject);
            const auto room =
                object ? std::dynamic_pointer_cast<ImChatroomNotificationContent>(object->content) : nullptr;
            if (!room) {
                continue;
            }
            auto line = std::to_string(room->eventType) + " " + room->source.userId + " >";
            for (const auto& target : room->targets) {
                line += " " + target.userId + " (" + target.nick + ")";
            }
            lines.push_back(line);
        }
        return lines;
    }
    static std::shared_ptr<ImMessage> send(RoomClient& who, const std::string& text,
                                           const Value& remoteExt = {}) {
        auto message = std::make_shared<ImMessage>();
        message->text = text;
        if (!remoteExt.is_null()) {
            message->remoteExt = remoteExt;
        }
        // This checks only the immediate result. A refusal by the room comes later, as a "sent"
        // line in the sender's chat recorder, so tests look for it there.
        EXPECT_FALSE(who.client->chatService()->sendMessage(
            message, ImSession::make("room", ImSessionType::Chatroom)));
        testing::waitForIdle();
        return message;
    }

    RoomClient host;
    RoomClient mgr;
    RoomClient fix;
    RoomClient guest;
    RoomClient stranger;
};

TEST_F(ImChatroomServiceTest, EnteringGivesTheOwnRecordAndCountsEachAccountOnce) {
    const auto [code, me] = enter(stranger, "room", "Stranger");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(me.type, -2) << "an account without a record enters as a guest";
    EXPECT_EQ(me.roomNickname, "Stranger");
    // Entering again while already in the room succeeds and adds nothing to the count checked
    // below.
    EXPECT_EQ(enter(host).second.type, 1);
    EXPECT_EQ(enter(host).second.roomNickname, "host nick") << "no name given keeps the record's";
    EXPECT_EQ(info(host).onlineUserCount, 15) << "10 seeded, then host, mgr, fix, guest and stranger";

    // The count goes by account, not by client: it stays at 15 while host's second client comes
    // and goes, and falls to 14 only when stranger's single client leaves.
    RoomClient second;
    second.client = ImClient::create(kImClientTypeComputer);
    ASSERT_TRUE(signIn(*second.client, "host"));
    EXPECT_EQ(enter(second).first, 0);
    EXPECT_EQ(info(host).onlineUserCount, 15) << "a second client of an account in the room";
    EXPECT_EQ(
        answer(second, [](ImChatroomService& rooms, ImCompletion done) { rooms.exitChatroom("room", done); }),
        0);
    EXPECT_EQ(info(host).onlineUserCount, 15) << "host's device is still in the room";

    EXPECT_EQ(answer(stranger,
                     [](ImChatroomService& rooms, ImCompletion done) { rooms.exitChatroom("room", done); }),
              0);
    EXPECT_EQ(info(host).onlineUserCount, 14);
    EXPECT_FALSE(record(host, "stranger")) << "a guest is a member only while in the room";
    EXPECT_EQ(enter(stranger, "nowhere").first, kImErrorChatroomNotFound);

    const auto room = info(host);
    EXPECT_EQ(room.name, "Room room");
    EXPECT_EQ(room.creator, "host");
}

TEST_F(ImChatroomServiceTest, MemberPagesListOneKindAfterTheLastMember) {
    std::vector<std::pair<std::string, int>> members;
    for (int i = 1; i <= 29; ++i) {
        // Spreads the three lasting types evenly: f1 is fixed (0), f2 muted (-1), f3 a manager
        // (2), and so on. Kind 2 must list them all alike, so with the creator the 29 make 30.
        members.emplace_back("f" + std::to_string(i), i % 3 == 0 ? 2 : (i % 3 == 1 ? 0 : -1));
    }
    for (int i = 1; i <= 90; ++i) {
        members.emplace_back("g" + std::to_string(i), -2);
    }
    seedChatroom("big", "host", members);
    // Only a client inside a room may list its members, so host enters this one too.
    ASSERT_EQ(enter(host, "big").first, 0);
    // Made before g70 is kicked and used again afterwards, when it names a guest who is no longer
    // there.
    const auto g70 = lastMember("g70");

    struct Case {
        const char* what;
        int kind;
        std::optional<ImChatroomMember> last;
        int limit;
        std::size_t count;
        std::string first;
        std::string lastListed;
    };
    const std::vector<Case> cases{
        {"fixed members, the creator first", 2, std::nullopt, 100, 30, "host", "f29"},
        {"guests, in the order they came", 1, std::nullopt, 100, 90, "g1", "g90"},
        {"a page of guests is cut at the limit", 1, std::nullopt, 70, 70, "g1", "g70"},
        {"the next page goes on after the last guest", 1, g70, 100, 20, "g71", "g90"},
        {"nothing after the last fixed member", 2, lastMember("f29"), 100, 0, "", ""},
    };
    for (const auto& each : cases) {
        // The last member is exclusive: after g70 with room for 100, the page holds the 20 guests
        // from g71 to g90.
        const auto accounts = page(host, {"big", each.last, each.kind, each.limit});
        EXPECT_EQ(accounts.size(), each.count) << each.what;
        // The case after f29 expects an empty page, and front() or back() on an empty vector is
        // undefined.
        if (!accounts.empty()) {
            EXPECT_EQ(accounts.front(), each.first) << each.what;
            EXPECT_EQ(accounts.back(), each.lastListed) << each.what;
        }
    }

    ASSERT_EQ(answer(host,
                     [](ImChatroomService& rooms, ImCompletion done) {
                         rooms.kickMember({"big", "g70"}, done);
                     }),
              0);
    // g70 is no longer listed, yet the page must start at g71 instead of failing or beginning
    // again at g1.
    const auto afterGone = page(host, {"big", g70, 1, 100});
    ASSERT_FALSE(afterGone.empty());
    EXPECT_EQ(afterGone.front(), "g71") << "a page after a guest who has left goes on from its place";
    // One of the 90 guests is gone, and the 30 lasting members are untouched.
    EXPECT_EQ(page(host, {"big", std::nullopt, 1, 100}).size(), 89u);
    EXPECT_EQ(page(host, {"big", std::nullopt, 2, 100}).size(), 30u);
}

TEST_F(ImChatroomServiceTest, MessagesReachTheOthersInTheRoomWithTheirExtensionAndSenderRecord) {
    send(mgr, "hello", Value{{"type", 2}});

    EXPECT_TRUE(mgr.chat->received.empty()) << "the sender's own client";
    EXPECT_TRUE(stranger.chat->received.empty()) << "a client that has not entered the room";
    for (auto* each : {&host, &fix, &guest}) {
        ASSERT_EQ(each->chat->received.size(), 1u);
        const auto& message = *each->chat->received.front();
        EXPECT_EQ(message.text, "hello");
        EXPECT_EQ(message.remoteExt, (Value{{"type", 2}}));
        EXPECT_EQ(message.from, "mgr");
        EXPECT_TRUE(message.isReceivedMsg);
        EXPECT_EQ(message.session, ImSession::make("room", ImSessionType::Chatroom));
        // The sender's room record travels with the message, so a receiver can show the room
        // nickname without a lookup. Asserted first because the next line dereferences it.
        ASSERT_TRUE(message.messageExt);
        EXPECT_EQ(message.messageExt->roomNickname, "mgr nick");
    }
    EXPECT_TRUE(mgr.client->conversationService()->allRecentSessions().empty())
        << "a chat room is no recent conversation";

    send(stranger, "not in");
    EXPECT_EQ(stranger.chat->calls.back(), "sent 0 " + std::to_string(kImErrorNotInChatroom));
    // Still only "hello": the refused message reached nobody.
    EXPECT_EQ(host.chat->received.size(), 1u);
}

TEST_F(ImChatroomServiceTest, HistoryIsNewestFirstOlderThanTheStartTimeAndLimited) {
    std::vector<double> times;
    for (int i = 1; i <= 5; ++i) {
        times.push_back(send(host, "m" + std::to_string(i))->timestamp);
        // Moves the clock between messages so that their times differ; with equal times, the start
        // time below could not separate m2 from m3.
        clock().advance(1);
    }
    // Each text carries the sender's room nickname when there is one, which shows that history
    // keeps the sender's record too.
    const auto history = [&](RoomClient& who, double start, int limit) {
        std::vector<std::string> texts;
        ImHistoryQuery query;
        query.startTime = start;
        query.limit = limit;
        who.service().fetchMessageHistory(
            "room", query,
            [&](const std::optional<ImError>& error,
                const std::vector<std::shared_ptr<ImMessage>>& messages) {
                if (error) {
                    texts.push_back("error " + std::to_string(error->code));
                }
                for (const auto& message : messages) {
                    texts.push_back(message->text +
                                    (message->messageExt ? " by " + message->messageExt->roomNickname : ""));
                }
            });
        testing::waitForIdle();
        return texts;
    };
    // A start time of 0 sets no bound, so a limit of 3 takes the newest three of the five.
    EXPECT_EQ(history(guest, 0, 3),
              (std::vector<std::string>{"m5 by host nick", "m4 by host nick", "m3 by host nick"}));
    // times[2] is the time of m3, which is itself left out; only m2 and m1 are older.
    EXPECT_EQ(history(guest, times[2], 10), (std::vector<std::string>{"m2 by host nick", "m1 by host nick"}));
    EXPECT_EQ(history(stranger, 0, 10),
              (std::vector<std::string>{"error " + std::to_string(kImErrorNotInChatroom)}));
}

TEST_F(ImChatroomServiceTest, RoleChangesReachEveryClientInTheRoomAsNotices) {
    struct Step {
        RoomCall call;
        std::string notice;
        int type;
        bool muted;
    };
    // Each step starts from the state the one before left, so their order matters. Lifting the
    // mute leaves fix a guest (-2), not the fixed member it was at first, and the third step makes
    // it one again.
    const std::vector<Step> steps{
        {mute("fix", true), "305 host > fix (fix nick)", -1, true},
        {mute("fix", false), "306 host > fix (fix nick)", -2, false},
        {normal("fix", true), "309 host > fix (fix nick)", 0, false},
        {manager("fix", true), "307 host > fix (fix nick)", 2, false},
        {manager("fix", false), "308 host > fix (fix nick)", 0, false},
        {normal("fix", false), "310 host > fix (fix nick)", -2, false},
    };
    std::vector<std::string> expected;
    for (const auto& step : steps) {
        ASSERT_EQ(answer(host, step.call), 0) << step.notice;
        expected.push_back(step.notice);
        // Read through mgr although host made the change, so the record comes from the shared room
        // and not from the client that acted.
        const auto member = record(mgr, "fix");
        ASSERT_TRUE(member) << step.notice;
        EXPECT_EQ(member->type, step.type) << step.notice;
        EXPECT_EQ(member->isMuted, step.muted) << step.notice;
    }
    for (auto* each : {&host, &mgr, &fix, &guest}) {
        // Compares the whole list, so a missing, repeated or misplaced notice fails for any of the
        // four.
        EXPECT_EQ(notices(*each), expected) << "every client in the room, the changer's own included";
        for (const auto& message : each->chat->received) {
            EXPECT_EQ(message->messageType(), kImMessageTypeNotification);
            EXPECT_EQ(message->session.sessionType, ImSessionType::Chatroom);
        }
    }
    EXPECT_TRUE(stranger.chat->received.empty());
}

TEST_F(ImChatroomServiceTest, AKickReachesOnlyTheKickedClient) {
    // guest goes first while fix is still in the room, which is why fix hears both notices.
    ASSERT_EQ(answer(mgr, kick("guest")), 0);
    ASSERT_EQ(answer(host, kick("fix")), 0);

    EXPECT_EQ(guest.rooms->calls, (std::vector<std::string>{"kicked room 2"}));
    EXPECT_EQ(fix.rooms->calls, (std::vector<std::string>{"kicked room 2"}));
    EXPECT_TRUE(host.rooms->calls.empty());
    EXPECT_TRUE(mgr.rooms->calls.empty());
    // A kick is announced to the room as a notice of type 313, while the "kicked" event comes only
    // to the client that was put out.
    EXPECT_EQ(notices(host),
              (std::vector<std::string>{"313 mgr > guest (guest nick)", "313 host > fix (fix nick)"}));
    EXPECT_EQ(notices(fix),
              (std::vector<std::string>{"313 mgr > guest (guest nick)", "313 host > fix (fix nick)"}))
        << "the kicked hears its own kick before it leaves";

    // The kicked client is still signed in but is now treated as an outsider.
    EXPECT_EQ(page(fix, {"room", std::nullopt, 2, 100}).front(),
              "error " + std::to_string(kImErrorNotInChatroom));
    EXPECT_FALSE(record(host, "guest")) << "a kicked guest is no member";
    ASSERT_TRUE(record(host, "fix")) << "a fixed member keeps its record";
    EXPECT_EQ(enter(fix).first, 0) << "a kick is no ban";
}

TEST_F(ImChatroomServiceTest, OnlyTheCreatorAndManagersChangeMembersAndOnlyBelowThem) {
    struct Case {
        RoomClient* actor;
        RoomCall call;
        int code;
        const char* what;
    };
    // Rank decides, and an equal is not below: mgr may change neither mgr2 nor itself. Refused
    // cases must leave no trace, since the checks after the loop count only the accepted ones.
    const std::vector<Case> cases{
        {&fix, mute("guest", true), kImErrorNoRight, "a fixed member"},
        {&guest, kick("fix"), kImErrorNoRight, "a guest"},
        {&mgr, mute("host", true), kImErrorNoRight, "a manager on the creator"},
        {&mgr, black("mgr2", true), kImErrorNoRight, "a manager on another manager"},
        {&mgr, manager("fix", true), kImErrorNoRight, "a manager handing out the role"},
        {&mgr, kick("mgr"), kImErrorNoRight, "a manager on itself"},
        {&host, kick("nobody"), kImErrorAccountNotFound, "no such member"},
        {&mgr, mute("lim", false), 0, "a manager on a fixed member"},
        {&mgr, normal("guest", true), 0, "a manager on a guest"},
        {&host, manager("mgr2", false), 0, "the creator on a manager"},
        {&stranger, mute("fix", true), kImErrorNotInChatroom, "a client that has not entered"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(answer(*each.actor, each.call), each.code) << each.what;
    }
    EXPECT_EQ(record(host, "mgr2")->type, 0);
    EXPECT_EQ(record(host, "guest")->type, 0);
    // Three cases answer 0, those on lim, guest and mgr2, and each of them sends one notice.
    EXPECT_EQ(notices(host).size(), 3u) << "a refused change tells no one";
}

TEST_F(ImChatroomServiceTest, TheBlackListKeepsAMemberOutAndMutingSilencesIt) {
    ASSERT_EQ(answer(mgr, black("guest", true)), 0);
    // Reason 5 tells this removal apart from a plain kick, which gives 2.
    EXPECT_EQ(guest.rooms->calls, (std::vector<std::string>{"kicked room 5"}));
    EXPECT_EQ(notices(guest), (std::vector<std::string>{"303 mgr > guest (guest nick)"}));
    EXPECT_EQ(enter(guest).first, kImErrorChatroomBlackListed);
    // Unlike a guest who was only kicked, a black-listed one keeps a record while outside; the
    // entry refused above rests on that mark.
    ASSERT_TRUE(record(host, "guest"));
    EXPECT_TRUE(record(host, "guest")->isInBlackList);

    // Taking the mark away leaves an ordinary guest, who may enter again.
    ASSERT_EQ(answer(mgr, black("guest", false)), 0);
    EXPECT_EQ(record(host, "guest")->type, -2);
    EXPECT_FALSE(record(host, "guest")->isInBlackList);
    EXPECT_EQ(enter(guest).first, 0);

    ASSERT_EQ(answer(host, mute("fix", true)), 0);
    // Counted after the mute, because the mute itself sends host a notice; from here on only the
    // silenced text could raise the number.
    const auto before = host.chat->received.size();
    send(fix, "silenced");
    EXPECT_EQ(fix.chat->calls.back(), "sent 0 " + std::to_string(kImErrorChatroomMuted));
    EXPECT_EQ(host.chat->received.size(), before);
}

TEST_F(ImChatroomServiceTest, OfflineEveryCallFailsAndATestFailsOneCallOnce) {
    // Each name is handed to failNextCall below, so it has to match the method its call invokes.
    const std::vector<std::pair<std::string, RoomCall>> calls{
        {"exitChatroom",
         [](ImChatroomService& rooms, ImCompletion done) { rooms.exitChatroom("room", done); }},
        {"fetchChatroomInfo",
         [](ImChatroomService& rooms, ImCompletion done) {
             // Drops the fetched room so that the call fits RoomCall. done is captured by copy
             // because the answer comes after this lambda has returned.
             rooms.fetchChatroomInfo(
                 "room", [done](const std::optional<ImError>& error, const ImChatroom&) { done(error); });
         }},
        {"fetchChatroomMembers",
         [](ImChatroomService& rooms, ImCompletion done) {
             rooms.fetchChatroomMembers(ImChatroomMemberQuery{"room", std::nullopt, 2, 100},
                                        [done](const std::optional<ImError>& error,
                                               const std::vector<ImChatroomMember>&) { done(error); });
         }},
        {"updateMemberMute", mute("fix", true)},
        {"kickMember", kick("fix")},
    };
    ImLocalService::shared()->setOnline(false);
    for (const auto& [name, call] : calls) {
        EXPECT_EQ(answer(host, call), kImErrorNotConnected) << name;
    }
    EXPECT_EQ(enter(stranger).first, kImErrorNotConnected);
    ImLocalService::shared()->setOnline(true);
    // Coming back online makes the clients enter their rooms again; that has to finish before
    // single failures are set up below.
    testing::waitForIdle();

    for (const auto& [name, call] : calls) {
        // Sets up one failure, which the call on the next line uses up. mgr is not put out by the
        // first entry, exitChatroom, because that call fails.
        ImLocalService::shared()->failNextCall(name, 500);
        EXPECT_EQ(answer(mgr, call), 500) << name;
    }
    // calls[1] is fetchChatroomInfo, which changes nothing; with exitChatroom in that place host
    // would leave, and the record() after it would find nothing.
    EXPECT_EQ(answer(host, calls[1].second), 0) << "the failure was for one call";
    // The record is still type 0, so neither the offline nor the failed mute took hold.
    EXPECT_EQ(record(host, "fix")->type, 0) << "failed changes change nothing";
}

TEST_F(ImChatroomServiceTest, LosingTheConnectionReentersTheRoomOrReportsTheFailure) {
    ImLocalService::shared()->setOnline(false);
    // Waiting between the two switches lets the loss (state 3) and the return (state 1) be seen
    // one at a time.
    testing::waitForIdle();
    EXPECT_EQ(host.rooms->calls, (std::vector<std::string>{"state room 3"}));
    EXPECT_TRUE(stranger.rooms->calls.empty()) << "a client in no room";

    ImLocalService::shared()->setOnline(true);
    testing::waitForIdle();
    EXPECT_EQ(host.rooms->calls, (std::vector<std::string>{"state room 3", "state room 1"}));
    // host never called enter() again, so a change accepted here shows that the client went back
    // in by itself.
    EXPECT_EQ(answer(host, normal("guest", true)), 0) << "back in the room";

    ImLocalService::shared()->setOnline(false);
    // Set up while offline, so that it strikes one of the automatic re-entries that follow going
    // online.
    ImLocalService::shared()->failNextCall("enterChatroom", 415);
    ImLocalService::shared()->setOnline(true);
    testing::waitForIdle();
    // Four clients go back in but only one failure waits for them. Which client meets it is not
    // fixed, so the test looks for it.
    std::vector<RoomClient*> failed;
    for (auto* each : {&host, &mgr, &fix, &guest}) {
        const auto& calls = each->rooms->calls;
        if (std::find(calls.begin(), calls.end(), "autoLoginFailed room 415") != calls.end()) {
            // The failure is the newest line, and state 2 must come directly before it.
            EXPECT_EQ(calls.at(calls.size() - 2), "state room 2");
            failed.push_back(each);
        }
    }
    ASSERT_EQ(failed.size(), 1u) << "one re-entry met the one failure";
    EXPECT_EQ(page(*failed.front(), {"room", std::nullopt, 2, 100}).front(),
              "error " + std::to_string(kImErrorNotInChatroom))
        << "a client whose re-entry failed is out of the room";

    // With the room gone, the three clients still in it cannot get back and are told that it was
    // not found. The one that failed earlier is in no room any more, so the loop passes over it.
    ImLocalService::shared()->chatrooms().removeRoom("room");
    ImLocalService::shared()->setOnline(false);
    ImLocalService::shared()->setOnline(true);
    testing::waitForIdle();
    for (auto* each : {&host, &mgr, &fix, &guest}) {
        if (each != failed.front()) {
            EXPECT_EQ(each->rooms->calls.back(),
                      "autoLoginFailed room " + std::to_string(kImErrorChatroomNotFound))
                << "a room that has gone";
        }
    }
}

}  // namespace
}  // namespace parlivo
