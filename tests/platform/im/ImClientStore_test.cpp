// A device's store read back: rows that another version or a damaged file left with fields of
// the wrong kinds.
#include "platform/im/ImClientStore.h"

#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/db/SqliteSchemaStamp.h"
#include "platform/im/ImMessageObject.h"
#include "platform/im/ImNotificationObject.h"
#include "tests/support/DamagedDatabase.h"
#include "tests/support/FullDisk.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class ImClientStoreTest : public testing::SandboxTest {
  protected:
    const ImSession session_ = ImSession::make("peer", ImSessionType::P2P);

    std::string path() const { return home() + "/Library/client.sqlite"; }

    static ImMessage messageOf(const std::string& id, const ImSession& session, double timestamp) {
        ImMessage message;
        message.messageId = id;
        message.session = session;
        message.timestamp = timestamp;
        return message;
    }

    // A row written as is, beside the messages the store wrote itself.
    void storeRow(const std::string& messageId, double timestamp, const std::string& json) {
        const auto queue = SqliteQueue::databaseQueueWithPath(path());
        queue->inDatabase([&](SqliteDatabase& db) {
            ASSERT_TRUE(
                db.executeUpdate("INSERT INTO messages (account, message_id, session_id, session_type, "
                                 "timestamp, message) VALUES ('me', ?, 'peer', 0, ?, ?)",
                                 std::vector<Value>{messageId, timestamp, json}))
                << db.lastErrorMessage();
        });
    }
};

TEST_F(ImClientStoreTest, FieldsOfTheWrongKindsOrBeyondTheirRangeReadAsTheirDefaults) {
    const auto store = ImClientStore::open(path());
    ImMessage kept;
    kept.messageId = "good";
    kept.text = "你好";
    kept.session = session_;
    kept.timestamp = 1;
    ASSERT_TRUE(store->saveMessage("me", kept, false));

    const struct {
        const char* what;
        std::string json;
        int type;
    } rows[] = {
        {"texts and flags of other kinds",
         R"({"id":"a","type":0,"text":5,"from":[],"sessionId":{},"apnsContent":1,"received":"yes",)"
         R"("played":1,"setting":{"historyEnabled":0}})",
         kImMessageTypeText},
        {"numbers of other kinds", R"({"id":"b","type":"1","sessionType":"team","timestamp":"now"})",
         kImMessageTypeText},
        {"numbers beyond their range",
         R"({"id":"c","type":1,"object":{"width":1e308,"compressQuality":1e300,"fileLength":1e30},)"
         R"("sessionType":1e20,"deliveryState":-1e300})",
         kImMessageTypeImage},
        {"a team notice of other kinds",
         R"({"id":"d","type":5,"object":{"team":"yes","chatroom":1,"operationType":"x","teamName":3}})",
         kImMessageTypeNotification},
        {"a room notice of other kinds",
         R"({"id":"e","type":5,"object":{"chatroom":true,"eventType":1.5e40,"source":{"userId":2},"targets":[{"nick":[]}]}})",
         kImMessageTypeNotification},
    };
    double timestamp = 2;
    for (const auto& row : rows) {
        storeRow(row.what, timestamp++, row.json);
    }

    const auto messages = store->messages("me", session_, 0, 20);
    ASSERT_EQ(messages.size(), std::size(rows) + 1);
    EXPECT_EQ(messages[0]->text, "你好");
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& message = *messages[i + 1];
        SCOPED_TRACE(rows[i].what);
        EXPECT_EQ(message.messageType(), rows[i].type);
        EXPECT_EQ(message.text, "");
        EXPECT_EQ(message.from, "");
        EXPECT_EQ(message.session.sessionType, ImSessionType::P2P);
        EXPECT_EQ(message.deliveryState, kImMessageDeliveryStateFailed);
        EXPECT_FALSE(message.isReceivedMsg);
        EXPECT_TRUE(message.setting.historyEnabled);
    }
    const auto image = std::dynamic_pointer_cast<ImImageObject>(messages[3]->messageObject);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 1e308);
    EXPECT_EQ(image->option.compressQuality, 0.0F);
    EXPECT_EQ(image->fileLength, 0);
    const auto room = std::dynamic_pointer_cast<ImNotificationObject>(messages[5]->messageObject);
    ASSERT_NE(room, nullptr);
    const auto content = std::dynamic_pointer_cast<ImChatroomNotificationContent>(room->content);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->eventType, 0);
    EXPECT_EQ(content->source.userId, "");
    ASSERT_EQ(content->targets.size(), 1u);
}

// A message the file does not take says whether the disk refused it: a full disk does, a file
// damaged under the open store does not.
TEST_F(ImClientStoreTest, AMessageNotSavedSaysWhetherTheDiskRefusedIt) {
    const auto store = ImClientStore::open(path());
    bool diskFull = true;
    ASSERT_TRUE(store->saveMessage("me", messageOf("kept", session_, 1), true, &diskFull));
    EXPECT_FALSE(diskFull);
    {
        const testing::FullDisk full;
        EXPECT_FALSE(store->saveMessage("me", messageOf("on a full disk", session_, 2), true, &diskFull));
    }
    EXPECT_TRUE(diskFull);

    testing::damageDatabaseInPlace(path());
    EXPECT_FALSE(store->saveMessage("me", messageOf("in a damaged file", session_, 3), true, &diskFull));
    EXPECT_FALSE(diskFull);
}

TEST_F(ImClientStoreTest, TheRecentListWithoutMessagesKeepsTheFullListsOrderCountsAndLastMessages) {
    const auto store = ImClientStore::open(path());
    const auto team = ImSession::make("peer", ImSessionType::Team);  // the same id, another kind
    const auto emptied = ImSession::make("emptied", ImSessionType::P2P);
    const auto save = [&](const std::string& account, const ImSession& session, const std::string& id,
                          double timestamp, std::int64_t unread) {
        ASSERT_TRUE(store->saveMessage(account, messageOf(id, session, timestamp), false));
        store->touchRecentSession(account, session, unread);
    };
    save("me", session_, "first", 10, 1);
    save("me", team, "team", 30, 2);
    // Of two messages of one time the one stored later is the last.
    save("me", session_, "tied-earlier", 20, 1);
    save("me", session_, "tied-later", 20, 0);
    save("me", emptied, "gone", 40, 1);
    store->deleteMessages("me", emptied);
    // Another account's newer message of a session of the same id is not this account's.
    save("other", session_, "others", 99, 1);

    const auto full = store->recentSessions("me");
    const auto light = store->recentSessionsWithoutMessages("me").sessions;
    ASSERT_EQ(full.size(), 3u);
    ASSERT_EQ(light.size(), full.size());
    const struct {
        const char* lastId;  // none: no message left
        double time;
    } expected[] = {{nullptr, 0}, {"tied-later", 20}, {"team", 30}};
    for (std::size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE(full[i].session.sessionId + " " + std::to_string(i));
        EXPECT_EQ(light[i].session, full[i].session);
        EXPECT_EQ(light[i].unreadCount, full[i].unreadCount);
        EXPECT_EQ(light[i].lastMessage, nullptr);
        EXPECT_EQ(light[i].lastMessageTime, expected[i].time);
        EXPECT_EQ(full[i].lastMessageTime, expected[i].time);
        EXPECT_EQ(light[i].lastMessagePending, expected[i].lastId != nullptr);
        const auto last = store->lastMessage("me", light[i].session);
        ASSERT_EQ(last != nullptr, expected[i].lastId != nullptr);
        ASSERT_EQ(full[i].lastMessage != nullptr, expected[i].lastId != nullptr);
        if (last) {
            EXPECT_EQ(last->messageId, expected[i].lastId);
            EXPECT_EQ(full[i].lastMessage->messageId, expected[i].lastId);
        }
    }
    EXPECT_TRUE(store->recentSessionsWithoutMessages("nobody").sessions.empty());
}

TEST_F(ImClientStoreTest, PagesOfTheRecentListJoinIntoTheWholeListAndAConversationMovedUpIsNotReadTwice) {
    const auto store = ImClientStore::open(path());
    const auto peer = [](int number) {
        return ImSession::make("peer-" + std::to_string(number), ImSessionType::P2P);
    };
    for (int number = 1; number <= 5; ++number) {
        ASSERT_TRUE(
            store->saveMessage("me", messageOf("m" + std::to_string(number), peer(number), number), false));
        store->touchRecentSession("me", peer(number), 0);
    }
    const auto ids = [](const ImRecentSessionPage& page) {
        std::vector<std::string> listed;
        for (const auto& each : page.sessions) {
            listed.push_back(each.session.sessionId);
        }
        return listed;
    };

    const auto first = store->recentSessionsWithoutMessages("me", std::nullopt, 2);
    EXPECT_EQ(ids(first), (std::vector<std::string>{"peer-5", "peer-4"}));
    ASSERT_TRUE(first.next);
    // peer-2 gets a new message between two pages: it moves above them, so no later page has it.
    ASSERT_TRUE(store->saveMessage("me", messageOf("m6", peer(2), 6), false));
    store->touchRecentSession("me", peer(2), 1);
    const auto second = store->recentSessionsWithoutMessages("me", first.next, 2);
    EXPECT_EQ(ids(second), (std::vector<std::string>{"peer-3", "peer-1"}));
    EXPECT_FALSE(second.next) << "the page that holds the last row says so";
    EXPECT_TRUE(store->recentSessionsWithoutMessages("me", std::nullopt, 3).next);
    EXPECT_FALSE(store->recentSessionsWithoutMessages("me", std::nullopt, 5).next);
    EXPECT_EQ(ids(store->recentSessionsWithoutMessages("me")),
              (std::vector<std::string>{"peer-2", "peer-5", "peer-4", "peer-3", "peer-1"}));
    EXPECT_TRUE(store->recentSessionsWithoutMessages("other", std::nullopt, 2).sessions.empty());
}

TEST_F(ImClientStoreTest, TheListsLastTimesAndTheUnreadTotalFollowEveryChange) {
    const auto store = ImClientStore::open(path());
    const auto team = ImSession::make("peer", ImSessionType::Team);
    const auto later = ImSession::make("later", ImSessionType::P2P);
    const auto save = [&](const std::string& id, const ImSession& session, double timestamp, bool replace) {
        ASSERT_TRUE(store->saveMessage("me", messageOf(id, session, timestamp), replace));
    };
    // Another account's rows of the same sessions, which no change of this one's may reach.
    ASSERT_TRUE(store->saveMessage("other", messageOf("others", session_, 99), false));
    store->touchRecentSession("other", session_, 7);

    const struct {
        const char* what;
        std::function<void()> change;
        double peerTime;  // the P2P session's last time afterwards (0: none)
    } steps[] = {
        {"a message and a count",
         [&] {
             save("a", session_, 10, false);
             store->touchRecentSession("me", session_, 1);
         },
         10},
        {"another session's",
         [&] {
             save("t", team, 50, false);
             store->touchRecentSession("me", team, 2);
         },
         10},
        {"an older message", [&] { save("old", session_, 3, false); }, 10},
        {"a message kept again at a later time", [&] { save("a", session_, 12, true); }, 12},
        {"and at an earlier one", [&] { save("a", session_, 1, true); }, 3},
        {"the last message deleted", [&] { store->deleteMessage("me", "old"); }, 1},
        {"an unknown message deleted", [&] { store->deleteMessage("me", "unknown"); }, 1},
        {"a count set", [&] { store->setUnreadCount("me", team, 5); }, 1},
        {"counts cleared", [&] { store->clearUnreadCounts("me"); }, 1},
        {"a count added", [&] { store->touchRecentSession("me", session_, 4); }, 1},
        {"a message of a session listed later",
         [&] {
             save("l", later, 30, false);
             store->touchRecentSession("me", later, 1);
         },
         1},
        {"a session's messages deleted", [&] { store->deleteMessages("me", session_); }, 0},
        {"a message again",
         [&] {
             save("b", session_, 60, false);
             store->touchRecentSession("me", session_, 1);
         },
         60},
        {"a session removed",
         [&] {
             ImRecentSession removed;
             ASSERT_TRUE(store->removeRecentSession("me", team, &removed));
         },
         60},
        {"every message deleted", [&] { store->deleteAllMessages("me", false); }, 0},
        {"and the sessions", [&] { store->deleteAllMessages("me", true); }, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // What the list reads kept beside the rows is what the rows and the messages say.
        const auto full = store->recentSessions("me");
        const auto light = store->recentSessionsWithoutMessages("me").sessions;
        ASSERT_EQ(light.size(), full.size());
        for (std::size_t i = 0; i < full.size(); ++i) {
            EXPECT_EQ(light[i].session, full[i].session);
            EXPECT_EQ(light[i].unreadCount, full[i].unreadCount);
            EXPECT_EQ(light[i].lastMessageTime, full[i].lastMessageTime);
            EXPECT_EQ(light[i].lastMessagePending, full[i].lastMessage != nullptr);
            if (light[i].session == session_) {
                EXPECT_EQ(light[i].lastMessageTime, step.peerTime);
            }
        }
        EXPECT_EQ(store->allUnreadCount("me"),
                  std::accumulate(
                      full.begin(), full.end(), std::int64_t{0},
                      [](std::int64_t sum, const ImRecentSession& each) { return sum + each.unreadCount; }));
    }
    EXPECT_EQ(store->allUnreadCount("me"), 0);
    EXPECT_EQ(store->allUnreadCount("other"), 7);
    const auto others = store->recentSessionsWithoutMessages("other").sessions;
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].lastMessageTime, 99);
}

TEST_F(ImClientStoreTest, AStoreOfThePreviousBuildListsItsConversationsInOrderWithTheirTimesAndTotals) {
    {
        // The previous build's tables, stamped as it stamped them, and its rows.
        const std::vector<const char*> previous = {
            "CREATE TABLE IF NOT EXISTS messages (serial INTEGER PRIMARY KEY AUTOINCREMENT, "
            "account TEXT NOT NULL, message_id TEXT NOT NULL, session_id TEXT NOT NULL, "
            "session_type INTEGER NOT NULL, timestamp REAL NOT NULL, message TEXT NOT NULL, "
            "UNIQUE (account, message_id))",
            "CREATE INDEX IF NOT EXISTS messages_session ON messages (account, session_id, "
            "session_type, timestamp)",
            "CREATE TABLE IF NOT EXISTS recent_sessions (account TEXT NOT NULL, session_id TEXT "
            "NOT NULL, session_type INTEGER NOT NULL, unread INTEGER NOT NULL, "
            "position INTEGER NOT NULL, PRIMARY KEY (account, session_id, session_type))",
            "CREATE TABLE IF NOT EXISTS sync_state (account TEXT PRIMARY KEY, serial INTEGER NOT "
            "NULL)",
        };
        std::string text;
        const auto queue = SqliteQueue::databaseQueueWithPath(path());
        queue->inDatabase([&](SqliteDatabase& db) {
            for (const char* statement : previous) {
                ASSERT_TRUE(db.executeUpdate(statement)) << db.lastErrorMessage();
                text.append(statement).push_back(';');
            }
            ASSERT_TRUE(storeSqliteSchemaStamp(db, sqliteSchemaStamp(text)));
            ASSERT_TRUE(db.executeUpdate(
                "INSERT INTO recent_sessions (account, session_id, session_type, unread, position) VALUES "
                "('me', 'peer', 0, 2, 1), ('me', 'peer', 1, 0, 3), ('me', 'quiet', 0, 5, 2), "
                "('other', 'peer', 0, 7, 1)"));
            ASSERT_TRUE(
                db.executeUpdate("INSERT INTO messages (account, message_id, session_id, session_type, "
                                 "timestamp, message) VALUES "
                                 "('me', 'first', 'peer', 0, 10, '{\"id\":\"first\",\"text\":\"早\"}'), "
                                 "('me', 'last', 'peer', 0, 30, '{\"id\":\"last\",\"text\":\"晚\"}'), "
                                 "('me', 'team', 'peer', 1, 20, '{\"id\":\"team\",\"sessionType\":1}'), "
                                 "('other', 'others', 'peer', 0, 99, '{\"id\":\"others\"}')"));
        });
        queue->close();
    }

    const auto store = ImClientStore::open(path());
    const auto list = store->recentSessionsWithoutMessages("me").sessions;
    const struct {
        ImSession session;
        std::int64_t unread;
        double time;
    } expected[] = {{ImSession::make("peer", ImSessionType::Team), 0, 20},
                    {ImSession::make("quiet", ImSessionType::P2P), 5, 0},
                    {session_, 2, 30}};
    ASSERT_EQ(list.size(), std::size(expected));
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].session, expected[i].session);
        EXPECT_EQ(list[i].unreadCount, expected[i].unread);
        EXPECT_EQ(list[i].lastMessageTime, expected[i].time);
        EXPECT_EQ(list[i].lastMessagePending, expected[i].time != 0);
    }
    EXPECT_EQ(store->lastMessage("me", session_)->text, "晚");
    EXPECT_EQ(store->allUnreadCount("me"), 7);
    EXPECT_EQ(store->allUnreadCount("other"), 7);

    // The list goes on from the file's positions and counts.
    store->touchRecentSession("me", session_, 1);
    EXPECT_EQ(store->recentSessionsWithoutMessages("me").sessions.front().session, session_);
    EXPECT_EQ(store->allUnreadCount("me"), 8);
}

}  // namespace
}  // namespace parlivo
