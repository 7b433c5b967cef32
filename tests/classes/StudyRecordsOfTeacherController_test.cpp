/*
 * Drives the teacher's record list through paging, refreshing, filtering, picking a day and moving
 * on to a student or the search. serve() scripts the server's pages and can make single ones fail,
 * open() shows a new screen, and the tests compare the logged requests with the rows, page and
 * total the screen then holds. The log runs through a whole test, so tests note sent().size()
 * before an action and read only what follows. Some loops go on from the state the previous case
 * left, so the order of their cases matters.
 */
#include "classes/StudyRecordsOfTeacherController.h"

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "classes/ClassOfLearningRecordController.h"
#include "classes/ClassTabBarController.h"
#include "classes/SearchLearningRecordsController.h"
#include "fixtures/replies/ClassReplies.h"
#include "fixtures/replies/LearningRecordReplies.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "records/ModelClass.h"
#include "records/calendar/CJCalendarViewController.h"
#include "records/calendar/CJMonthDayCollectionCell.h"
#include "records/calendar/CJMonthDayViewController.h"
#include "records/calendar/CJSelectTimeScrollView.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Not;
using Student = LearningRecordReplies::Student;

// The teacher's record list of class 4, "三年级(2)班", as its tab shows it.
class TeacherRecordsTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ClassReplies::signIn(1001, ClassReplies::kTeacherRole, "王老师");
        ClassTabBarController::sharedClassTabBar()->setModelOfClass(
            ModelClass::fromDictionary(ClassReplies::classObject(4, "三年级(2)班")));
        serve(LearningRecordReplies::numberedStudents(25));
    }

    // Pages of `students`; a page in `failing` answers that reply instead.
    void serve(std::vector<Student> students, std::map<int, Reply> failing = {}) {
        // A later call takes over the path, which lets a test change the answers while the screen
        // stays open. The lambda owns its copies of the students and replies, so they outlast the
        // call.
        server.on("POST", apiPath(endpoint::kLearningRecords),
                  [students = std::move(students), failing](const ReceivedRequest& request) {
                      const int page = LearningRecordReplies::pageOf(request);
                      const auto found = failing.find(page);
                      // Page numbers in `failing` start at 1 like the requested ones: {{2, reply}}
                      // leaves page 1 working and fails page 2 for as long as this handler is in
                      // place.
                      return found != failing.end() ? found->second
                                                    : LearningRecordReplies::recordPage(students, page);
                  });
    }

    std::shared_ptr<StudyRecordsOfTeacherController> open() {
        // A new controller each time, so rows, page and filters start afresh while the server's
        // log goes on.
        screen_ = std::make_shared<StudyRecordsOfTeacherController>();
        screen_->setTitle("三年级(2)班");
        navigation_ = showInNavigation(screen_);
        waitForIdle();
        return screen_;
    }
    std::shared_ptr<ui::View> table() const { return screen_->view_studyRecords()->tableV_studyRecord(); }
    // The list's requests, from the `from`th on; a student's chart asks the same path for one
    // student ("searchUserId") and is not counted.
    std::vector<ReceivedRequest> sent(std::size_t from = 0) const {
        std::vector<ReceivedRequest> list;
        for (const auto& request : server.requestsTo(apiPath(endpoint::kLearningRecords))) {
            if (!request.formValue("searchUserId")) {
                list.push_back(request);
            }
        }
        // `from` is clamped to the size, so a start past the end gives an empty list and not an
        // iterator beyond it. With 3 requests logged, sent(2) gives the third alone.
        return {list.begin() + static_cast<std::ptrdiff_t>(std::min(from, list.size())), list.end()};
    }
    std::string lastName() const {
        const auto& rows = screen_->arrayResource();
        // Empty text while no rows are loaded, so a test may poll this without back() being called
        // on an empty list.
        return rows.empty() ? "" : rows.back()->studentName();
    }
    // `section` is the title the bar shows at that moment, which follows the last choice: once
    // "学号" is picked, the order menu is opened by tapping "学号".
    void choose(const std::string& section, const std::string& row) {
        driver.tap(section);
        driver.tap(row);
        waitForIdle();
    }
    std::shared_ptr<ui::ViewController> top() const { return navigation_->topViewController(); }

    std::shared_ptr<StudyRecordsOfTeacherController> screen_;
    std::shared_ptr<BaseNavigationController> navigation_;
};

TEST_F(TeacherRecordsTest, TheFirstShowingAsksForTodaysFirstPageOfTheOpenClass) {
    open();
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    const auto& first = requests[0];
    EXPECT_EQ(first.formValue("page"), "1");
    EXPECT_EQ(first.formValue("rows"), "10");
    EXPECT_EQ(first.formValue("viewType"), "day");
    EXPECT_EQ(first.formValue("viewDate"), "2026-03-02");
    EXPECT_EQ(first.formValue("orderBy"), "1");
    EXPECT_EQ(first.formValue("classId"), "4");
    EXPECT_EQ(first.formValue("userId"), "1001");
    EXPECT_FALSE(first.formValue("search"));
    EXPECT_FALSE(first.formValue("searchUserId"));
    EXPECT_THAT(driver.snapshot(),
                ShowsTextsInOrder({"类型", "日视图", "智能排序", "日期：2026-03-02", "学生1"}));
}

TEST_F(TeacherRecordsTest, TheOrderAndTheViewChosenAreSentFromPageOne) {
    open();
    // Takes the list to 20 rows and page 2 first; otherwise page 1 and ten rows below would prove
    // nothing about starting over.
    pullUp(table());
    waitForIdle();
    struct Case {
        std::string section;
        std::string row;
        std::string orderBy;
        std::string viewType;
    };
    // The cases share one screen and add up: each `section` is the title its menu has by then, and
    // the order set in the second case still goes out with the two view changes.
    const Case cases[] = {
        {"智能排序", "学号", "2", "day"},
        {"学号", "姓名", "1", "day"},
        {"日视图", "周视图", "1", "week"},
        {"周视图", "月视图", "1", "month"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const auto before = sent().size();
        choose(c.section, c.row);
        const auto requests = sent(before);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].formValue("orderBy"), c.orderBy);
        EXPECT_EQ(requests[0].formValue("viewType"), c.viewType);
        EXPECT_EQ(requests[0].formValue("page"), "1");
        EXPECT_EQ(screen_->arrayResource().size(), 10u);
    }
}

TEST_F(TeacherRecordsTest, PagesComeTenAtATimeUntilTheTotal) {
    struct Case {
        int total;
        int pullUps;
        std::vector<std::string> pages;
        bool emptyPicture;
    };
    // With 25 in total the pull-ups bring 10 more rows, then the last 5, and the third finds
    // everything loaded and asks nothing.
    const Case cases[] = {
        {0, 0, {"1"}, true},
        {10, 1, {"1"}, false},  // ten of ten: the pull-up asks nothing
        {25, 3, {"1", "2", "3"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("total " + std::to_string(c.total));
        serve(LearningRecordReplies::numberedStudents(c.total));
        const auto before = sent().size();
        open();
        for (int n = 0; n < c.pullUps; ++n) {
            pullUp(table());
            waitForIdle();
        }
        EXPECT_EQ(pagesOf(sent(before)), c.pages);
        EXPECT_EQ(screen_->arrayResource().size(), static_cast<std::size_t>(c.total));
        EXPECT_EQ(screen_->total(), c.total);
        EXPECT_TRUE(screen_->view_studyRecords()->loadMoreControl()->hasNoMoreData());
        EXPECT_EQ(driver.exists("没有查询到数据"), c.emptyPicture);
    }
    const auto before = sent().size();
    pullDown(table());  // a refresh starts over: more may have come
    waitForIdle();
    EXPECT_EQ(pagesOf(sent(before)), std::vector<std::string>{"1"});
    // The screen of the 25 case is still open and holds 10 of 25 rows again, so pulling up has to
    // work once more.
    EXPECT_FALSE(screen_->view_studyRecords()->loadMoreControl()->hasNoMoreData());
}

TEST_F(TeacherRecordsTest, AFailedPageShowsNothingKeepsTheRowsAndIsAskedForAgain) {
    // In one case the request itself fails, in the other the server answers and declines; both
    // have to end the same way, without a message to the user.
    const std::pair<const char*, Reply> failures[] = {
        {"no answer", Reply::withStatus(500)},
        {"refused", Reply::envelope(false, "请稍后再试")},
    };
    for (const auto& [name, reply] : failures) {
        SCOPED_TRACE(name);
        serve(LearningRecordReplies::numberedStudents(25), {{2, reply}});
        const auto before = sent().size();
        open();
        pullUp(table());
        waitForIdle();
        EXPECT_FALSE(driver.exists("请稍后再试"));
        EXPECT_FALSE(driver.existsKind("Hud"));
        EXPECT_EQ(lastName(), "学生10");
        // The page number stays at the last page that came, so the next pull-up asks for page 2
        // again instead of skipping to 3.
        EXPECT_EQ(screen_->page(), 1);

        serve(LearningRecordReplies::numberedStudents(25));
        pullUp(table());
        waitForIdle();
        EXPECT_EQ(lastName(), "学生20");
        EXPECT_EQ(pagesOf(sent(before)), (std::vector<std::string>{"1", "2", "2"}));
    }
    // A failed refresh keeps the rows and page 1.
    serve(LearningRecordReplies::numberedStudents(25), {{1, Reply::withStatus(500)}});
    // Works on the screen of the second round, which has loaded pages 1 and 2 and so holds 20
    // rows.
    pullDown(table());
    waitForIdle();
    EXPECT_EQ(screen_->arrayResource().size(), 20u);
    EXPECT_EQ(screen_->page(), 1);
}

TEST_F(TeacherRecordsTest, APageTwoOvertakenByARefreshIsDropped) {
    open();
    ReplyGate gate;
    auto asked = std::make_shared<std::atomic<int>>(0);
    const auto fresh = LearningRecordReplies::numberedStudents(25, "新学生");
    const auto old = LearningRecordReplies::numberedStudents(25, "旧学生");
    server.on("POST", apiPath(endpoint::kLearningRecords),
              [&gate, asked, fresh, old](const ReceivedRequest& request) {
                  const int page = LearningRecordReplies::pageOf(request);
                  // The && keeps page 1 from counting. fetch_add returns the value before adding,
                  // so just the first request for page 2 sees 0 and is held with the old rows.
                  const bool heldPageTwo = page == 2 && asked->fetch_add(1) == 0;
                  return heldPageTwo ? gate.hold(LearningRecordReplies::recordPage(old, page))(request)
                                     : LearningRecordReplies::recordPage(fresh, page);
              });
    pullUp(table());
    driver.tap("智能排序");
    driver.tap("学号");  // a refresh while page 2 is on its way
    // Page 2 is still held back, so this polls for the refreshed rows instead of waiting for idle.
    ASSERT_TRUE(eventually([&] { return lastName() == "新学生10"; }));
    // Only now does the old page 2 arrive. If it were accepted, the list would grow to 20 rows
    // ending in "旧学生20".
    gate.open();
    waitForIdle();
    EXPECT_EQ(screen_->arrayResource().size(), 10u);
    EXPECT_EQ(lastName(), "新学生10");
}

TEST_F(TeacherRecordsTest, RowsWithNullsOrMissingKeysAreListed) {
    Student noHead{3001, "韩梅梅", "S101", 90000};
    noHead.nullKeys = {"headUrl"};
    Student noNumber{3002, "李雷", "", 0};
    noNumber.missingKeys = {"studentNo", "loginName", "audio"};
    Student nameless{3003, "", "S103"};
    nameless.nullKeys = {"studentName", "mov"};
    serve({noHead, noNumber, nameless});
    open();
    EXPECT_EQ(screen_->arrayResource().size(), 3u);
    // The nameless student can be recognised only by the number S103. The 90000 of the first
    // student is listed as "1min".
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"韩梅梅", "1min", "S101", "李雷", "S103"}));
    EXPECT_FALSE(driver.exists("没有查询到数据"));
}

TEST_F(TeacherRecordsTest, ARowOpensThatStudentsChartWithTheKindsChosenAndComingBackReloads) {
    open();
    const auto before = sent().size();
    driver.tap("类型");
    // Audio starts out chosen, so this tap takes it out and leaves the four kinds the student's
    // chart is expected to receive.
    driver.tap("音频");
    driver.tap("确定");
    EXPECT_EQ(sent().size(), before) << "the kinds are not the server's";
    choose("日视图", "周视图");
    const auto asked = sent().size();

    driver.tap("学生3");
    waitForIdle();
    const auto student = topScreen<ClassOfLearningRecordController>(navigation_);
    ASSERT_TRUE(student);
    EXPECT_EQ(student->searchUserId(), 2003);
    EXPECT_EQ(student->title(), "三年级(2)班");
    EXPECT_THAT(student->array_kindsType(),
                ElementsAre(LearningRecordTypeVideo, LearningRecordTypeVoiceEvaluation,
                            LearningRecordTypeTranslation, LearningRecordTypeWord));
    // The student's chart starts on the teacher's day and view.
    EXPECT_EQ(student->typeOfViewBy(), RecordViewTypeWeek);
    EXPECT_EQ(student->searchDateStr(), screen_->searchDateStr());

    navigation_->popViewControllerAnimated(true);
    waitForIdle();
    EXPECT_EQ(pagesOf(sent(asked)), std::vector<std::string>{"1"});

    // A row index that is no longer in the list opens nothing.
    screen_->teacherHomeDataSelectInIndex(10);
    // The reload left ten rows, 0 to 9, so 10 is the first index past the end and -1 lies before
    // the start.
    screen_->teacherHomeDataSelectInIndex(-1);
    driver.settle();
    EXPECT_EQ(top(), screen_);
}

TEST_F(TeacherRecordsTest, APickedDayRelabelsTheDateAndReloads) {
    open();
    choose("日视图", "周视图");
    EXPECT_TRUE(driver.exists("2026-03-02－2026-03-08"));
    driver.tap(screen_->view_studyRecords()->timeView()->subviews().back());  // the calendar button
    const auto picker = presentedScreen<CJCalendarViewController>(screen_);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->showTimeView().yearText, "2026");
    EXPECT_EQ(picker->showTimeView().monthText, "03");
    EXPECT_EQ(picker->showTimeView().dayText, "02");

    picker->setYear_month_day("2016", "05", "15");  // a Sunday
    driver.settle();
    const auto before = sent().size();
    driver.tap("确定");
    waitForIdle();
    EXPECT_TRUE(driver.exists("2016-05-16－2016-05-22")) << "a Sunday shows the week after it";
    // The choice reloads, and so does the screen showing again under the closed picker.
    const auto requests = sent(before);
    // The number of reloads is left open, but at least one is required, or the loop would check
    // nothing.
    ASSERT_FALSE(requests.empty());
    for (const auto& request : requests) {
        // The request carries the picked day itself, not the Monday, 16 May, with which the label
        // starts.
        EXPECT_EQ(request.formValue("viewDate"), "2016-05-15");
        EXPECT_EQ(request.formValue("viewType"), "week");
        EXPECT_EQ(request.formValue("page"), "1");
    }

    // A day tapped on the grid comes back without leading zeros; the date text gets them.
    driver.tap(screen_->view_studyRecords()->timeView()->subviews().back());
    const auto again = presentedScreen<CJCalendarViewController>(screen_);
    ASSERT_TRUE(again);
    // Brings March 2016 onto the grid, so that the cell tapped below is there to be found.
    again->setYear_month_day("2016", "3", "5");
    driver.settle();
    // Sections count months from January 1970 as 0: 46 years * 12 + 2 = 554.
    constexpr int kMarch2016 = 554;
    const auto grid = again->selectScrollView()->monthAndDayController()->collectionView();
    // Weeks on the grid start on Sunday, and 1 March 2016 was a Tuesday, so the 1st is item 2 and
    // the 7th is item 8.
    driver.tap(grid->cellForItemAtIndexPath({kMarch2016, 8}));  // 7 March
    driver.tap("确定");
    waitForIdle();
    EXPECT_EQ(screen_->searchDateStr(), "2016-03-07");
    EXPECT_EQ(sent().back().formValue("viewDate"), "2016-03-07");
    choose("周视图", "日视图");
    EXPECT_TRUE(driver.exists("日期：2016-03-07"));
}

TEST_F(TeacherRecordsTest, ThePickersDaysAreMarkedInTheScreensOrange) {
    open();
    driver.tap(screen_->view_studyRecords()->timeView()->subviews().back());  // the calendar button
    const auto picker = presentedScreen<CJCalendarViewController>(screen_);
    ASSERT_TRUE(picker);
    const auto grid = picker->selectScrollView()->monthAndDayController()->collectionView();
    constexpr int kMarch2026 = (2026 - 1970) * 12 + 2;
    // 1 March 2026 is a Sunday, so the month starts at item 0 and the 11th is item 10.
    driver.tap(grid->cellForItemAtIndexPath({kMarch2026, 10}));  // 11 March

    int days = 0;
    // The mark sits on each day's cell before the day is picked, so one pass checks the colour for
    // all visible days. Hidden cells are neither checked nor counted.
    for (const auto& cell : grid->visibleCells()) {
        if (cell->isHidden()) {
            continue;
        }
        ++days;
        const auto& marked = cell->selectedBackgroundView();
        ASSERT_TRUE(marked && !marked->subviews().empty());
        EXPECT_EQ(marked->subviews().front()->backgroundColor().value_or(ui::Color::clearColor()).hexString(),
                  "#FD881E")
            << std::dynamic_pointer_cast<CJMonthDayCollectionCell>(cell)->gregoiainCalendar();
    }
    // Guards against a loop that met few cells or none; March has 31 days.
    EXPECT_GT(days, 28);
    EXPECT_EQ(grid->indexPathsForSelectedItems(), (std::vector<ui::IndexPath>{{kMarch2026, 10}}));
}

TEST_F(TeacherRecordsTest, TheSearchIconOpensTheSearchWithTheFiltersInForce) {
    open();
    choose("日视图", "周视图");
    choose("智能排序", "学号");
    // Taken after both choices, whose own reloads must not be mistaken for the search's opening
    // request.
    const auto before = sent().size();
    driver.tap(screen_->navigationItem()->rightBarButtonItem()->customView());
    waitForIdle();
    const auto search = topScreen<SearchLearningRecordsController>(navigation_);
    ASSERT_TRUE(search);
    const auto requests = sent(before);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].formValue("viewType"), "week");
    EXPECT_EQ(requests[0].formValue("orderBy"), "2");
    EXPECT_EQ(requests[0].formValue("viewDate"), "2026-03-02");
    EXPECT_FALSE(requests[0].formValue("search"));
}

}  // namespace
}  // namespace parlivo::testing
