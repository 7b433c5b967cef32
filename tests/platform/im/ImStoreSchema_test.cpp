#include "platform/im/ImStoreSchema.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class ImStoreSchemaTest : public testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        queue_ = SqliteQueue::databaseQueueWithPath(home() + "/store.sqlite");
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the helpers use
        // queue_ without a null check.
        ASSERT_NE(queue_, nullptr);
    }

    void update(const std::string& sql) {
        queue_->inDatabase([&](SqliteDatabase& db) { ASSERT_TRUE(db.executeUpdate(sql)) << sql; });
    }

    std::int32_t userVersion() { return integer("PRAGMA user_version"); }

    // The first column of the first row, or -1 without a row, so that a query finding nothing is
    // not taken for an expected 0.
    std::int32_t integer(const std::string& sql) {
        return queue_->inDatabase([&](SqliteDatabase& db) {
            auto row = db.executeQuery(sql);
            const std::int32_t value = row.next() ? row.intForColumnIndex(0) : -1;
            row.close();
            return value;
        });
    }

    std::shared_ptr<SqliteQueue> queue_;
};

const std::vector<const char*> kNotes = {
    "CREATE TABLE IF NOT EXISTS notes (id INTEGER PRIMARY KEY, text TEXT NOT NULL, "
    "pinned INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS notes_text ON notes (text)",
};
// kNotes creates the table with pinned already, but IF NOT EXISTS passes over a table that is
// there, so an earlier file can get the column only from this list.
const std::vector<ImAddedColumn> kPinned = {{"notes", "pinned", "INTEGER NOT NULL DEFAULT 0"}};

TEST_F(ImStoreSchemaTest, AFileOfAnEarlierBuildGainsItsColumnsKeepsItsRowsAndIsStampedOnce) {
    update("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT NOT NULL)");
    update("INSERT INTO notes (text) VALUES ('kept')");

    ensureImStoreSchema(*queue_, kNotes, kPinned, "notes");
    const std::int32_t stamp = userVersion();
    EXPECT_NE(stamp, 0);
    EXPECT_EQ(integer("SELECT pinned FROM notes WHERE text = 'kept'"), 0);
    EXPECT_EQ(integer("SELECT count(*) FROM sqlite_master WHERE name = 'notes_text'"), 1);

    // A stamped file is left as it is: what was dropped behind the stamp's back stays dropped.
    update("DROP INDEX notes_text");
    ensureImStoreSchema(*queue_, kNotes, kPinned, "notes");
    EXPECT_EQ(userVersion(), stamp);
    EXPECT_EQ(integer("SELECT count(*) FROM sqlite_master WHERE name = 'notes_text'"), 0);

    // Other statements (a later build's) are run again and stamp the file anew.
    auto later = kNotes;
    // One more statement is enough to change the stamp, and then the whole list runs: the dropped
    // notes_text comes back beside tags, which makes the count below 2.
    later.push_back("CREATE TABLE IF NOT EXISTS tags (note INTEGER NOT NULL, tag TEXT NOT NULL)");
    ensureImStoreSchema(*queue_, later, kPinned, "notes");
    EXPECT_NE(userVersion(), stamp);
    EXPECT_EQ(integer("SELECT count(*) FROM sqlite_master WHERE name IN ('notes_text', 'tags')"), 2);
    EXPECT_EQ(integer("SELECT count(*) FROM notes"), 1);
}

TEST_F(ImStoreSchemaTest, AnEarlierFileGetsIndexesOverItsAddedColumnsAndItsRefillsOnce) {
    update("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT NOT NULL)");
    update("INSERT INTO notes (text) VALUES ('kept'), ('!urgent')");
    auto statements = kNotes;
    // SQLite refuses an index on a column the table lacks, so on the earlier file pinned has to be
    // added before this statement can succeed.
    statements.push_back("CREATE INDEX IF NOT EXISTS notes_pinned ON notes (pinned)");
    const std::vector<const char*> refills = {"UPDATE notes SET pinned = 1 WHERE text LIKE '!%'"};

    ensureImStoreSchema(*queue_, statements, kPinned, "notes", refills);
    EXPECT_NE(userVersion(), 0);
    EXPECT_EQ(integer("SELECT count(*) FROM sqlite_master WHERE name = 'notes_pinned'"), 1);
    EXPECT_EQ(integer("SELECT pinned FROM notes WHERE text = '!urgent'"), 1);
    EXPECT_EQ(integer("SELECT pinned FROM notes WHERE text = 'kept'"), 0);

    // Stamped, the file is not refilled at the next opening.
    update("UPDATE notes SET pinned = 0");
    ensureImStoreSchema(*queue_, statements, kPinned, "notes", refills);
    // Another run of the refill would set '!urgent' back to 1 and make this sum 1.
    EXPECT_EQ(integer("SELECT sum(pinned) FROM notes"), 0);
}

TEST_F(ImStoreSchemaTest, ANewFileGetsEveryColumnFromTheStatements) {
    // Here kPinned names a column the fresh table already has, which SQLite would refuse to add a
    // second time.
    ensureImStoreSchema(*queue_, kNotes, kPinned, "notes");
    update("INSERT INTO notes (text, pinned) VALUES ('new', 1)");
    EXPECT_EQ(integer("SELECT pinned FROM notes"), 1);
    EXPECT_EQ(integer("SELECT count(*) FROM pragma_table_info('notes') WHERE name = 'pinned'"), 1);
}

TEST_F(ImStoreSchemaTest, AFailingStatementLeavesTheFileUnstampedSoTheNextOpeningTriesAgain) {
    update("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT NOT NULL)");
    const std::vector<ImAddedColumn> onAMissingTable = {{"archive", "pinned", "INTEGER NOT NULL DEFAULT 0"}};

    ensureImStoreSchema(*queue_, kNotes, onAMissingTable, "notes");
    EXPECT_EQ(userVersion(), 0);
    EXPECT_EQ(integer("SELECT count(*) FROM sqlite_master WHERE name = 'notes_text'"), 1)
        << "what succeeded is kept";

    // With archive in place the same call can add its column, and the stamp still at 0 lets it
    // try.
    update("CREATE TABLE archive (id INTEGER PRIMARY KEY)");
    ensureImStoreSchema(*queue_, kNotes, onAMissingTable, "notes");
    EXPECT_NE(userVersion(), 0);
    EXPECT_EQ(integer("SELECT count(*) FROM pragma_table_info('archive') WHERE name = 'pinned'"), 1);
}

}  // namespace
}  // namespace parlivo
