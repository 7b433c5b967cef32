/*
 * Keeps the id and interval of the rows chosen for an upload and later flags those that have not
 * changed. Each row is read again by id before it is marked, so the comparison uses the stored
 * state.
 */
#include "records/LearningRecordUploadSnapshot.h"

#include "records/LocalLearningRecordDao.h"
#include "records/ModelLearningRecord.h"

namespace parlivo {

LearningRecordUploadSnapshot LearningRecordUploadSnapshot::take(bool containsToday) {
    const auto rows = containsToday ? ModelLearningRecord::selectByProperty_propertyValue("uploaded", false)
                                    : LocalLearningRecordDao::learningRecordOfNotToday();
    LearningRecordUploadSnapshot snapshot;
    for (const auto& row : rows) {
        snapshot.rows_.push_back({row->id(), row->interval()});
    }
    return snapshot;
}

std::size_t LearningRecordUploadSnapshot::markSent() const {
    std::size_t marked = 0;
    for (const auto& sent : rows_) {
        const auto current = ModelLearningRecord::selectByProperty_propertyValue("id", sent.id);
        // The update runs last, so only successful ones count. A row sent with 120 seconds that
        // now holds 150 is passed over.
        if (current.size() == 1 && !current.front()->uploaded() &&
            current.front()->interval() == sent.interval &&
            current.front()->updateByProperty_propertyValue("uploaded", true)) {
            ++marked;
        }
    }
    return marked;
}

}  // namespace parlivo
