#pragma once

#include <cstdint>
#include <vector>

#include "records/LearningRecordType.h"

namespace parlivo {

// How a learning-record view reports the user's actions to its screen. Every operation is
// optional: a screen overrides those it acts on.
class ClassStudyRecordSearchDelegate {
  public:
    virtual ~ClassStudyRecordSearchDelegate() = default;
    // 0 by name, 1 by student number.
    virtual void searchOfOrderSelect(std::uint32_t index) { (void)index; }
    // 0 day, 1 week, 2 month.
    virtual void searchOfViewSelect(std::uint32_t index) { (void)index; }
    virtual void searchOfKindsTypeSelcts(const std::vector<LearningRecordType>& kinds) { (void)kinds; }
    // The moment of the tap (seconds since 1970); the screen opens the date picker.
    virtual void searchOfCalendarSelectAction(double date) { (void)date; }
    virtual void pullRefreshData() {}
    virtual void loadMoreData() {}
    virtual void teacherHomeDataSelectInIndex(std::int32_t index) { (void)index; }
};

}  // namespace parlivo
