/*
 * Opens a database and guards its connection with a mutex. The factory hands out a queue only
 * after its database has opened, and otherwise passes on why it did not. From then on close() and
 * the blocks work under a Hold, which locks the mutex and notes the owning thread for as long as
 * it lives.
 */
#include "platform/db/SqliteQueue.h"

#include <cerrno>
#include <stdexcept>

#include <spdlog/spdlog.h>
#include <sqlite3.h>

namespace parlivo {

bool SqliteQueue::OpenFailure::isDamagedFile() const {
    // An extended result code carries the primary one in its low byte: 779 (SQLITE_CORRUPT_INDEX)
    // & 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool SqliteQueue::OpenFailure::isLackOfSpace() const {
    return (code & 0xff) == SQLITE_FULL || systemError == ENOSPC;
}

std::shared_ptr<SqliteQueue> SqliteQueue::databaseQueueWithPath(const std::string& path) {
    OpenFailure failure;
    auto queue = databaseQueueWithPath(path, failure);
    if (!queue) {
        spdlog::error("Cannot open the database {}: {}", path, failure.message);
    }
    return queue;
}

std::shared_ptr<SqliteQueue> SqliteQueue::databaseQueueWithPath(const std::string& path,
                                                                OpenFailure& failure) {
    std::shared_ptr<SqliteQueue> queue(new SqliteQueue(path));
    if (!queue->database_.open()) {
        failure = {queue->database_.lastErrorCode(), queue->database_.lastErrorMessage(),
                   queue->database_.lastSystemError()};
        return nullptr;
    }
    return queue;
}

void SqliteQueue::close() {
    Hold hold(*this);
    database_.close();
}

SqliteQueue::Hold::Hold(SqliteQueue& queue) : queue_(queue) {
    // Only this thread can have set its own id, so the check needs no lock.
    const auto self = std::this_thread::get_id();
    if (queue.owner_.load(std::memory_order_relaxed) == self) {
        throw std::logic_error("a database block called into its own queue " + queue.path());
    }
    queue.mutex_.lock();
    queue.owner_.store(self, std::memory_order_relaxed);
}

SqliteQueue::Hold::~Hold() {
    // Cleared while still locked: after the unlock another thread may have stored its own id,
    // which a late clear would wipe out.
    queue_.owner_.store(std::thread::id(), std::memory_order_relaxed);
    queue_.mutex_.unlock();
}

}  // namespace parlivo
