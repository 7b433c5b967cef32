#include "platform/db/SqliteSnapshot.h"

#include <cerrno>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Descriptor.h"
#include "platform/core/FileIo.h"
#include "platform/db/SqliteConfiguration.h"

namespace parlivo {

namespace {

// A copy that SQLite could not make: its result, the system's error it met and its words.
struct CopyFailure {
    int code = SQLITE_OK;
    int systemError = 0;  // sqlite3_system_errno, 0 when none
    std::string message;
};

class Connection {
  public:
    Connection() = default;
    ~Connection() { sqlite3_close_v2(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Answers SQLite's result code. The connection keeps every lock it takes until it closes, and
    // its close leaves a log beside the database as it is.
    int open(const std::string& path) {
        configureSqliteOnce();
        int code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
        if (code == SQLITE_OK) {
            code = sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        return code == SQLITE_OK ? exec("PRAGMA locking_mode=EXCLUSIVE;") : code;
    }
    int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    sqlite3* get() const { return db_; }
    // What went wrong last, with `code`.
    CopyFailure failure(int code) const {
        return {code, db_ ? sqlite3_system_errno(db_) : 0, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)};
    }

  private:
    sqlite3* db_ = nullptr;
};

// The steps that take the database: the first read takes SQLite's lock (exclusive at once in WAL
// mode, where every other open connection holds a shared one); the log is written into the
// database and removed, so that nothing beside it is removed once the copy is in place; then the
// exclusive lock, which a rollback journal's readers and writers hold off, kept past the
// transaction that takes it (a backup does not read from a connection in a write transaction).
constexpr const char* kTakeTheDatabase[] = {
    "SELECT count(*) FROM sqlite_schema;",
    "PRAGMA journal_mode=DELETE;",
    "BEGIN EXCLUSIVE; COMMIT;",
};

bool isInUse(int code) {
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// SQLite cannot read the file whole: not a database, or a damaged one.
bool isUnreadable(int code) {
    return (code & 0xff) == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// Why a copy failed, as the system's error, so that a refusal names the cause once: the system's
// own error when SQLite met one (a full disk is "No space left on device", which SQLite reports
// as a mere I/O error where the disk fills under its log's shared memory), else by SQLite's code,
// and what has no error of its own (a damaged file) by SQLite's own words.
[[noreturn]] void cannotCopy(const std::string& path, const CopyFailure& failure) {
    int error = failure.systemError;
    bool ownWords = false;
    if (error == 0) {
        switch (failure.code & 0xff) {
            case SQLITE_FULL:
                error = ENOSPC;
                break;
            case SQLITE_PERM:
            case SQLITE_READONLY:
                error = EACCES;
                break;
            default:
                error = EIO;
                ownWords = true;
                break;
        }
    }
    throw std::system_error(
        error, std::generic_category(),
        "cannot copy the database " + path + (ownWords ? " (" + failure.message + ")" : ""));
}

// Copies the database `source` holds into the empty file at `copy`.
CopyFailure backUp(Connection& source, const std::string& copy) {
    Connection target;
    int code = target.open(copy);
    if (code == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
        if (backup == nullptr) {
            return target.failure(sqlite3_errcode(target.get()));
        }
        code = sqlite3_backup_step(backup, -1);
        const int finished = sqlite3_backup_finish(backup);
        code = code == SQLITE_DONE ? finished : code;
    }
    return code == SQLITE_OK ? CopyFailure{} : target.failure(code);
}

// Copies the database `source` holds beside it and renames the copy over it; answers SQLITE_OK, or
// the code of a database SQLite cannot read whole, and leaves no copy behind.
int copyOver(Connection& source, const std::string& path) {
    fileio::CopyBeside copy = fileio::createCopyBeside(path);
    copy.fd.reset();
    const auto removeCopy = [&copy] {
        ::unlink(copy.path.c_str());
        ::unlink((copy.path + "-journal").c_str());
    };
    try {
        const CopyFailure failure = backUp(source, copy.path);
        if (failure.code == SQLITE_OK) {
            fileio::renameOver(copy.path, path);
            return SQLITE_OK;
        }
        removeCopy();
        if (!isUnreadable(failure.code)) {
            cannotCopy(path, failure);
        }
        return failure.code;
    } catch (...) {
        removeCopy();
        throw;
    }
}

// SQLite opens the database and the files beside it for writing, to take its locks and write its
// log into it: one whose owner took their own write permission away (a store made 0444) is given
// it back first, as its copy, owner-only and writable, would have it anyway.
void letTheOwnerWrite(const std::string& path) {
    for (const char* companion : {"", "-wal", "-shm", "-journal"}) {
        const std::string file = path + companion;
        const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat status {};
        if (fd.get() >= 0 && ::fstat(fd.get(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid() && (status.st_mode & S_IWUSR) == 0) {
            ::fchmod(fd.get(), (status.st_mode & 07777) | S_IWUSR);
        }
    }
}

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace

SnapshotOutcome replaceWithOwnerOnlySnapshot(const std::string& path) {
    const std::string log = path + "-wal";
    const bool hadLog = exists(log);
    letTheOwnerWrite(path);
    Connection source;
    int code = source.open(path);
    for (const char* step : kTakeTheDatabase) {
        code = code == SQLITE_OK ? source.exec(step) : code;
    }
    if (isInUse(code)) {
        return SnapshotOutcome::InUse;
    }
    if (code == SQLITE_OK) {
        // The shared memory of a log that no connection has open any longer.
        ::unlink((path + "-shm").c_str());
        code = copyOver(source, path);
    }
    if (code == SQLITE_OK) {
        return SnapshotOutcome::Replaced;
    }
    if (!isUnreadable(code)) {
        cannotCopy(path, source.failure(code));
    }
    // Still held by the connection while its bytes are copied. The empty log that reading it in
    // WAL mode made goes first, under the connection's lock.
    struct stat status {};
    if (!hadLog && ::lstat(log.c_str(), &status) == 0 && status.st_size == 0) {
        ::unlink(log.c_str());
    }
    fileio::replaceWithOwnerOnlyCopy(path);
    return SnapshotOutcome::CopiedAsIs;
}

}  // namespace parlivo
