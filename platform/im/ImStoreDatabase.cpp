/*
 * Opens a store's SQLite file on the first queue() call, falls back to a database in memory when
 * that fails, and brings the tables up to date before a caller gets the queue. Each queue opened
 * this way also enters one process-wide list of weak references, which closeAll() and
 * anyKeptInMemory() walk. The list does not keep a database open: a store that has gone simply
 * drops out of it.
 */
#include "platform/im/ImStoreDatabase.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <spdlog/spdlog.h>

#include "platform/core/NotificationCenter.h"
#include "platform/db/DamagedDatabaseFile.h"
#include "platform/im/ImServiceWork.h"

namespace parlivo {

namespace {

constexpr const char* kInMemory = ":memory:";

// The stores opened in this process, for closing them all at its end.
struct OpenStores {
    std::mutex mutex;
    std::vector<std::weak_ptr<SqliteQueue>> queues;

    static OpenStores& shared() {
        static auto* const stores = new OpenStores();  // never destroyed: reached while exiting
        return *stores;
    }

    void add(const std::shared_ptr<SqliteQueue>& queue) {
        std::lock_guard lock(mutex);
        // Entries of stores already gone are dropped on each add, so the list does not grow with
        // every store ever opened.
        std::erase_if(queues, [](const auto& each) { return each.expired(); });
        queues.push_back(queue);
    }

    // Hands out strong references, so a queue stays alive while the caller uses it after the lock
    // is released.
    std::vector<std::shared_ptr<SqliteQueue>> open() {
        std::lock_guard lock(mutex);
        std::vector<std::shared_ptr<SqliteQueue>> alive;
        for (const auto& each : queues) {
            if (auto queue = each.lock()) {
                alive.push_back(std::move(queue));
            }
        }
        return alive;
    }
};

}  // namespace

ImStoreDatabase::ImStoreDatabase(std::string path, std::string owner, std::vector<const char*> statements,
                                 std::vector<ImAddedColumn> addedColumns, std::vector<const char*> refills)
    : path_(std::move(path)),
      owner_(std::move(owner)),
      statements_(std::move(statements)),
      addedColumns_(std::move(addedColumns)),
      refills_(std::move(refills)) {}

SqliteQueue& ImStoreDatabase::queue() {
    // Should this block throw, call_once leaves the flag unset and the next call runs it again.
    std::call_once(opened_, [this] {
        std::error_code error;
        // With an error_code, a folder that cannot be made does not throw here; the open below
        // decides what happens next.
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
        bool setAside = false;
        queue_ = openDatabaseReplacingDamagedFile(path_, "The messaging data in", &setAside);
        if (setAside) {
            // Posted as work rather than called here: an observer using this same store inside the
            // call_once would wait on itself.
            postServiceWork("store set aside",
                            [] { NotificationCenter::defaultCenter().post(kImStoreSetAsideNotification); });
        }
        if (!queue_) {
            spdlog::error("{}: cannot open {}, keeping its data in memory only", owner_, path_);
            queue_ = SqliteQueue::databaseQueueWithPath(kInMemory);
        }
        // Runs for the database in memory too, which starts empty and gets all its tables here.
        ensureImStoreSchema(*queue_, statements_, addedColumns_, owner_, refills_);
        OpenStores::shared().add(queue_);
    });
    return *queue_;
}

void ImStoreDatabase::closeAll() {
    // Closed outside the list's lock: a close waits for the block running on its queue.
    for (const auto& queue : OpenStores::shared().open()) {
        queue->close();
    }
}

bool ImStoreDatabase::anyKeptInMemory() {
    const auto open = OpenStores::shared().open();
    // The fallback is recognized by its path alone, so it has to be opened with this same
    // constant.
    return std::any_of(open.begin(), open.end(),
                       [](const auto& queue) { return queue->path() == kInMemory; });
}

}  // namespace parlivo
