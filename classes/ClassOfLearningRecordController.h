#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classes/ClassTabRootController.h"
#include "records/ClassStudyRecordSearchDelegate.h"
#include "records/LearningRecordType.h"
#include "records/ModelLearningRecords.h"
#include "records/StudyRecordOfStudentView.h"
#include "records/calendar/CJCalendarViewController.h"

namespace parlivo {

// One student's learning records in the open class as a bar chart, for a day, a week or a
// month around a picked date, reloaded each time the screen shows. The root of the class tab
// bar's records tab for everyone but teachers, whose back button closes the class; a teacher
// reaches it from his class list, and goes back there.
class ClassOfLearningRecordController : public ClassTabRootController,
                                        public ClassStudyRecordSearchDelegate,
                                        public CalendarViewControllerDelegate {
  public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setUpViews();

    // The user whose records are shown.
    std::int32_t searchUserId() const { return searchUserId_; }
    void setSearchUserId(std::int32_t userId) { searchUserId_ = userId; }
    // The kinds of study time shown, in order.
    const std::vector<LearningRecordType>& array_kindsType() const { return array_kindsType_; }
    void setArray_kindsType(std::vector<LearningRecordType> kinds);
    // The creator's date ("yyyy-MM-dd") and view type (0 day, 1 week, 2 month); loads nothing.
    void resetSearchDate_viewBy(const std::string& date, std::uint32_t viewBy);

    const std::shared_ptr<ModelLearningRecords>& modelOfLearningRecords() const {
        return modelOfLearningRecords_;
    }
    void setModelOfLearningRecords(std::shared_ptr<ModelLearningRecords> record) {
        modelOfLearningRecords_ = std::move(record);
    }
    const std::string& searchDateStr() const { return searchDateStr_; }
    void setSearchDateStr(const std::string& date) { searchDateStr_ = date; }
    std::uint32_t typeOfViewBy() const { return typeOfViewBy_; }
    void setTypeOfViewBy(std::uint32_t viewBy) { typeOfViewBy_ = viewBy; }

    // A teacher goes back to his list; anyone else closes the class.
    void backAction() override;
    void loadStudentLearningRecordsRequest();

    void searchOfViewSelect(std::uint32_t index) override;
    void searchOfCalendarSelectAction(double date) override;
    // A day that is no date changes nothing.
    void CalendarViewController_didSelectActionYear_month_day(CJCalendarViewController& controller,
                                                              const std::string& year,
                                                              const std::string& month,
                                                              const std::string& day) override;

    const std::shared_ptr<StudyRecordOfStudentView>& studentRecordView() const { return view_studentRecord_; }

  private:
    void showDateTitle();
    // The row a reply brings: its first record, or, for an empty list, the row shown with
    // every time at 0, so no earlier period's chart stays under the new date.
    std::shared_ptr<ModelLearningRecords> rowOfReply(
        const std::vector<std::shared_ptr<ModelLearningRecords>>& records) const;

    std::shared_ptr<StudyRecordOfStudentView> view_studentRecord_;
    std::int32_t searchUserId_ = 0;
    std::vector<LearningRecordType> array_kindsType_;
    std::shared_ptr<ModelLearningRecords> modelOfLearningRecords_;
    std::string searchDateStr_;
    std::uint32_t typeOfViewBy_ = 0;
    // Only the reply of the last request is shown: one that a later request overtook is stale.
    std::uint64_t requestGeneration_ = 0;
};

}  // namespace parlivo
