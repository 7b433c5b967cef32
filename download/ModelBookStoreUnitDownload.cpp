/*
 * Registers ModelBookStoreUnitDownload with DBInit under number 5, during static initialization.
 */
#include "download/ModelBookStoreUnitDownload.h"

#include "foundation/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table modelBookStoreUnitDownloadTable(5, &ModelBookStoreUnitDownload::staticClass);
}  // namespace

}  // namespace parlivo
