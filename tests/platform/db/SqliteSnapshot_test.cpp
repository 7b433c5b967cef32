// A database of an opened home is given a new inode by SQLite's own copy, made only while no other
// connection is open on it; a copy the system refuses leaves the database as it was and says why
// in the system's words, and a file SQLite cannot read whole is copied as it is.
#include "platform/db/SqliteSnapshot.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/core/FileIo.h"
#include "platform/db/SqliteLockHolder.h"
#include "tests/support/HomeFiles.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/OtherConnection.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using SqliteSnapshotTest = testing::SandboxTest;
using testing::OtherConnection;

ino_t inodeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

mode_t modeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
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

// A database its owner cannot write (a store made 0444, its log beside it read-only too) is copied
// as any other, by an ordinary user who may not open it for writing: its copy is owner-only and
// writable, and nothing it held is lost.
TEST_F(SqliteSnapshotTest, ADatabaseItsOwnerCannotWriteIsCopiedAndMadeWritable) {
    const std::string database = home() + "/Library/Caches/Parlivo.db";
    struct Case {
        const char* what;
        bool withLog;
    };
    for (const auto& c : {Case{"alone", false}, Case{"with its log", true}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(home() + "/Library/Caches");
        testing::makeDatabase(database, 4, 1024);
        // Read before the log is made: a connection of this process would fold it in as it closes.
        const int rows = testing::rowsOf(database);
        if (c.withLog) {
            testing::OtherConnection writer(database, testing::OtherConnection::Kind::Committing);
            ASSERT_TRUE(writer.open());
            writer.kill();
            ASSERT_TRUE(std::filesystem::exists(database + "-wal"));
        }
        for (const auto& entry : std::filesystem::directory_iterator(home() + "/Library/Caches")) {
            ::chmod(entry.path().c_str(), 0444);
        }
        const ino_t inode = inodeOf(database);

        SnapshotOutcome outcome = SnapshotOutcome::InUse;
        EXPECT_NO_THROW(testing::asOrdinaryUser([&] { outcome = replaceWithOwnerOnlySnapshot(database); }));

        EXPECT_EQ(outcome, SnapshotOutcome::Replaced);
        EXPECT_NE(inodeOf(database), inode);
        EXPECT_EQ(modeOf(database), 0600u);
        // The rows the killed writer committed are in its log alone: at least one.
        EXPECT_GE(testing::rowsOf(database), c.withLog ? rows + 1 : rows);
    }
}

// A connection of another process, idle or committing, is seen by the locks it holds, whatever
// /proc shows of it: the database is left as it is, and every row it commits is kept.
TEST_F(SqliteSnapshotTest, ADatabaseAnotherProcessHasAConnectionOnIsNotCopied) {
    const std::string database = home() + "/Library/ImClient/device.sqlite";
    testing::makeDatabase(database, 4, 16);
    int rows = 4;
    for (const auto kind : {OtherConnection::Kind::Idle, OtherConnection::Kind::Committing}) {
        SCOPED_TRACE(kind == OtherConnection::Kind::Idle ? "idle" : "committing");
        const ino_t inode = inodeOf(database);
        OtherConnection other(database, kind);
        ASSERT_TRUE(other.open());

        EXPECT_EQ(replaceWithOwnerOnlySnapshot(database), SnapshotOutcome::InUse);
        EXPECT_EQ(inodeOf(database), inode);
        const auto holder = otherConnectionTo(database);
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->pid, other.pid());

        rows += other.letGo();
        EXPECT_EQ(testing::rowsOf(database), rows) << "a committed row was lost";
        EXPECT_FALSE(otherConnectionTo(database));
    }
    EXPECT_EQ(replaceWithOwnerOnlySnapshot(database), SnapshotOutcome::Replaced);
    EXPECT_EQ(testing::rowsOf(database), rows);
}

// A database SQLite cannot read whole is not a reason to stop: it is given its new inode with its
// bytes as they are, for the stores to set aside as any damaged database.
TEST_F(SqliteSnapshotTest, AFileSqliteCannotReadWholeIsCopiedAsItIs) {
    const std::string database = home() + "/Library/Caches/Parlivo.db";
    struct Case {
        const char* what;
        void (*damage)(const std::string& path);
    };
    const Case cases[] = {
        {"truncated to two thirds",
         [](const std::string& path) {
             std::filesystem::resize_file(path, std::filesystem::file_size(path) * 2 / 3);
         }},
        {"its schema page overwritten",
         [](const std::string& path) {
             auto bytes = fileio::readFile(path).value();
             std::fill(bytes.begin() + 100, bytes.begin() + 4096, '\x5a');
             fileio::writeFileAtomically(path, bytes, 0644);
         }},
        {"not a database", [](const std::string& path) { fileio::writeFileAtomically(path, "notes", 0644); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(home() + "/Library/Caches");
        testing::makeDatabase(database, 40, 1024);
        c.damage(database);
        ::chmod(database.c_str(), 0644);
        const auto bytes = fileio::readFile(database);
        const ino_t inode = inodeOf(database);

        EXPECT_EQ(replaceWithOwnerOnlySnapshot(database), SnapshotOutcome::CopiedAsIs);
        EXPECT_NE(inodeOf(database), inode);
        EXPECT_EQ(modeOf(database), 0600u);
        EXPECT_EQ(fileio::readFile(database), bytes);
        EXPECT_EQ(testing::entriesBelow(home() + "/Library/Caches").size(), 1u) << "a copy was left";
    }
}

}  // namespace
}  // namespace parlivo
