#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/db/SqliteQueue.h"
#include "platform/im/ImStoreSchema.h"

namespace parlivo {

// A messaging store's SQLite file, opened and given its tables (ensureImStoreSchema) when the
// store is first used rather than when it is made: the application makes its messaging
// client at launch, and a launch that never reaches messaging leaves the files alone. A file
// that cannot be opened is logged with `owner` and replaced by one in memory, so a broken file
// never keeps messaging from working (its data then lasts one run).
class ImStoreDatabase {
  public:
    ImStoreDatabase(std::string path, std::string owner, std::vector<const char*> statements,
                    std::vector<ImAddedColumn> addedColumns = {});

    // The open database; the first call on any thread opens it, the others wait for it.
    SqliteQueue& queue();

  private:
    const std::string path_;
    const std::string owner_;
    const std::vector<const char*> statements_;
    const std::vector<ImAddedColumn> addedColumns_;
    std::once_flag opened_;
    std::shared_ptr<SqliteQueue> queue_;
};

}  // namespace parlivo
