#include "download/ModelBookStoreDownloadRecord.h"

#include "foundation/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table table(3, &ModelBookStoreDownloadRecord::staticClass);
}  // namespace

}  // namespace parlivo
