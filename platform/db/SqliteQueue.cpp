#include "platform/db/SqliteQueue.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <spdlog/spdlog.h>

namespace parlivo {

namespace {

// The queues whose blocks this thread is running, innermost last.
std::vector<const SqliteQueue*>& heldQueues() {
    thread_local std::vector<const SqliteQueue*> held;
    return held;
}

}  // namespace

std::shared_ptr<SqliteQueue> SqliteQueue::databaseQueueWithPath(const std::string& path) {
    std::shared_ptr<SqliteQueue> queue(new SqliteQueue(path));
    if (!queue->database_.open()) {
        spdlog::error("Cannot open the database {}: {}", path, queue->database_.lastErrorMessage());
        return nullptr;
    }
    return queue;
}

SqliteQueue::Hold::Hold(SqliteQueue& queue) : queue_(queue) {
    auto& held = heldQueues();
    if (std::find(held.begin(), held.end(), &queue) != held.end()) {
        throw std::logic_error("a database block called into its own queue " + queue.path());
    }
    queue.mutex_.lock();
    held.push_back(&queue);
}

SqliteQueue::Hold::~Hold() {
    auto& held = heldQueues();
    held.erase(std::find(held.begin(), held.end(), &queue_));
    queue_.mutex_.unlock();
}

}  // namespace parlivo
