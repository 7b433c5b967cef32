/*
 * Registers ModelBookStoreShare with DBInit under number 0, during static initialization.
 */
#include "download/ModelBookStoreShare.h"

#include "foundation/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table modelBookStoreShareTable(0, &ModelBookStoreShare::staticClass);
}  // namespace

}  // namespace parlivo
