/*
 * Declares the table of server module versions to DBInit during static initialization.
 */
#include "download/store/ModelBookStoreServerUnitInfo.h"

#include "foundation/store/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table modelBookStoreServerUnitInfoTable(4, &ModelBookStoreServerUnitInfo::staticClass);
}  // namespace

}  // namespace parlivo
