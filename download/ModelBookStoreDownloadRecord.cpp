/*
 * Registers ModelBookStoreDownloadRecord with DBInit under number 3, through a static object's
 * constructor.
 */
#include "download/ModelBookStoreDownloadRecord.h"

#include "foundation/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table modelBookStoreDownloadRecordTable(3, &ModelBookStoreDownloadRecord::staticClass);
}  // namespace

}  // namespace parlivo
