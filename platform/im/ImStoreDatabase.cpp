#include "platform/im/ImStoreDatabase.h"

#include <filesystem>
#include <system_error>

#include <spdlog/spdlog.h>

namespace parlivo {

ImStoreDatabase::ImStoreDatabase(std::string path, std::string owner, std::vector<const char*> statements,
                                 std::vector<ImAddedColumn> addedColumns)
    : path_(std::move(path)),
      owner_(std::move(owner)),
      statements_(std::move(statements)),
      addedColumns_(std::move(addedColumns)) {}

SqliteQueue& ImStoreDatabase::queue() {
    std::call_once(opened_, [this] {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
        queue_ = SqliteQueue::databaseQueueWithPath(path_);
        if (!queue_) {
            spdlog::error("{}: cannot open {}, keeping its data in memory only", owner_, path_);
            queue_ = SqliteQueue::databaseQueueWithPath(":memory:");
        }
        ensureImStoreSchema(*queue_, statements_, addedColumns_, owner_);
    });
    return *queue_;
}

}  // namespace parlivo
