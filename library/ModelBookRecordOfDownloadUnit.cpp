/*
 * Constructing the file-level table hands DBInit this record's class under number 9.
 */
#include "library/ModelBookRecordOfDownloadUnit.h"

#include "foundation/store/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table modelBookRecordOfDownloadUnitTable(9, &ModelBookRecordOfDownloadUnit::staticClass);
}  // namespace

}  // namespace parlivo
