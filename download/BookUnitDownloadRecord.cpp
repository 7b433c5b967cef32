/*
 * Defines a static table entry that pairs 7 with the record's staticClass function, passed by
 * address.
 */
#include "download/BookUnitDownloadRecord.h"

#include "foundation/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table bookUnitDownloadRecordTable(7, &BookUnitDownloadRecord::staticClass);
}  // namespace

}  // namespace parlivo
