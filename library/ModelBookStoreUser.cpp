/*
 * Declares the table of users' bookshelf rows with the store.
 */
#include "library/ModelBookStoreUser.h"

#include "foundation/store/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table modelBookStoreUserTable(1, &ModelBookStoreUser::staticClass);
}  // namespace

}  // namespace parlivo
