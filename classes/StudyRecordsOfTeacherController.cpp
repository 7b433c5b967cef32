/*
 * Shows the open class's learning records page by page and holds the filters that shape them: view
 * type, order, kinds, date and search text. The record view reports the user's choices through its
 * delegate methods, which store the new value and, where the server's list depends on it, refresh.
 * A refresh goes through records_, which calls back with a page number; loadNoticeListRequest
 * sends that page with the filters held at that moment, and the reply feeds the rows that the view
 * redraws. Tapping a row or the search icon passes the filters to the next screen.
 */
#include "classes/StudyRecordsOfTeacherController.h"

#include "api/NetworkServiceClass.h"
#include "classes/ClassOfLearningRecordController.h"
#include "classes/ClassTabBarController.h"
#include "classes/SearchLearningRecordsController.h"
#include "foundation/text/DateLabels.h"
#include "foundation/text/UtilMethod.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Clock.h"
#include "platform/core/TextOccurrences.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "records/ModelListOfData.h"

namespace parlivo {

namespace {

constexpr double kTeacherRecordsNavigationBarHeight = 44;
constexpr double kTeacherRecordsStatusBarHeight = 20;
constexpr double kTeacherRecordsTabBarHeight = 49;

// Turns the view type into the word the request carries. A value outside the three known types
// gives an empty text rather than a default period.
std::string teacherRecordsViewTypeText(std::uint32_t type) {
    switch (type) {
        case RecordViewTypeDay:
            return "day";
        case RecordViewTypeWeek:
            return "week";
        case RecordViewTypeMonth:
            return "month";
        default:
            return "";
    }
}

// Without an open class the id is 0, so the request is still sent.
std::int64_t teacherRecordsClassId() {
    const auto open = ClassTabBarController::sharedClassTabBar()->modelOfClass();
    return open ? open->classId() : 0;
}

// A one-character month or day of the picker gets its leading zero.
std::string teacherRecordsTwoDigits(const std::string& text) {
    return text.size() == 1 ? "0" + text : text;
}

}  // namespace

void StudyRecordsOfTeacherController::viewDidLoad() {
    ClassTabRootController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorWithHex_alpha(0xF9F9F9, 1));
    navigationItem()->setRightBarButtonItem(navigationOfBarButton_withSel(
        ui::bundleImageName("fragment_stu_record_search.png"), [this] { searchAction(); }));
    // Filters come before setUpView, because attachRecordView copies the kinds into the new view.
    // Both calls are virtual, so a subclass can keep its own filters or use another view without
    // repeating this order.
    initSearchConditions();
    pageRows_ = 10;
    total_ = 0;
    searchDate_ = Clock::currentTime();
    searchDateStr_ = UtilMethod::getTimeStrWithFormatter_withDate("", searchDate_);
    setUpView();
}

// Also runs on the way back from a pushed screen, so the rows are fetched again then and filters
// changed meanwhile take effect.
void StudyRecordsOfTeacherController::viewWillAppear(bool animated) {
    ClassTabRootController::viewWillAppear(animated);
    pullRefreshData();
}

void StudyRecordsOfTeacherController::initSearchConditions() {
    array_kindsOfSearchTotal_ = {LearningRecordTypeAudio, LearningRecordTypeVideo,
                                 LearningRecordTypeVoiceEvaluation, LearningRecordTypeTranslation,
                                 LearningRecordTypeWord};
    typeOfViewBy_ = RecordViewTypeDay;
    typeOfOrderBy_ = 2;
}

// Leaves room for the tab bar as well as the two bars above: a 667-point screen gives 667 - 44 -
// 20 - 49 = 554.
void StudyRecordsOfTeacherController::setUpView() {
    const auto screen = ui::Screen::mainScreen().bounds().size;
    attachRecordView(StudyRecordsOfTeacherView::initWithFrame(
        {0, 0, screen.width,
         screen.height - kTeacherRecordsNavigationBarHeight - kTeacherRecordsStatusBarHeight -
             kTeacherRecordsTabBarHeight}));
}

// Needs the controller to be owned by a shared_ptr already, since shared_from_this supplies the
// delegate. The view is stored first because the steps below, and the redraw callback later, reach
// it through view_studyRecords_.
void StudyRecordsOfTeacherController::attachRecordView(
    std::shared_ptr<StudyRecordsOfTeacherView> recordView) {
    view_studyRecords_ = std::move(recordView);
    view_studyRecords_->setDelegate(
        std::dynamic_pointer_cast<ClassStudyRecordSearchDelegate>(shared_from_this()));
    view()->addSubview(view_studyRecords_);
    view_studyRecords_->setArray_selectKindsType(array_kindsOfSearchTotal_);
    records_.attachToControls(view_studyRecords_->tableV_studyRecord(), view_studyRecords_->refreshControl(),
                              view_studyRecords_->loadMoreControl(),
                              [this](std::int32_t page) { loadNoticeListRequest(page); });
    // Redraws from records_.rows(), the same list that teacherHomeDataSelectInIndex indexes, so
    // row numbers and records match.
    records_.setOnShown([this] { view_studyRecords_->reloadStudyRecordsData(records_.rows()); });
}

// Reads the filters when called, so callers must store a changed filter before they refresh. The
// order is mapped on the way out: 1 is sent as 2, while 0 and 2 are both sent as 1.
void StudyRecordsOfTeacherController::loadNoticeListRequest(std::int32_t page) {
    requests().send(
        NetworkServiceClass::
            requestClassOfLearningRecordsWithUserId_searchUserId_classId_viewType_viewDate_orderBy_searchContent_page_rows_success_failure,
        0, 0, teacherRecordsClassId(), teacherRecordsViewTypeText(typeOfViewBy_), searchDateStr_,
        typeOfOrderBy_ == 1 ? 2 : 1, searchContent_, page, pageRows_,
        records_
            .reply([this](const std::shared_ptr<ModelListOfData>& list) {
                // A reply without a list counts as an empty page and keeps the last known total,
                // so total_ changes only when the server supplies a new one.
                if (!list) {
                    return Records::Page{{}, total_};
                }
                total_ = list->total;
                return Records::Page{list->recordsOf<ModelLearningRecords>(), list->total};
            })
            .quietRefusal());
}

void StudyRecordsOfTeacherController::searchAction() {
    // The filters are set before the push, and the search screen's empty initSearchConditions
    // keeps them when its view loads. The date is not passed on: the new screen takes the current
    // one in its own viewDidLoad.
    auto search = std::make_shared<SearchLearningRecordsController>();
    search->setTypeOfViewBy(typeOfViewBy_);
    search->setTypeOfOrderBy(typeOfOrderBy_);
    search->setArray_kindsOfSearchTotal(array_kindsOfSearchTotal_);
    search->setSearchContent(searchContent_);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(search, true);
    }
}

// The label changes at once, without waiting for the reply, because the same date reads
// differently as a day, a week or a month.
void StudyRecordsOfTeacherController::searchOfViewSelect(std::uint32_t index) {
    typeOfViewBy_ = index;
    view_studyRecords_->lal_searchDate()->setText(
        dateTitleWithViewType(searchDateStr_, static_cast<int>(index)));
    pullRefreshData();
}

void StudyRecordsOfTeacherController::searchOfOrderSelect(std::uint32_t index) {
    typeOfOrderBy_ = index;
    pullRefreshData();
}

// The stored kinds go to the search screen and to the student screen opened from a row, so both
// start with the teacher's choice.
void StudyRecordsOfTeacherController::searchOfKindsTypeSelcts(const std::vector<LearningRecordType>& kinds) {
    // The rows are already redrawn; the server's list does not depend on the kinds.
    array_kindsOfSearchTotal_ = kinds;
}

void StudyRecordsOfTeacherController::searchOfCalendarSelectAction(double) {
    auto picker = CJCalendarViewController::init();
    picker->view()->setFrame(view()->frame());
    picker->setContentColor(UIColorHex::colorWithHex_alpha(0xEFF7DA, 1));
    picker->setContentBackgroundColor(UIColorHex::colorWithHex_alpha(0xFD881E, 1));
    picker->setDelegate(std::static_pointer_cast<ui::ViewController>(shared_from_this()));
    // The picker opens on the date in use: "2024-03-15" splits into "2024", "03" and "15". With
    // fewer than three parts the picker keeps its own starting date.
    const auto parts = text::componentsSeparatedByString(searchDateStr_, "-");
    if (parts.size() >= 3) {
        picker->setYear_month_day(parts[0], parts[1], parts[2]);
    }
    presentViewController_animated_completion(picker, true, nullptr);
}

void StudyRecordsOfTeacherController::CalendarViewController_didSelectActionYear_month_day(
    CJCalendarViewController&, const std::string& year, const std::string& month, const std::string& day) {
    // Padding keeps one form for the request and for the split above: "2024", "3" and "5" become
    // "2024-03-05". The date is stored before the refresh, which reads it.
    searchDateStr_ = year + "-" + teacherRecordsTwoDigits(month) + "-" + teacherRecordsTwoDigits(day);
    view_studyRecords_->setSearchDate(searchDateStr_);
    view_studyRecords_->lal_searchDate()->setText(
        dateTitleWithViewType(searchDateStr_, static_cast<int>(typeOfViewBy_)));
    pullRefreshData();
}

// Sends nothing itself: the paging picks the page and calls the function given to it in
// attachRecordView, so the view has to be attached first.
void StudyRecordsOfTeacherController::pullRefreshData() {
    records_.refresh();
}

void StudyRecordsOfTeacherController::loadMoreData() {
    records_.loadMore();
}

void StudyRecordsOfTeacherController::teacherHomeDataSelectInIndex(std::int32_t index) {
    const auto& rows = records_.rows();
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) {
        return;
    }
    const auto& record = rows[static_cast<std::size_t>(index)];
    auto student = std::make_shared<ClassOfLearningRecordController>();
    student->setTitle(title());
    student->setSearchUserId(record->userId());
    student->setArray_kindsType(array_kindsOfSearchTotal_);
    // The student's screen opens on the same date and period as this list, so it continues from
    // the row that was tapped.
    student->resetSearchDate_viewBy(searchDateStr_, typeOfViewBy_);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(student, true);
    }
}

}  // namespace parlivo
