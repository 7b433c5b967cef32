#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "classes/ClassTabRootController.h"
#include "records/LearningRecordType.h"

namespace parlivo {

// One student's learning records in the open class: the root of the class tab bar's records
// tab for everyone but teachers. Its "nav_back" button closes the class tab bar.
class ClassOfLearningRecordController : public ClassTabRootController {
  public:
    // The user whose records are shown.
    std::int32_t searchUserId() const { return searchUserId_; }
    void setSearchUserId(std::int32_t userId) { searchUserId_ = userId; }
    // The kinds of study time shown, in order.
    const std::vector<LearningRecordType>& array_kindsType() const { return array_kindsType_; }
    void setArray_kindsType(std::vector<LearningRecordType> kinds) { array_kindsType_ = std::move(kinds); }

  private:
    std::int32_t searchUserId_ = 0;
    std::vector<LearningRecordType> array_kindsType_;
};

}  // namespace parlivo
