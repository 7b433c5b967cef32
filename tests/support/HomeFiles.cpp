/*
 * Takes a snapshot of a folder tree, and makes and counts rows in a small database, for tests that
 * compare files before and after.
 */
#include "tests/support/HomeFiles.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/db/SqliteDatabase.h"

namespace parlivo::testing {

namespace fs = std::filesystem;

std::map<std::string, std::pair<ino_t, mode_t>> entriesBelow(const std::string& folder) {
    std::map<std::string, std::pair<ino_t, mode_t>> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat status {};
        if (::lstat(entry.path().c_str(), &status) == 0) {
            // The mask drops the file type and keeps the permission, set-id and sticky bits: a
            // regular file's 0100644 is stored as 0644.
            entries[fs::relative(entry.path(), folder).string()] = {status.st_ino, status.st_mode & 07777};
        }
    }
    return entries;
}

// A failed ASSERT returns from this function alone; the calling test goes on unless it checks for
// a fatal failure itself.
void makeDatabase(const std::string& path, int rows, int bytes) {
    fs::create_directories(fs::path(path).parent_path());
    SqliteDatabase database(path);
    ASSERT_TRUE(database.open());
    ASSERT_TRUE(database.executeUpdate("CREATE TABLE T (data BLOB)"));
    const std::string insert = "INSERT INTO T VALUES (zeroblob(" + std::to_string(bytes) + "))";
    for (int row = 0; row < rows; ++row) {
        ASSERT_TRUE(database.executeUpdate(insert));
    }
    database.close();
}

int rowsOf(const std::string& path) {
    SqliteDatabase database(path);
    if (!database.open()) {
        return -1;
    }
    int rows = -1;
    {
        // The block ends the result's life before close() is called.
        auto result = database.executeQuery("SELECT count(*) FROM T");
        rows = result.next() ? result.intForColumnIndex(0) : -1;
    }
    database.close();
    return rows;
}

}  // namespace parlivo::testing
