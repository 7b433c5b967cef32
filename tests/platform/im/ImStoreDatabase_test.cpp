#include "platform/im/ImStoreDatabase.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/FileIo.h"
#include "tests/support/LoggedLines.h"
#include "tests/support/NotificationSpy.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/WaitForIdle.h"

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

// A file SQLite will not read is kept under its name with the date (the test's clock says
// 2026-03-02 10:00:00), and the store keeps its data in a fresh file, for the next run too. One
// line says the messaging data was set aside, and the application hears it once.
TEST_F(ImStoreDatabaseTest, ADamagedFileIsKeptAsideAndAFreshOneStores) {
    const std::string folder = home() + "/Library/Store/";
    const std::string damaged(3000, '?');
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "notes.sqlite", std::ios::binary) << damaged;
    const testing::NotificationSpy setAside(kImStoreSetAsideNotification);
    {
        const testing::LoggedLines logged;
        ImStoreDatabase database(folder + "notes.sqlite", "notes", kNoteTable);
        addNote(database.queue());
        EXPECT_EQ(logged.text(), "warning The messaging data in " + folder +
                                     "notes.sqlite was damaged (file is not a database): it is kept as " +
                                     folder +
                                     "notes-damaged-2026-03-02-100000.sqlite and a fresh one is made\n");
    }
    EXPECT_EQ(fileio::readFile(folder + "notes-damaged-2026-03-02-100000.sqlite"), damaged);
    ImStoreDatabase relaunched(folder + "notes.sqlite", "notes", kNoteTable);
    EXPECT_TRUE(holdsNote(relaunched.queue()));
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(setAside.count(), 1) << "the fresh file is no news";
}

// The application asks whether one is in memory: what its file holds is then out of reach for the
// run, not gone.
TEST_F(ImStoreDatabaseTest, AFileThatCannotBeOpenedLeavesAWorkingStoreInMemory) {
    ImStoreDatabase opened(home() + "/Library/Store/notes.sqlite", "notes", kNoteTable);
    addNote(opened.queue());
    EXPECT_FALSE(ImStoreDatabase::anyKeptInMemory());
    // A plain file where the store's folder should be.
    std::ofstream(home() + "/Store") << "not a folder";
    {
        ImStoreDatabase database(home() + "/Store/notes.sqlite", "notes", kNoteTable);
        addNote(database.queue());
        EXPECT_TRUE(holdsNote(database.queue()));
        EXPECT_TRUE(ImStoreDatabase::anyKeptInMemory());
    }
    EXPECT_FALSE(ImStoreDatabase::anyKeptInMemory()) << "only while it is open";
}

}  // namespace
}  // namespace parlivo
