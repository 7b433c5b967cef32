#include "platform/db/SqliteConfiguration.h"

#include <sqlite3.h>

namespace parlivo {

// - SQLite's count of the memory it uses is read by nothing here, and keeping it takes a
//   process-wide lock on every allocation SQLite makes and frees.
// - Each connection's page cache would start with 20 pages allocated, and written, at once:
//   87 KB of fresh memory per database, most of it never used by the few pages a launch reads.
//   Without that start, a page is allocated when it is first needed.
void configureSqliteOnce() {
    [[maybe_unused]] static const bool configured = [] {
        return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK &&
               sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
    }();
}

}  // namespace parlivo
