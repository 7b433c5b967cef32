/*
 * Defines one static DBInit::Table from 6 and its staticClass function.
 */
#include "download/UserDownloadRunningRecord.h"

#include "foundation/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table userDownloadRunningRecordTable(6, &UserDownloadRunningRecord::staticClass);
}  // namespace

}  // namespace parlivo
