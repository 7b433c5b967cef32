/*
 * Defines one static DBInit::Table from 10 and the class's staticClass function.
 */
#include "download/RecordOfModelKindsDownload.h"

#include "foundation/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table recordOfModelKindsDownloadTable(10, &RecordOfModelKindsDownload::staticClass);
}  // namespace

}  // namespace parlivo
