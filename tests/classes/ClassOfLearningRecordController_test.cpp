/*
 * Checks the chart of one student's learning times, reached by the student through the class tab
 * bar and by a teacher through a pushed screen with a chosen date, view and kinds. A test sets the
 * records answer and opens the screen; each change of view or day then sends a new request, whose
 * reply redraws the columns. Times arrive in milliseconds and are shown in minutes. The user has
 * to be signed in before the shared tab bar gets its class, and a new answer has to be set before
 * the action that asks for it.
 */
#include "classes/ClassOfLearningRecordController.h"

#include <gtest/gtest.h>

#include "classes/ClassTabBarController.h"
#include "fixtures/replies/ClassReplies.h"
#include "fixtures/replies/LearningRecordReplies.h"
#include "foundation/store/DBInit.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "records/calendar/CJUseTime.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

using endpoint::kLearningRecords;
using LearningRecordReplies::recordPage;
using LearningRecordReplies::Student;

constexpr std::int32_t kChartStudentId = 2001;

// A page holding only the student's row, with these milliseconds per kind.
Reply studentsTimes(std::int32_t audio, std::int32_t mov, std::int32_t word) {
    // The two fixed zeros are the kinds between the animation and the key words, so a student's
    // chart shows them as its third and fourth columns.
    return recordPage({Student(kChartStudentId, "张三", "S8", audio, mov, 0, 0, word)}, 1);
}
// A successful answer without a row, which is different from a refusal: it resets the chart to
// zero times.
Reply noRecords() {
    return recordPage({}, 1);
}
constexpr std::int32_t kChartTeacherId = 1001;
constexpr int kRecordClassId = 7;
// The test day, a Monday.
constexpr const char* kToday = "2026-03-02";

class ClassOfLearningRecordControllerTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The store is set up after the base fixture and before a screen is shown.
        DBInit::dbInit();
        server.on("POST", apiPath("leaningRecord/uploadLeaningRecord.do"), Reply::envelope(true, nullptr));
        // A plain root screen: the student's tab bar is presented from it, and the teacher's chart
        // is pushed above it.
        host_ = showInNavigation(std::make_shared<BaseViewController>());
    }

    // Signs the user in and opens the class in the shared class tab bar, which builds its tabs
    // for that user.
    static std::shared_ptr<ClassTabBarController> signInToClass(std::int32_t userId, std::int32_t role) {
        ClassReplies::signIn(userId, role);
        const auto tabBar = ClassTabBarController::sharedClassTabBar();
        tabBar->setModelOfClass(
            ModelClass::fromDictionary(ClassReplies::classObject(kRecordClassId, "一年级(1)班")));
        return tabBar;
    }

    void answerRecords(Reply reply) { server.on("POST", apiPath(kLearningRecords), std::move(reply)); }

    // A student opens the class and goes to its records tab.
    std::shared_ptr<ClassOfLearningRecordController> openAsStudent() {
        const auto tabBar = signInToClass(kChartStudentId, ClassReplies::kStudentRole);
        host_->presentViewController_animated_completion(tabBar, true);
        waitForIdle();
        // The records screen is the root of one of the tabs, so that tab is selected before the
        // screen is fetched.
        tabBar->setSelectedViewController(tabBar->navLearning().get());
        waitForIdle();
        return rootScreen<ClassOfLearningRecordController>(tabBar->navLearning());
    }

    // A teacher taps a student's row of his list: the student's chart with his date, view and
    // kinds.
    std::shared_ptr<ClassOfLearningRecordController> openAsTeacher(const std::string& date,
                                                                   std::uint32_t viewBy) {
        // The teacher's tab bar is not presented; it is given the class so that the shared object
        // holds it when the chart is pushed on the host.
        signInToClass(kChartTeacherId, ClassReplies::kTeacherRole);
        auto screen = std::make_shared<ClassOfLearningRecordController>();
        // Student, kinds, date and view are set before the push, so the request made on showing
        // already carries them. Two kinds make a chart of two columns. For the view, 1 is the week
        // and 2 the month, as the tests below show.
        screen->setSearchUserId(kChartStudentId);
        screen->setArray_kindsType({LearningRecordTypeAudio, LearningRecordTypeWord});
        screen->resetSearchDate_viewBy(date, viewBy);
        host_->pushViewController_animated(screen, true);
        waitForIdle();
        return screen;
    }

    std::vector<ReceivedRequest> recordRequests() const {
        return server.requestsTo(apiPath(kLearningRecords));
    }

    // What the chart's columns read, left to right.
    static std::vector<std::string> columnValues(const ClassOfLearningRecordController& screen) {
        std::vector<std::string> values;
        for (const auto& column : screen.studentRecordView()->recordChartView()->array_model()) {
            values.push_back(column->valueLal()->text());
        }
        return values;
    }

    // Opens the list of views from the strip above the chart, picks one by its title and waits for
    // the reply it asks for.
    void pickView(const ClassOfLearningRecordController& screen, const std::string& title) {
        driver.tap(screen.studentRecordView()->sectionOfViewType()->ctrOfView());
        driver.tap(title);
        waitForIdle();
    }

    // Through the calendar button, a tap on the day in the month grid and "确定".
    void pickDay(const ClassOfLearningRecordController& screen, int year, int month, int day) {
        std::shared_ptr<ui::View> calendarButton;
        // The calendar button has no title to search for, so it is found by its type among the
        // subviews of the time strip.
        for (const auto& view : screen.studentRecordView()->timeView()->subviews()) {
            if (std::dynamic_pointer_cast<ui::Button>(view)) {
                calendarButton = view;
            }
        }
        // ASSERT_TRUE returns from the function it stands in, which is why this helper returns
        // void. A failure here ends the helper and marks the test as failed.
        ASSERT_TRUE(calendarButton);
        driver.tap(calendarButton);
        const auto picker =
            std::dynamic_pointer_cast<CJCalendarViewController>(screen.presentedViewController());
        ASSERT_TRUE(picker);
        // The picker lies over the screen, which stays in sight behind its dimmed background.
        EXPECT_TRUE(driver.existsKind("RecordChartView"));
        const auto grid = picker->selectScrollView()->monthAndDayController()->collectionView();
        // The place of the month's first day within its week, which is the number of cells that
        // come before day 1 in the grid.
        const int firstWeekday = CJUseTime::sharedInstance()->timeMonthWeekDayOfFirstDay(
            std::to_string(year) + "-" + std::to_string(month) + "-1");
        // Sections are months counted from January 1970, and items are cells within the month. May
        // 2016 is section 46 * 12 + 5 - 1 = 556, and the 18th lies 17 cells after the 1st.
        const ui::IndexPath place{(year - 1970) * 12 + month - 1, firstWeekday + day - 1};
        // The wanted month may be far from the one first shown, so the grid scrolls there and
        // settles before its cell is fetched and tapped.
        grid->scrollToItemAtIndexPath_atScrollPosition_animated(
            place, ui::CollectionViewScrollPosition::CenteredVertically, false);
        driver.settle();
        driver.tap(grid->cellForItemAtIndexPath(place));
        driver.tap("确定");
        waitForIdle();
    }

    std::shared_ptr<BaseNavigationController> host_;
};

TEST_F(ClassOfLearningRecordControllerTest, AStudentSeesHisDayAsAChart) {
    // 90,000 ms are 1.5 minutes and read "1.50"; 300 ms are 0.005 minutes and read "0.0050", with
    // more decimals so that a short time does not vanish. No time at all reads "0.0".
    answerRecords(studentsTimes(90'000, 0, 300));
    const auto screen = openAsStudent();

    const auto requests = recordRequests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& sent = requests.front();
    EXPECT_EQ(sent.formValue("userId"), std::to_string(kChartStudentId));
    // A student is both the one who asks and the one asked about, so the two ids are equal.
    EXPECT_EQ(sent.formValue("searchUserId"), std::to_string(kChartStudentId));
    EXPECT_EQ(sent.formValue("classId"), std::to_string(kRecordClassId));
    EXPECT_EQ(sent.formValue("viewType"), "day");
    EXPECT_EQ(sent.formValue("viewDate"), kToday);
    EXPECT_EQ(sent.formValue("orderBy"), "1");
    EXPECT_EQ(sent.formValue("page"), "1");
    EXPECT_EQ(sent.formValue("rows"), "10");
    // The search field is left out of the form and not sent empty.
    EXPECT_FALSE(sent.formValue("search"));

    EXPECT_THAT(driver.snapshot(),
                ShowsTextsInOrder({"类型", "日视图", std::string("日期：") + kToday, "单位：min", "音频",
                                   "动画", "语音评测", "辅助翻译", "重点词汇"}));
    // A student's strip has no name or number.
    EXPECT_FALSE(driver.existsContaining("姓名："));
    EXPECT_EQ(columnValues(*screen), (std::vector<std::string>{"1.50", "0.0", "0.0", "0.0", "0.0050"}));
    EXPECT_TRUE(driver.exists("0.25"));
}

TEST_F(ClassOfLearningRecordControllerTest, ALongReplyIsChartedFromItsFirstRowThatMaps) {
    Value unreadable = LearningRecordReplies::recordObject(Student(kChartStudentId, "张三", "S8", 1));
    // An array where a number belongs makes the first row impossible to map, so the chart has to
    // move on to the second.
    unreadable["audio"] = Value::array({1});
    std::vector<Student> later;
    // Four hundred rows of ten minutes and more follow. Were one of them charted, the first column
    // would start at "10.00" and not read "1.50".
    for (int day = 0; day < 400; ++day) {
        later.emplace_back(kChartStudentId, "张三", "S8", 600'000 + day, 60'000);
    }
    Value rows = Value::array({unreadable, LearningRecordReplies::recordObject(Student(
                                               kChartStudentId, "张三", "S8", 90'000, 0, 0, 0, 300))});
    for (const auto& row : later) {
        rows.push_back(LearningRecordReplies::recordObject(row));
    }
    // The total counts the unreadable row, the good row and the 400 later ones: 1 + 1 + 400 = 402.
    answerRecords(Reply::envelope(true, {{"records", rows}, {"total", 402}}));
    const auto screen = openAsStudent();
    EXPECT_EQ(columnValues(*screen), (std::vector<std::string>{"1.50", "0.0", "0.0", "0.0", "0.0050"}));
    EXPECT_EQ(screen->modelOfLearningRecords()->audio(), 90'000);
}

TEST_F(ClassOfLearningRecordControllerTest, APickedDayAndViewAreLabelledAndAskedFor) {
    answerRecords(noRecords());
    const auto screen = openAsStudent();
    // The test day is a Monday, so its week runs from that day to the Sunday six days later.
    pickView(*screen, "周视图");
    EXPECT_TRUE(driver.exists("2026-03-02－2026-03-08"));
    EXPECT_EQ(recordRequests().back().formValue("viewType"), "week");

    struct Case {
        int month;
        int day;
        std::string label;
    };
    // A Sunday belongs to the week that follows it.
    const Case cases[] = {{5, 18, "2016-05-16－2016-05-22"}, {5, 15, "2016-05-16－2016-05-22"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        pickDay(*screen, 2016, c.month, c.day);
        EXPECT_TRUE(driver.exists(c.label));
        EXPECT_EQ(screen->searchDateStr(), "2016-05-" + std::to_string(c.day));
        // Asked for once when the picker reports, once more as the screen shows again.
        const auto requests = recordRequests();
        ASSERT_GE(requests.size(), 2u);
        // Looks at the last two requests, since both must ask for the new day and neither for the
        // old one.
        for (const auto* sent : {&requests.back(), &requests[requests.size() - 2]}) {
            EXPECT_EQ(sent->formValue("viewType"), "week");
            EXPECT_EQ(sent->formValue("viewDate"), screen->searchDateStr());
        }
    }

    pickDay(*screen, 2016, 10, 5);
    pickView(*screen, "月视图");
    // The month label drops the day, but the request keeps the full picked date, with month and
    // day padded to two digits.
    EXPECT_TRUE(driver.exists("日期：2016-10"));
    EXPECT_EQ(recordRequests().back().formValue("viewType"), "month");
    EXPECT_EQ(recordRequests().back().formValue("viewDate"), "2016-10-05");
}

TEST_F(ClassOfLearningRecordControllerTest, AnEmptyPeriodShowsZeroTimesNotTheLastChart) {
    // 600,000 ms are 10 minutes and 30,000 ms half a minute, shown as "10.00" and "0.50" in the
    // teacher's two columns.
    answerRecords(studentsTimes(600'000, 0, 30'000));
    const auto screen = openAsTeacher("2016-05-18", 1);
    EXPECT_EQ(columnValues(*screen), (std::vector<std::string>{"10.00", "0.50"}));
    EXPECT_TRUE(driver.exists("姓名：张三"));
    EXPECT_TRUE(driver.exists("学号：S8"));

    answerRecords(noRecords());
    pickDay(*screen, 2016, 6, 1);
    // 1 June 2016 is a Wednesday, so its week begins in May: the label has to cross the end of the
    // month.
    EXPECT_TRUE(driver.exists("2016-05-30－2016-06-05"));
    EXPECT_EQ(columnValues(*screen), (std::vector<std::string>{"0.0", "0.0"}));
    EXPECT_FALSE(driver.exists("10.00"));
    EXPECT_TRUE(driver.exists("0.80")) << "the scale of no time";
    // Whose chart it is stays on screen.
    EXPECT_TRUE(driver.exists("姓名：张三"));
    EXPECT_TRUE(driver.exists("学号：S8"));

    // A refusal or a lost request keeps what is shown.
    answerRecords(Reply::envelope(false, "系统繁忙"));
    // Each change of view sends a request that meets the answer set just before it: first a
    // refusal, then a failed transport. The columns stay as they were and the server's message is
    // not shown.
    pickView(*screen, "日视图");
    answerRecords(Reply::withStatus(500));
    pickView(*screen, "月视图");
    EXPECT_EQ(columnValues(*screen), (std::vector<std::string>{"0.0", "0.0"}));
    EXPECT_FALSE(driver.exists("系统繁忙"));
}

TEST_F(ClassOfLearningRecordControllerTest, ALateDayReplyAfterTheWeekIsAskedForIsDropped) {
    ReplyGate gate;
    // The held day would read 65,000,000 / 60,000 = 1083.33 minutes, far above the week's 1.50, so
    // a chart drawn from it could not be mistaken for the week's.
    const auto heldDay = gate.hold(studentsTimes(65'000'000, 0, 0));
    const Reply week = studentsTimes(0, 90'000, 0);
    // Answers by the view asked for: a day request waits at the gate, and others get the week at
    // once.
    server.on("POST", apiPath(kLearningRecords), [heldDay, week](const ReceivedRequest& request) {
        return request.formValue("viewType") == "day" ? heldDay(request) : week;
    });
    const auto tabBar = signInToClass(kChartStudentId, ClassReplies::kStudentRole);
    host_->presentViewController_animated_completion(tabBar, true);
    tabBar->setSelectedViewController(tabBar->navLearning().get());
    // The day's request stays open at the gate, so the screen is settled without waiting for the
    // traffic to end.
    driver.settleMidFlight();
    const auto screen = rootScreen<ClassOfLearningRecordController>(tabBar->navLearning());
    // The day has to be asked for before the view changes; otherwise there would be no older reply
    // to drop.
    ASSERT_TRUE(eventually([&] { return recordRequests().size() == 1; }));

    driver.tap(screen->studentRecordView()->sectionOfViewType()->ctrOfView());
    driver.tap("周视图");
    // Waits for the week's 90,000 ms to show as "1.50" in the second column, so the gate opens
    // only after the newer reply has been drawn.
    ASSERT_TRUE(eventually([&] { return columnValues(*screen)[1] == "1.50"; }));

    gate.open();  // the day's reply comes last
    waitForIdle();
    EXPECT_EQ(columnValues(*screen), (std::vector<std::string>{"0.0", "1.50", "0.0", "0.0", "0.0"}));
    EXPECT_FALSE(driver.exists("1200.00"));
}

TEST_F(ClassOfLearningRecordControllerTest, BackClosesTheClassForAStudentAndReturnsATeacherToHisList) {
    answerRecords(noRecords());
    const auto forStudent = openAsStudent();
    ASSERT_TRUE(forStudent);
    ASSERT_TRUE(host_->presentedViewController());
    // The same back button does different things by role: for a student it dismisses the presented
    // tab bar, for a teacher it pops the chart to the host's root screen.
    driver.tap(forStudent->navigationItem()->leftBarButtonItem()->customView());
    waitForIdle();
    EXPECT_FALSE(host_->presentedViewController());

    const auto forTeacher = openAsTeacher("2016-05-18", 2);
    EXPECT_TRUE(driver.exists("月视图"));
    EXPECT_TRUE(driver.exists("日期：2016-05"));
    // The view and date handed over before the push are what the screen asks for, not the current
    // day.
    EXPECT_EQ(recordRequests().back().formValue("viewType"), "month");
    EXPECT_EQ(recordRequests().back().formValue("viewDate"), "2016-05-18");
    driver.tap(forTeacher->navigationItem()->leftBarButtonItem()->customView());
    waitForIdle();
    EXPECT_EQ(host_->topViewController(), host_->viewControllers().front());
}

TEST_F(ClassOfLearningRecordControllerTest, ADayThatIsNoDateChangesNothing) {
    answerRecords(noRecords());
    const auto screen = openAsStudent();
    const auto asked = recordRequests().size();
    // The picker is not presented here; the screen's callback is called directly, since values
    // like these cannot be tapped in the month grid.
    auto picker = CJCalendarViewController::init();
    for (const auto& day :
         std::vector<std::vector<std::string>>{{"2016", "2", "30"}, {"", "", ""}, {"abc", "1", "1"}}) {
        // 30 February, a day without digits and a year of letters each have to be turned down
        // before the stored date changes.
        screen->CalendarViewController_didSelectActionYear_month_day(*picker, day[0], day[1], day[2]);
    }
    waitForIdle();
    EXPECT_EQ(screen->searchDateStr(), kToday);
    EXPECT_TRUE(driver.exists(std::string("日期：") + kToday));
    // The count is the one from before the calls, so a day that is no date sends no request
    // either.
    EXPECT_EQ(recordRequests().size(), asked);
}

}  // namespace
}  // namespace parlivo::testing
