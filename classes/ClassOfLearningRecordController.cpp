/*
 * Shows one student's study times for a day, week or month around a date, and lets the user change
 * the period or the date. The date string and the view type are the shared state: the title, the
 * chart view and the request all take them from here, so a change is stored first, then shown,
 * then requested. Replies pass through a generation check and rowOfReply before they reach the
 * chart. The chart view is built in viewDidLoad, and setters that may run earlier keep their
 * values for setUpViews to apply.
 */
#include "classes/ClassOfLearningRecordController.h"

#include "api/NetworkServiceClass.h"
#include "classes/ClassTabBarController.h"
#include "foundation/ConfigParamsMean.h"
#include "foundation/text/DateLabels.h"
#include "foundation/text/UtilMethod.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Clock.h"
#include "platform/core/Text.h"
#include "platform/core/TextOccurrences.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "records/ModelClass.h"
#include "records/ModelListOfData.h"
#include "records/calendar/CJUseTime.h"

namespace parlivo {

namespace {

constexpr std::int32_t kStudentRecordRows = 10;
// Stands in for the tab bar's real height when the controller is not inside a tab bar controller.
constexpr double kStudentRecordTabBarHeight = 49;

// Turns the view type into the word the request sends: 1 gives "week", for example. A value above
// 2 gives an empty string rather than an error.
std::string studentRecordViewType(std::uint32_t viewBy) {
    switch (viewBy) {
        case 0:
            return "day";
        case 1:
            return "week";
        case 2:
            return "month";
        default:
            return "";
    }
}

// Pads a one-character month or day, so "3" becomes "03" while "12" passes unchanged. An empty
// part stays empty.
std::string studentRecordTwoDigits(const std::string& part) {
    return text::utf16Length(part) == 1 ? "0" + part : part;
}

}  // namespace

void ClassOfLearningRecordController::viewDidLoad() {
    ClassTabRootController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    // A date given by the creator wins; today's date fills in for a blank one. This has to come
    // before setUpViews, which hands the date to the chart view and writes the title from it.
    if (text::isBlank(searchDateStr_)) {
        searchDateStr_ = UtilMethod::getTimeStrWithFormatter_withDate("", Clock::currentTime());
    }
    setUpViews();
}

void ClassOfLearningRecordController::viewWillAppear(bool animated) {
    ClassTabRootController::viewWillAppear(animated);
    loadStudentLearningRecordsRequest();
}

void ClassOfLearningRecordController::setUpViews() {
    ui::Rect frame = FormMetrics::formFrameFor(*this);
    // Users who are not teachers see this screen above a tab bar, so its height comes off the
    // frame; otherwise the bar would cover the bottom of the chart.
    if (!ConfigParamsMean::loginUserIsTeacher()) {
        const auto tabs = tabBarController();
        frame.size.height -= tabs ? tabs->tabBar()->frame().height() : kStudentRecordTabBarHeight;
    }
    view_studentRecord_ = StudyRecordOfStudentView::initWithFrame(frame);
    view_studentRecord_->setDelegate(
        std::dynamic_pointer_cast<ClassOfLearningRecordController>(shared_from_this()));
    view_studentRecord_->resetSearchDate_viewBy(searchDateStr_, typeOfViewBy_);
    view()->addSubview(view_studentRecord_);
    // Kinds set before the view existed were merely stored, and are delivered here. Kinds set
    // later go straight through setArray_kindsType.
    if (!array_kindsType_.empty()) {
        view_studentRecord_->setKindsType_array(array_kindsType_);
    }
    showDateTitle();
}

void ClassOfLearningRecordController::setArray_kindsType(std::vector<LearningRecordType> kinds) {
    array_kindsType_ = std::move(kinds);
    if (view_studentRecord_) {
        view_studentRecord_->setKindsType_array(array_kindsType_);
    }
}

// Before the view is built this just stores the two values, and setUpViews picks them up.
// Afterwards it also rewrites the title, which is why the view is checked first.
void ClassOfLearningRecordController::resetSearchDate_viewBy(const std::string& date, std::uint32_t viewBy) {
    searchDateStr_ = date;
    typeOfViewBy_ = viewBy;
    if (view_studentRecord_) {
        showDateTitle();
    }
}

// Needs view_studentRecord_ to exist; callers that can run before viewDidLoad must check it
// themselves.
void ClassOfLearningRecordController::showDateTitle() {
    view_studentRecord_->lal_searchDate()->setText(
        dateTitleWithViewType(searchDateStr_, static_cast<int>(typeOfViewBy_)));
}

void ClassOfLearningRecordController::backAction() {
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    // A teacher's screen was pushed, so one pop returns to his list. For anyone else the whole
    // navigation controller is dismissed, which closes the class.
    if (ConfigParamsMean::loginUserIsTeacher()) {
        navigation->popViewControllerAnimated(true);
    } else {
        navigation->dismissViewControllerAnimated_completion(true, [] {});
    }
}

void ClassOfLearningRecordController::loadStudentLearningRecordsRequest() {
    const auto& openClass = ClassTabBarController::sharedClassTabBar()->modelOfClass();
    // The request keeps its own copy of the new number, and its reply counts while that copy
    // equals the member. If the user switches from day to week quickly, requests 4 and 5 are both
    // out; reply 4 then finds the member at 5 and is dropped, even if it arrives last.
    const std::uint64_t generation = ++requestGeneration_;
    using Records = std::shared_ptr<ModelListOfData>;
    // The chart shows the first row: the reply is read up to it, however many rows it holds.
    requests().send(NetworkServiceClass::requestFirstLearningRecordWithSearchUserId, searchUserId_,
                    openClass ? openClass->classId() : 0, studentRecordViewType(typeOfViewBy_),
                    searchDateStr_, kStudentRecordRows,
                    whenReceived([this](const Records& list) {
                        // rowOfReply reads the record still held in modelOfLearningRecords_, so it
                        // must run before the assignment replaces that record. A null list is
                        // treated like an empty one.
                        modelOfLearningRecords_ =
                            rowOfReply(list ? list->recordsOf<ModelLearningRecords>()
                                            : std::vector<std::shared_ptr<ModelLearningRecords>>{});
                        view_studentRecord_->setModelOfRecords(modelOfLearningRecords_);
                    })
                        .quietRefusal()
                        .whileWanted([this, generation] { return generation == requestGeneration_; }));
}

std::shared_ptr<ModelLearningRecords> ClassOfLearningRecordController::rowOfReply(
    const std::vector<std::shared_ptr<ModelLearningRecords>>& records) const {
    if (!records.empty()) {
        return records.front();
    }
    // The student's name and number stay; the period has no time of any kind.
    Value row = modelOfLearningRecords_ ? modelOfLearningRecords_->toDictionary() : Value::object();
    // Just these six times are overwritten; the other fields keep the values of the record shown
    // before. With no earlier record the row holds nothing but these zeros.
    for (const char* time : {"audio", "mov", "spch", "tr", "word", "know"}) {
        row[time] = 0;
    }
    return ModelLearningRecords::fromDictionary(row);
}

// The index doubles as the view type, 0 to 2, with the same meaning as in studentRecordViewType.
// It is stored first because both the title and the request read it.
void ClassOfLearningRecordController::searchOfViewSelect(std::uint32_t index) {
    typeOfViewBy_ = index;
    showDateTitle();
    loadStudentLearningRecordsRequest();
}

void ClassOfLearningRecordController::searchOfCalendarSelectAction(double) {
    auto picker = CJCalendarViewController::init();
    picker->view()->setFrame(view()->frame());
    picker->setDelegate(std::dynamic_pointer_cast<ClassOfLearningRecordController>(shared_from_this()));
    const std::vector<std::string> parts = text::componentsSeparatedByString(searchDateStr_, "-");
    // Opens the picker on the date in force: "2024-03-05" splits into "2024", "03" and "05". A
    // string with fewer than three parts is not passed on.
    if (parts.size() >= 3) {
        picker->setYear_month_day(parts[0], parts[1], parts[2]);
    }
    presentViewController_animated_completion(picker, true);
}

void ClassOfLearningRecordController::CalendarViewController_didSelectActionYear_month_day(
    CJCalendarViewController&, const std::string& year, const std::string& month, const std::string& day) {
    const std::string date = year + "-" + studentRecordTwoDigits(month) + "-" + studentRecordTwoDigits(day);
    // The check comes before anything is stored, so a rejected date leaves the old date, title and
    // chart in agreement.
    if (!CJUseTime::sharedInstance()->strToDate(date)) {
        return;
    }
    searchDateStr_ = date;
    // The chart view holds a search date of its own, which must follow the controller's.
    view_studentRecord_->setSearchDate(searchDateStr_);
    showDateTitle();
    loadStudentLearningRecordsRequest();
}

}  // namespace parlivo
