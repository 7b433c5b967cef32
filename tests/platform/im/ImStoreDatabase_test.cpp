#include "platform/im/ImStoreDatabase.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class ImStoreDatabaseTest : public testing::SandboxTest {
  protected:
    static bool holdsNote(SqliteQueue& queue) {
        return queue.inDatabase([](SqliteDatabase& db) {
            auto row = db.executeQuery("SELECT text FROM notes");
            const bool found = row.next() && row.stringForColumn("text") == "kept";
            row.close();
            return found;
        });
    }

    static void addNote(SqliteQueue& queue) {
        queue.inDatabase([](SqliteDatabase& db) {
            ASSERT_TRUE(db.executeUpdate("INSERT INTO notes (text) VALUES ('kept')"))
                << db.lastErrorMessage();
        });
    }
};

const std::vector<const char*> kNoteTable = {"CREATE TABLE IF NOT EXISTS notes (text TEXT NOT NULL)"};

TEST_F(ImStoreDatabaseTest, TheFileIsMadeWithItsTablesOnFirstUseAndKeptForTheNextRun) {
    const std::string path = home() + "/Library/Store/notes.sqlite";
    {
        ImStoreDatabase database(path, "notes", kNoteTable);
        EXPECT_FALSE(std::filesystem::exists(path)) << "made, not used yet";
        addNote(database.queue());
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    ImStoreDatabase relaunched(path, "notes", kNoteTable);
    EXPECT_TRUE(holdsNote(relaunched.queue()));
}

TEST_F(ImStoreDatabaseTest, AFileThatCannotBeOpenedLeavesAWorkingStoreInMemory) {
    // A plain file where the store's folder should be.
    std::ofstream(home() + "/Store") << "not a folder";
    ImStoreDatabase database(home() + "/Store/notes.sqlite", "notes", kNoteTable);
    addNote(database.queue());
    EXPECT_TRUE(holdsNote(database.queue()));
}

}  // namespace
}  // namespace parlivo
