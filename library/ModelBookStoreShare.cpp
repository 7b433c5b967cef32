/*
 * Declares the table of the device's book rows with the store.
 */
#include "library/ModelBookStoreShare.h"

#include "foundation/store/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table modelBookStoreShareTable(0, &ModelBookStoreShare::staticClass);
}  // namespace

}  // namespace parlivo
