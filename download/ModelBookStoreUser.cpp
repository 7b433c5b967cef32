/*
 * Registers ModelBookStoreUser with DBInit under number 1, during static initialization.
 */
#include "download/ModelBookStoreUser.h"

#include "foundation/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table modelBookStoreUserTable(1, &ModelBookStoreUser::staticClass);
}  // namespace

}  // namespace parlivo
