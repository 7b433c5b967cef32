/*
 * Numbers each list built from names with an atomic counter, so lists made on different threads
 * get different identities.
 */
#include "platform/db/SqliteColumnNames.h"

#include <atomic>

namespace parlivo {

namespace {

std::uint64_t nextColumnNamesIdentity() {
    static std::atomic<std::uint64_t> last{0};
    // Counts from 1, leaving 0 to default-built lists.
    return ++last;
}

}  // namespace

SqliteColumnNames::SqliteColumnNames(std::vector<std::string> names)
    : names_(std::move(names)), identity_(nextColumnNamesIdentity()) {}

}  // namespace parlivo
