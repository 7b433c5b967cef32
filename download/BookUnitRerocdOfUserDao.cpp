/*
 * Defines a static table entry that pairs 8 with the class's staticClass function, passed by
 * address.
 */
#include "download/BookUnitRerocdOfUserDao.h"

#include "foundation/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table bookUnitRerocdOfUserDaoTable(8, &BookUnitRerocdOfUserDao::staticClass);
}  // namespace

}  // namespace parlivo
