#include "voice/ModelScore.h"

#include "foundation/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table table(12, &ModelScore::staticClass);
}  // namespace

}  // namespace parlivo
