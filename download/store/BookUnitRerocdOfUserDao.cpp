/*
 * Hands BookUnitRerocdOfUserDao's class to a DBInit table object during static initialization,
 * numbered 8.
 */
#include "download/store/BookUnitRerocdOfUserDao.h"

#include "foundation/store/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table bookUnitRerocdOfUserDaoTable(8, &BookUnitRerocdOfUserDao::staticClass);
}  // namespace

}  // namespace parlivo
