#include "records/ModelLearningRecord.h"

#include "foundation/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table table(13, &ModelLearningRecord::staticClass);
}  // namespace

}  // namespace parlivo
