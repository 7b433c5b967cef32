#include "platform/im/ImServiceStore.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/db/SqliteQueue.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class ImServiceStoreTest : public testing::SandboxTest {
  protected:
    std::string path() const { return home() + "/service.sqlite"; }

    // Run on the file itself, outside any store.
    void update(const std::string& sql) {
        SqliteQueue::databaseQueueWithPath(path())->inDatabase(
            [&](SqliteDatabase& db) { ASSERT_TRUE(db.executeUpdate(sql)) << sql; });
    }

    // The last column of every row, a line each.
    std::string lastColumns(const std::string& sql) {
        return SqliteQueue::databaseQueueWithPath(path())->inDatabase([&](SqliteDatabase& db) {
            auto row = db.executeQuery(sql);
            std::string text;
            while (row.next()) {
                text += row.stringForColumnIndex(row.columnCount() - 1) + "\n";
            }
            return text;
        });
    }
};

// A file written before messages were indexed by id: it is what a build of then left, with its
// schema stamp, and the store's next opening must find its messages and add the index.
TEST_F(ImServiceStoreTest, AFileOfTheBuildBeforeFindsItsMessagesByIdThroughAnIndexAfterOpening) {
    const auto session = ImSession::make("bob", ImSessionType::P2P);
    ImServiceStore::open(path())->addCloudMessage("alice", session, "m-1", 10, true, ImLaterSignIns::All,
                                                  Value{{"text", "kept"}});
    update("DROP INDEX cloud_messages_message");
    update("PRAGMA user_version = 12345");

    const auto reopened = ImServiceStore::open(path());
    const auto message = reopened->cloudMessage("alice", "m-1");
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->value("text", ""), "kept");
    EXPECT_FALSE(reopened->cloudMessage("carol", "m-1").has_value());

    EXPECT_NE(lastColumns("EXPLAIN QUERY PLAN SELECT message FROM cloud_messages "
                          "WHERE owner = 'alice' AND message_id = 'm-1'")
                  .find("USING INDEX cloud_messages_message"),
              std::string::npos);
}

}  // namespace
}  // namespace parlivo
