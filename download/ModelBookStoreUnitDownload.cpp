#include "download/ModelBookStoreUnitDownload.h"

#include "foundation/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table table(5, &ModelBookStoreUnitDownload::staticClass);
}  // namespace

}  // namespace parlivo
