#include "download/ModelBookStoreUser.h"

#include "foundation/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table table(1, &ModelBookStoreUser::staticClass);
}  // namespace

}  // namespace parlivo
