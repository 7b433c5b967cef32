/*
 * Declares a view that is at once the listener of its own pop-up lists and the data source and
 * delegate of its own table, so choices, rows and gestures meet in one object. It owns its
 * subviews, lists and records through shared pointers, while the owner it reports to is held
 * weakly. initWithFrame creates it and the protected setUp fills it; after that the owner sets
 * itself with setDelegate and pushes records in. Subclasses shape the screen by overriding the
 * virtual building steps, and the layout adapts to a bar that was not built.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/widgets/PullDownRefresh.h"
#include "platform/widgets/PullUpLoadMore.h"
#include "records/ClassStudyRecordSearchDelegate.h"
#include "records/LearningRecordType.h"
#include "records/ModelLearningRecords.h"
#include "records/PopOfStudyRecordsView.h"
#include "records/SectionsOfSelectView.h"

namespace parlivo {

// The teacher's learning-record list: a section bar (kinds, view, order) whose buttons open
// their filter pop-ups, a date bar with the calendar button, and one row per student, or the
// "没有查询到数据" picture while there is none. It decides nothing: every choice and gesture goes
// to its owner, which hands it the whole list after every reply.
class StudyRecordsOfTeacherView : public ui::View,
                                  public PopOfStudyRecordsViewDelegate,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
  public:
    using Records = std::vector<std::shared_ptr<ModelLearningRecords>>;

    using View::View;
    std::string kindName() const override { return "StudyRecordsOfTeacherView"; }

    static std::shared_ptr<StudyRecordsOfTeacherView> initWithFrame(const ui::Rect& frame);

    // The steps of building, in this order; a subclass leaves some out.
    virtual void initPopView();
    // Needs the lists from initPopView, which its sections capture. If it is left out, topView()
    // and the three section getters return null and the date bar starts at the top.
    virtual void setUpTopView();
    // If it is left out, timeView() and lal_searchDate() return null, so code that writes the date
    // label has to allow for that.
    virtual void setUpTimeView();
    // This step and setUpDataView are not virtual: reloadStudyRecordsData uses both views without
    // a null test, so a subclass must not lose either.
    void setUpNoDataView();
    void setUpDataView();

    // Shows the rows: the list when there are some, else the empty-list picture.
    void reloadStudyRecordsData(Records records);
    void calendarAction(ui::Button& sender);
    void pullRefreshData();
    void loadMoreClassData();

    void dismissThePop_type(PopOfStudyRecordsView& pop, std::uint32_t type) override;
    // Answers the view and order lists, where one title is chosen; the kinds list, with several
    // choices, answers through indexsOfMutiSelect_type.
    void indexOfSelect_type(int index, std::uint32_t type) override;
    void indexsOfMutiSelect_type(const std::vector<int>& indexes, std::uint32_t type) override;

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> tableView_heightForFooterInSection(ui::TableView& tableView, int section) override;
    void tableView_willDisplayCell_forRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                     const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // Returns null once the owner is destroyed or if none was set. Callers keep the returned
    // pointer for the length of the call, so the owner cannot vanish in the middle of it.
    std::shared_ptr<ClassStudyRecordSearchDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ClassStudyRecordSearchDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    const std::shared_ptr<ui::TableView>& tableV_studyRecord() const { return tableV_studyRecord_; }
    const std::shared_ptr<PullDownRefresh>& refreshControl() const { return refreshControl_; }
    const std::shared_ptr<PullUpLoadMore>& loadMoreControl() const { return loadMoreControl_; }
    const std::vector<LearningRecordType>& array_selectKindsType() const { return array_selectKindsType_; }
    // Rebuilds every row with these kinds.
    void setArray_selectKindsType(std::vector<LearningRecordType> kinds);
    const std::string& searchDate() const { return searchDate_; }
    // Stores the text and leaves the label alone; whoever changes the date also updates
    // lal_searchDate().
    void setSearchDate(const std::string& date) { searchDate_ = date; }
    const std::shared_ptr<ui::Label>& lal_searchDate() const { return lal_searchDate_; }
    const Records& dataSources() const { return dataSources_; }
    const std::shared_ptr<ui::View>& topView() const { return topView_; }
    const std::shared_ptr<SectionsOfSelectView>& sectionOfKindsType() const { return sectionOfKindsType_; }
    const std::shared_ptr<SectionsOfSelectView>& sectionOfViewType() const { return sectionOfViewType_; }
    const std::shared_ptr<SectionsOfSelectView>& secitonOfOrderType() const { return secitonOfOrderType_; }
    const std::shared_ptr<PopOfStudyRecordsView>& popOfKindsType() const { return popOfKindsType_; }
    const std::shared_ptr<PopOfStudyRecordsView>& popOfViewType() const { return popOfViewType_; }
    const std::shared_ptr<PopOfStudyRecordsView>& popOfOrderType() const { return popOfOrderType_; }
    bool isShowInPop() const { return isShowInPop_; }
    // May return a list that is already closed; isShowInPop() tells whether it is on screen.
    const std::shared_ptr<PopOfStudyRecordsView>& cur_showPop() const { return cur_showPop_; }
    const std::shared_ptr<ui::View>& timeView() const { return timeView_; }
    const std::shared_ptr<ui::View>& noDataBackgroundView() const { return noDataBackgroundView_; }

  protected:
    // Clears the records, the selected kinds and the open-list flag before building, but leaves
    // searchDate_ as it is.
    void setUp() override;

  private:
    // Creates a list that reports to this view, without showing it. An empty images vector gives a
    // list of titles alone.
    std::shared_ptr<PopOfStudyRecordsView> makePop(std::uint32_t type, std::vector<std::string> titles,
                                                   std::vector<std::string> images);
    std::shared_ptr<SectionsOfSelectView> makeSection(double x, double width, double height,
                                                      const std::string& title,
                                                      const std::shared_ptr<PopOfStudyRecordsView>& pop);
    // Shows the list and records it as the open one, first taking down a list that is still open.
    void openPop(const std::shared_ptr<SectionsOfSelectView>& section,
                 const std::shared_ptr<PopOfStudyRecordsView>& pop);
    // Returns null for a type outside the three lists, and also when the section bar was not
    // built.
    std::shared_ptr<SectionsOfSelectView> sectionOfType(std::uint32_t type) const;
    // Below the date bar, or the top when there is none.
    double listTop() const;

    std::vector<std::string> array_kindsType_;
    std::vector<std::string> array_viewType_;
    std::vector<std::string> array_orderType_;
    // Set by openPop and cleared by the three methods that answer a list; it must change together
    // with the list's presence on screen.
    bool isShowInPop_ = false;
    // Weak, so an owner that holds this view does not form a cycle with it.
    std::weak_ptr<ClassStudyRecordSearchDelegate> delegate_;
    std::shared_ptr<ui::TableView> tableV_studyRecord_;
    std::shared_ptr<PullDownRefresh> refreshControl_;
    std::shared_ptr<PullUpLoadMore> loadMoreControl_;
    // Empty until a choice is made or the owner sets it. It fixes the columns of the cells and, on
    // a phone, the row height.
    std::vector<LearningRecordType> array_selectKindsType_;
    std::string searchDate_;
    std::shared_ptr<ui::Label> lal_searchDate_;
    // Table rows are positions in this vector, so after replacing it the table has to be reloaded
    // at once.
    Records dataSources_;
    std::shared_ptr<ui::View> topView_;
    std::shared_ptr<SectionsOfSelectView> sectionOfKindsType_;
    std::shared_ptr<SectionsOfSelectView> sectionOfViewType_;
    std::shared_ptr<SectionsOfSelectView> secitonOfOrderType_;
    // These three pointers keep the lists alive while they are off screen, so the same object can
    // be shown again.
    std::shared_ptr<PopOfStudyRecordsView> popOfKindsType_;
    std::shared_ptr<PopOfStudyRecordsView> popOfViewType_;
    std::shared_ptr<PopOfStudyRecordsView> popOfOrderType_;
    // Not reset on closing; openPop reads it only while isShowInPop_ is true.
    std::shared_ptr<PopOfStudyRecordsView> cur_showPop_;
    std::shared_ptr<ui::View> timeView_;
    std::shared_ptr<ui::View> noDataBackgroundView_;
};

}  // namespace parlivo
