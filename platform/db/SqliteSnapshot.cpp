#include "platform/db/SqliteSnapshot.h"

#include <cerrno>
#include <string>
#include <system_error>

#include <sqlite3.h>
#include <unistd.h>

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

    // Answers SQLite's result code.
    int open(const std::string& path) {
        configureSqliteOnce();
        return sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    }
    int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    // Whether a checkpoint could not write the whole log into the database, another connection
    // reading or writing it.
    int checkpointBlocked(bool& blocked) {
        int logged = 0;
        int written = 0;
        const int code =
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logged, &written);
        blocked = code == SQLITE_BUSY || logged != written;
        return code == SQLITE_BUSY ? SQLITE_OK : code;
    }
    sqlite3* get() const { return db_; }
    // What went wrong last, with `code`.
    CopyFailure failure(int code) const {
        return {code, db_ ? sqlite3_system_errno(db_) : 0, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)};
    }

  private:
    sqlite3* db_ = nullptr;
};

constexpr const char* kReadSchema = "SELECT count(*) FROM sqlite_schema;";

bool isInUse(int code) {
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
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

}  // namespace

SnapshotOutcome replaceWithOwnerOnlySnapshot(const std::string& path) {
    Connection source;
    bool blocked = false;
    // Reading it first tells SQLite whether it keeps a log beside it.
    int code = source.open(path);
    if (code == SQLITE_OK) {
        code = source.exec(kReadSchema);
    }
    if (code == SQLITE_OK) {
        code = source.checkpointBlocked(blocked);
    }
    // The read transaction keeps writers out (in rollback mode) until the copy is in place.
    if (code == SQLITE_OK && !blocked) {
        code = source.exec((std::string("BEGIN; ") + kReadSchema).c_str());
    }
    if (code == SQLITE_NOTADB) {
        return SnapshotOutcome::NotADatabase;
    }
    if (blocked || isInUse(code)) {
        return SnapshotOutcome::InUse;
    }
    if (code != SQLITE_OK) {
        cannotCopy(path, source.failure(code));
    }
    fileio::CopyBeside copy = fileio::createCopyBeside(path);
    copy.fd.reset();
    const std::string journal = copy.path + "-journal";
    try {
        const CopyFailure failure = backUp(source, copy.path);
        if (isInUse(failure.code)) {
            ::unlink(copy.path.c_str());
            return SnapshotOutcome::InUse;
        }
        if (failure.code != SQLITE_OK) {
            cannotCopy(path, failure);
        }
        fileio::renameOver(copy.path, path);
    } catch (...) {
        ::unlink(copy.path.c_str());
        ::unlink(journal.c_str());
        throw;
    }
    source.exec("COMMIT");
    return SnapshotOutcome::Replaced;
}

}  // namespace parlivo
