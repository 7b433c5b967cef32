#include "download/BookUnitRerocdOfUserDao.h"

#include "foundation/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table table(8, &BookUnitRerocdOfUserDao::staticClass);
}  // namespace

}  // namespace parlivo
