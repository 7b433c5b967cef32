#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "records/ClassStudyRecordSearchDelegate.h"
#include "records/LearningRecordType.h"
#include "records/ModelLearningRecords.h"
#include "records/PopOfStudyRecordsView.h"
#include "records/PopOfStudyRecordsViewDelegate.h"
#include "records/RecordChartView.h"
#include "records/SectionsOfSelectView.h"

namespace parlivo {

// One student's learning records: a section bar with the caption "类型" and the choice of day,
// week or month, a date strip with the calendar button (for a teacher also the student's name
// and number), and the bar chart of the row shown. It reports the user's choices to its
// screen and loads nothing itself.
class StudyRecordOfStudentView : public ui::View, public PopOfStudyRecordsViewDelegate {
  public:
    using View::View;
    static std::shared_ptr<StudyRecordOfStudentView> initWithFrame(const ui::Rect& frame);
    std::string kindName() const override { return "StudyRecordOfStudentView"; }

    void setUpTopView();
    void setUpTimeView();
    // Builds the chart with a column per kind, replacing any chart built before.
    void setKindsType_array(std::vector<LearningRecordType> kinds);
    void setUpCharmView();
    // Shows the row (none: no time of any kind); a teacher also sees the student's name and
    // number.
    void setModelOfRecords(std::shared_ptr<ModelLearningRecords> record);
    // Keeps the date and shows the view type in the section bar and its list; the date label
    // is the owner's to set.
    void resetSearchDate_viewBy(const std::string& date, std::uint32_t viewBy);
    void setSearchDate(const std::string& date) { searchDate_ = date; }
    void calendarAction(ui::Control& sender);

    void dismissThePop_type(PopOfStudyRecordsView& pop, std::uint32_t type) override;
    void indexOfSelect_type(int index, std::uint32_t type) override;

    std::shared_ptr<ClassStudyRecordSearchDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ClassStudyRecordSearchDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    const std::shared_ptr<ModelLearningRecords>& modelOfRecords() const { return modelOfRecords_; }
    const std::vector<LearningRecordType>& kindsType_array() const { return kindsType_array_; }
    const std::string& searchDate() const { return searchDate_; }
    std::uint32_t viewByOfCur() const { return viewByOfCur_; }
    void setViewByOfCur(std::uint32_t viewBy) { viewByOfCur_ = viewBy; }
    bool isShowInPop() const { return isShowInPop_; }
    const std::shared_ptr<ui::View>& topView() const { return topView_; }
    const std::shared_ptr<SectionsOfSelectView>& sectionOfKindsType() const { return sectionOfKindsType_; }
    const std::shared_ptr<SectionsOfSelectView>& sectionOfViewType() const { return sectionOfViewType_; }
    const std::shared_ptr<PopOfStudyRecordsView>& popOfViewType() const { return popOfViewType_; }
    std::shared_ptr<PopOfStudyRecordsView> cur_showPop() const { return cur_showPop_.lock(); }
    const std::shared_ptr<ui::View>& timeView() const { return timeView_; }
    const std::shared_ptr<ui::Label>& lal_searchDate() const { return lal_searchDate_; }
    const std::shared_ptr<ui::Label>& lal_studentName() const { return lal_studentName_; }
    const std::shared_ptr<ui::Label>& lal_studentNo() const { return lal_studentNo_; }
    const std::shared_ptr<RecordChartView>& recordChartView() const { return recordChartView_; }

  protected:
    void setUp() override;

  private:
    // The section bar's height: 35 units on a phone, 60 on a tablet.
    double sectionBarHeight() const;
    void openViewTypeList();
    const std::string& viewTitle(std::uint32_t viewBy) const;

    std::weak_ptr<ClassStudyRecordSearchDelegate> delegate_;
    std::shared_ptr<ModelLearningRecords> modelOfRecords_;
    std::vector<LearningRecordType> kindsType_array_;
    std::string searchDate_;
    std::uint32_t viewByOfCur_ = 0;
    std::vector<std::string> array_viewType_;
    std::shared_ptr<ui::View> topView_;
    std::shared_ptr<SectionsOfSelectView> sectionOfKindsType_;
    std::shared_ptr<SectionsOfSelectView> sectionOfViewType_;
    std::shared_ptr<PopOfStudyRecordsView> popOfViewType_;
    bool isShowInPop_ = false;
    std::weak_ptr<PopOfStudyRecordsView> cur_showPop_;
    std::shared_ptr<ui::View> timeView_;
    std::shared_ptr<ui::Label> lal_searchDate_;
    std::shared_ptr<ui::Label> lal_studentName_;
    std::shared_ptr<ui::Label> lal_studentNo_;
    std::shared_ptr<RecordChartView> recordChartView_;
};

}  // namespace parlivo
