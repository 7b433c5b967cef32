/*
 * Declares the table of unfinished whole-book downloads with the store.
 */
#include "library/UserDownloadRunningRecord.h"

#include "foundation/store/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table userDownloadRunningRecordTable(6, &UserDownloadRunningRecord::staticClass);
}  // namespace

}  // namespace parlivo
