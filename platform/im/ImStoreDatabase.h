#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/db/SqliteQueue.h"
#include "platform/im/ImStoreSchema.h"

namespace parlivo {

// Posted (NotificationCenter, on the main loop) when a messaging store's damaged file has been
// set aside for a fresh one: what it held is gone from the messaging service or the device.
inline constexpr const char* kImStoreSetAsideNotification = "ImStoreSetAside";

// A messaging store's SQLite file, opened and given its tables (ensureImStoreSchema) when the
// store is first used rather than when it is made: the application makes its messaging
// client at launch, and a launch that never reaches messaging leaves the files alone. A damaged
// file is set aside for a fresh one (openDatabaseReplacingDamagedFile), with one warning that
// the messaging data was, and kImStoreSetAsideNotification. A file that cannot be opened at all
// is logged with `owner` and replaced by one in memory, so a broken folder never keeps
// messaging from working (its data then lasts one run).
class ImStoreDatabase {
  public:
    ImStoreDatabase(std::string path, std::string owner, std::vector<const char*> statements,
                    std::vector<ImAddedColumn> addedColumns = {}, std::vector<const char*> refills = {});

    // The open database; the first call on any thread opens it, the others wait for it.
    SqliteQueue& queue();

    // Closes every messaging store opened so far, folding each write-ahead log back into its
    // file: the process ends without letting the stores go. Blocks run on them later fail.
    static void closeAll();
    // Whether a messaging store open now keeps its data in memory, its file not opened (a full
    // disk): what earlier runs stored there is out of this run's reach, not gone.
    static bool anyKeptInMemory();

  private:
    const std::string path_;
    const std::string owner_;
    const std::vector<const char*> statements_;
    const std::vector<ImAddedColumn> addedColumns_;
    const std::vector<const char*> refills_;
    std::once_flag opened_;
    std::shared_ptr<SqliteQueue> queue_;
};

}  // namespace parlivo
