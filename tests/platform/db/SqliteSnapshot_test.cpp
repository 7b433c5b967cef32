// A database of an opened home is given a new inode by SQLite's own copy; a copy the system
// refuses leaves the database as it was and says why in the system's words.
#include "platform/db/SqliteSnapshot.h"

#include <cerrno>
#include <csignal>
#include <string>
#include <system_error>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "tests/support/HomeFiles.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using SqliteSnapshotTest = testing::SandboxTest;

ino_t inodeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// Files past `bytes` cannot be written while it lives (EFBIG, the signal ignored), as when a disk
// fills mid-copy.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        const rlimit lower{bytes, before_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit before_{};
    void (*handler_)(int);
};

TEST_F(SqliteSnapshotTest, ACopyGivesANewInodeAndOneTheSystemRefusesNamesTheCause) {
    const std::string database = home() + "/Library/Caches/Parlivo.db";
    testing::makeDatabase(database, 4, 256 * 1024);
    const ino_t before = inodeOf(database);
    try {
        const FileSizeLimit limit(512 * 1024);
        replaceWithOwnerOnlySnapshot(database);
        ADD_FAILURE() << "copied past the file-size limit";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), EFBIG);
        EXPECT_EQ(std::string(error.what()), "cannot copy the database " + database + ": File too large");
    }
    EXPECT_EQ(inodeOf(database), before);
    EXPECT_EQ(testing::rowsOf(database), 4);
    EXPECT_EQ(testing::entriesBelow(home() + "/Library/Caches").size(), 1u) << "a copy was left";

    EXPECT_EQ(replaceWithOwnerOnlySnapshot(database), SnapshotOutcome::Replaced);
    EXPECT_NE(inodeOf(database), before);
    EXPECT_EQ(testing::rowsOf(database), 4);
}

}  // namespace
}  // namespace parlivo
