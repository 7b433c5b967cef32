#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classes/ClassTabRootController.h"
#include "foundation/PagedList.h"
#include "records/ClassStudyRecordSearchDelegate.h"
#include "records/LearningRecordType.h"
#include "records/ModelLearningRecords.h"
#include "records/RecordViewType.h"
#include "records/StudyRecordsOfTeacherView.h"
#include "records/calendar/CJCalendarViewController.h"

namespace parlivo {

// A teacher's view of the open class's learning records: the root of the class tab bar's
// records tab for teachers. Lists every student's study time for a day, week or month, ten a
// page, in the order and with the kinds chosen, reloading from page 1 each time it shows; a
// row opens that student's chart, the search icon the record search. Its "nav_back" button
// closes the class tab bar.
class StudyRecordsOfTeacherController : public ClassTabRootController,
                                        public CalendarViewControllerDelegate,
                                        public ClassStudyRecordSearchDelegate {
  public:
    using Records = PagedList<std::shared_ptr<ModelLearningRecords>>;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The filters a screen starts with; the search keeps those handed to it.
    virtual void initSearchConditions();
    virtual void setUpView();

    void searchAction();
    // Asks for that page with the current filters; the paging says which page and whether it
    // refreshes or loads more.
    void loadNoticeListRequest(std::int32_t page);

    void searchOfOrderSelect(std::uint32_t index) override;
    void searchOfViewSelect(std::uint32_t index) override;
    void searchOfKindsTypeSelcts(const std::vector<LearningRecordType>& kinds) override;
    void searchOfCalendarSelectAction(double date) override;
    void pullRefreshData() override;
    void loadMoreData() override;
    // A row beyond the records loaded (the list changed in between) opens nothing.
    void teacherHomeDataSelectInIndex(std::int32_t index) override;
    void CalendarViewController_didSelectActionYear_month_day(CJCalendarViewController& controller,
                                                              const std::string& year,
                                                              const std::string& month,
                                                              const std::string& day) override;

    std::int32_t page() const { return records_.page(); }
    std::int32_t pageRows() const { return pageRows_; }
    std::int32_t total() const { return total_; }
    const std::vector<LearningRecordType>& array_kindsOfSearchTotal() const {
        return array_kindsOfSearchTotal_;
    }
    void setArray_kindsOfSearchTotal(std::vector<LearningRecordType> kinds) {
        array_kindsOfSearchTotal_ = std::move(kinds);
    }
    std::uint32_t typeOfViewBy() const { return typeOfViewBy_; }
    void setTypeOfViewBy(std::uint32_t type) { typeOfViewBy_ = type; }
    // 0 by name, 1 by student number, 2 as the server lists them.
    std::uint32_t typeOfOrderBy() const { return typeOfOrderBy_; }
    void setTypeOfOrderBy(std::uint32_t type) { typeOfOrderBy_ = type; }
    const std::vector<std::shared_ptr<ModelLearningRecords>>& arrayResource() const {
        return records_.rows();
    }
    const std::shared_ptr<StudyRecordsOfTeacherView>& view_studyRecords() const { return view_studyRecords_; }
    const std::string& searchContent() const { return searchContent_; }
    void setSearchContent(const std::string& text) { searchContent_ = text; }
    double searchDate() const { return searchDate_; }
    const std::string& searchDateStr() const { return searchDateStr_; }

  protected:
    // Puts the view in place and the paging on its list.
    void attachRecordView(std::shared_ptr<StudyRecordsOfTeacherView> view);

  private:
    std::int32_t pageRows_ = 10;
    std::int32_t total_ = 0;
    std::vector<LearningRecordType> array_kindsOfSearchTotal_;
    std::uint32_t typeOfViewBy_ = RecordViewTypeDay;
    std::uint32_t typeOfOrderBy_ = 2;
    std::shared_ptr<StudyRecordsOfTeacherView> view_studyRecords_;
    std::string searchContent_;
    double searchDate_ = 0;
    std::string searchDateStr_;
    Records records_;
};

}  // namespace parlivo
