/*
 * Declares the table of finished downloads per user with the store.
 */
#include "library/ModelBookStoreUnitDownload.h"

#include "foundation/store/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table modelBookStoreUnitDownloadTable(5, &ModelBookStoreUnitDownload::staticClass);
}  // namespace

}  // namespace parlivo
