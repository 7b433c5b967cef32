#pragma once

#include <string>
#include <vector>

#include "platform/db/SqliteQueue.h"

namespace parlivo {

// A column that files of earlier builds lack: added to `table` when missing.
struct ImAddedColumn {
    const char* table;
    const char* name;
    const char* definition;
};

// Makes a messaging store's tables (`statements`, each "CREATE ... IF NOT EXISTS" with every
// column) and adds the `addedColumns` a file of an earlier build lacks, then, in a file of an
// earlier build, runs the `refills`: each recomputes what the store keeps beside its rows (a
// total, a latest time) from the rows themselves, so a file written before it was kept holds it
// too, and running one again changes nothing. All in one transaction, then a stamp of the lists is
// kept in the file's user version. A file that holds the stamp already is left as it is: a launch
// does not parse the statements again. A statement that fails is logged with `owner` and leaves
// the file unstamped, so the next opening tries again.
void ensureImStoreSchema(SqliteQueue& queue, const std::vector<const char*>& statements,
                         const std::vector<ImAddedColumn>& addedColumns, const std::string& owner,
                         const std::vector<const char*>& refills = {});

}  // namespace parlivo
