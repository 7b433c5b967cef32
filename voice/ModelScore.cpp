#include "voice/ModelScore.h"

#include "foundation/store/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table modelScoreTable(12, &ModelScore::staticClass);
}  // namespace

}  // namespace parlivo
