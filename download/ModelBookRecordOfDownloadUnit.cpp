/*
 * Registers ModelBookRecordOfDownloadUnit with DBInit under number 9, through a static object's
 * constructor.
 */
#include "download/ModelBookRecordOfDownloadUnit.h"

#include "foundation/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table modelBookRecordOfDownloadUnitTable(9, &ModelBookRecordOfDownloadUnit::staticClass);
}  // namespace

}  // namespace parlivo
