#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

#include "platform/db/SqliteDatabase.h"

namespace parlivo {

// The one serial way into a database file: every block runs alone on the open database,
// synchronously for its caller (on the caller's thread, under the queue's lock, as a serial
// queue's sync runs it). Not re-entrant: a block that calls into the same queue again throws
// std::logic_error instead of deadlocking.
class SqliteQueue {
  public:
    // Why a database file could not be opened.
    struct OpenFailure {
        int code = 0;  // SQLite's result code
        std::string message;
        int systemError = 0;  // the system's error SQLite met, 0 when none
        // The file is there but SQLite cannot read it as a database: not one, or damaged.
        bool isDamagedFile() const;
        // No space is left where the file is (SQLite may call it an I/O error).
        bool isLackOfSpace() const;
    };

    // Opens (creating when missing) the database file; none when it cannot be opened, which
    // is logged.
    static std::shared_ptr<SqliteQueue> databaseQueueWithPath(const std::string& path);
    // The same, leaving the failure to the caller instead of logging it.
    static std::shared_ptr<SqliteQueue> databaseQueueWithPath(const std::string& path, OpenFailure& failure);

    const std::string& path() const { return database_.databasePath(); }

    // Runs the block with the open database and answers what the block answers.
    template <typename Block>
    decltype(auto) inDatabase(Block&& block) {
        Hold hold(*this);
        return std::forward<Block>(block)(database_);
    }

    // Runs the block inside one transaction: committed unless the block sets its `rollback`
    // argument to YES or throws (then rolled back, and the exception goes on).
    template <typename Block>
    void inTransaction(Block&& block) {
        Hold hold(*this);
        database_.beginTransaction();
        bool rollback = false;
        try {
            std::forward<Block>(block)(database_, rollback);
        } catch (...) {
            database_.rollback();
            throw;
        }
        if (rollback) {
            database_.rollback();
        } else {
            database_.commit();
        }
    }

    // Closes the database once the block running on it has ended, folding its write-ahead log
    // back into the file; blocks run later find it closed, and their statements fail.
    void close();

  private:
    explicit SqliteQueue(const std::string& path) : database_(path) {}

    // Holds the queue for one block on this thread; throws when this thread holds it already.
    class Hold {
      public:
        explicit Hold(SqliteQueue& queue);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

      private:
        SqliteQueue& queue_;
    };

    std::mutex mutex_;
    std::atomic<std::thread::id> owner_;  // the thread running a block, none between blocks
    SqliteDatabase database_;
};

}  // namespace parlivo
