/*
 * Constructing this namespace-scope object during static initialisation hands the record's class
 * to DBInit.
 */
#include "records/ModelLearningRecord.h"

#include "foundation/store/DBInit.h"

namespace parlivo {

namespace {
const DBInit::Table modelLearningRecordTable(13, &ModelLearningRecord::staticClass);
}  // namespace

}  // namespace parlivo
