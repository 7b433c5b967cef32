#include "download/ModelBookRecordOfDownloadUnit.h"

#include "foundation/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table table(9, &ModelBookRecordOfDownloadUnit::staticClass);
}  // namespace

}  // namespace parlivo
