/*
 * Declares the table of unfinished downloads to DBInit during static initialization.
 */
#include "download/store/RecordOfModelKindsDownload.h"

#include "foundation/store/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table recordOfModelKindsDownloadTable(10, &RecordOfModelKindsDownload::staticClass);
}  // namespace

}  // namespace parlivo
