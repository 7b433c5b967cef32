/*
 * Constructing the file-level table hands DBInit this record's class under number 3.
 */
#include "library/ModelBookStoreDownloadRecord.h"

#include "foundation/store/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table modelBookStoreDownloadRecordTable(3, &ModelBookStoreDownloadRecord::staticClass);
}  // namespace

}  // namespace parlivo
