/*
 * Registers ModelBookStoreServerUnitInfo with DBInit under number 4, through a static object's
 * constructor.
 */
#include "download/ModelBookStoreServerUnitInfo.h"

#include "foundation/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table modelBookStoreServerUnitInfoTable(4, &ModelBookStoreServerUnitInfo::staticClass);
}  // namespace

}  // namespace parlivo
