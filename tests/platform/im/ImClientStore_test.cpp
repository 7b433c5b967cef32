// A device's store read back: rows that another version or a damaged file left with fields of
// the wrong kinds.
#include "platform/im/ImClientStore.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/im/ImMessageObject.h"
#include "platform/im/ImNotificationObject.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class ImClientStoreTest : public testing::SandboxTest {
  protected:
    const ImSession session_ = ImSession::make("peer", ImSessionType::P2P);

    std::string path() const { return home() + "/Library/client.sqlite"; }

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

TEST_F(ImClientStoreTest, TheRecentListWithoutMessagesKeepsTheFullListsOrderCountsAndLastMessages) {
    const auto store = ImClientStore::open(path());
    const auto team = ImSession::make("peer", ImSessionType::Team);  // the same id, another kind
    const auto emptied = ImSession::make("emptied", ImSessionType::P2P);
    const auto save = [&](const std::string& account, const ImSession& session, const std::string& id,
                          double timestamp, std::int64_t unread) {
        ImMessage message;
        message.messageId = id;
        message.session = session;
        message.timestamp = timestamp;
        ASSERT_TRUE(store->saveMessage(account, message, false));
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
    const auto light = store->recentSessionsWithoutMessages("me");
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
    EXPECT_TRUE(store->recentSessionsWithoutMessages("nobody").empty());
}

}  // namespace
}  // namespace parlivo
