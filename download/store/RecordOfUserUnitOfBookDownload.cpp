/*
 * Declares the table of modules requested per user to DBInit during static initialization.
 */
#include "download/store/RecordOfUserUnitOfBookDownload.h"

#include "foundation/store/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table recordOfUserUnitOfBookDownloadTable(11, &RecordOfUserUnitOfBookDownload::staticClass);
}  // namespace

}  // namespace parlivo
