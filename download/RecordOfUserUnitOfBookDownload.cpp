/*
 * Defines one static DBInit::Table from 11 and the class's staticClass function.
 */
#include "download/RecordOfUserUnitOfBookDownload.h"

#include "foundation/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table recordOfUserUnitOfBookDownloadTable(11, &RecordOfUserUnitOfBookDownload::staticClass);
}  // namespace

}  // namespace parlivo
