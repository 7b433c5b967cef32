/*
 * Hands BookUnitDownloadRecord's class to a DBInit table object during static initialization.
 */
#include "download/store/BookUnitDownloadRecord.h"

#include "foundation/store/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table bookUnitDownloadRecordTable(7, &BookUnitDownloadRecord::staticClass);
}  // namespace

}  // namespace parlivo
