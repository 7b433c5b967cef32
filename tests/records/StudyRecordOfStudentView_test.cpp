/*
 * Exercises the learning-record view of one student through taps on a hosted screen, with a
 * student and with a teacher signed in. showView signs in, places the view in a shown controller
 * and gives it two kinds, while StudentViewOwner, held by the fixture as the delegate, collects
 * what the view reports. The tests then open the view-type list, pick a row or leave it, and
 * compare the section's title and mark with those reports.
 */
#include "records/StudyRecordOfStudentView.h"

#include <gtest/gtest.h>

#include "fixtures/replies/ClassReplies.h"
#include "records/ModelLearningRecords.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

// The screen's part: what the view reported.
class StudentViewOwner : public ClassStudyRecordSearchDelegate {
  public:
    std::vector<std::uint32_t> viewsPicked;
    int calendarTaps = 0;

    void searchOfViewSelect(std::uint32_t index) override { viewsPicked.push_back(index); }
    void searchOfCalendarSelectAction(double) override { ++calendarTaps; }
};

class StudyRecordOfStudentViewTest : public ScreenTest {
  protected:
    // The role is signed in before the view is built, so the view is created with the right
    // account already in place.
    std::shared_ptr<StudyRecordOfStudentView> showView(std::int32_t role) {
        ClassReplies::signIn(2001, role);
        auto host = std::make_shared<ui::ViewController>();
        show(host);
        auto view = StudyRecordOfStudentView::initWithFrame({0, 0, 320, 455});
        view->setDelegate(owner_);
        host->view()->addSubview(view);
        view->setKindsType_array({LearningRecordTypeAudio, LearningRecordTypeVideo});
        driver.settle();
        return view;
    }

    void openList(const StudyRecordOfStudentView& view) { driver.tap(view.sectionOfViewType()->ctrOfView()); }

    std::shared_ptr<StudentViewOwner> owner_ = std::make_shared<StudentViewOwner>();
};

TEST_F(StudyRecordOfStudentViewTest, PickingAViewClosesTheListAndTellsTheScreen) {
    auto view = showView(ClassReplies::kStudentRole);
    openList(*view);
    EXPECT_TRUE(view->isShowInPop());
    EXPECT_TRUE(view->sectionOfViewType()->selected());
    openList(*view);  // the section is deaf while its list is open
    EXPECT_TRUE(driver.exists("月视图"));

    driver.tap("周视图");
    EXPECT_FALSE(driver.exists("月视图"));
    EXPECT_EQ(view->sectionOfViewType()->title(), "周视图");
    EXPECT_FALSE(view->sectionOfViewType()->selected());
    // The report carries the row number in the list: "周视图" is the second row, hence 1.
    EXPECT_EQ(owner_->viewsPicked, (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(view->viewByOfCur(), 0u) << "the screen says what is shown";

    // Leaving through the dimmed area below the rows picks nothing.
    openList(*view);
    const auto pop = view->popOfViewType();
    // The point is 20 above the pop-up's lower edge, converted out of the pop-up's own coordinates
    // because fingerTap takes a bare position and no view.
    driver.fingerTap(pop->convertPoint_toView({160, pop->bounds().height() - 20}, nullptr));
    EXPECT_FALSE(view->isShowInPop());
    EXPECT_FALSE(pop->superview());
    EXPECT_FALSE(view->sectionOfViewType()->selected());
    EXPECT_EQ(view->sectionOfViewType()->title(), "周视图");
    EXPECT_EQ(owner_->viewsPicked.size(), 1u);
}

TEST_F(StudyRecordOfStudentViewTest, TheOwnersViewTypeIsShownAndMarked) {
    auto view = showView(ClassReplies::kStudentRole);
    // Type 2 is the third row, so the title becomes "月视图" and the list marks {0, 2} without having
    // been opened.
    view->resetSearchDate_viewBy("2016-10-05", 2);
    EXPECT_EQ(view->sectionOfViewType()->title(), "月视图");
    EXPECT_EQ(view->popOfViewType()->tableV()->indexPathsForSelectedRows(),
              (std::vector<ui::IndexPath>{{0, 2}}));
    EXPECT_EQ(view->searchDate(), "2016-10-05");

    // The button is found by its place among the subviews, so adding a subview before it breaks
    // this tap.
    driver.tap(view->timeView()->subviews()[1]);  // the calendar button
    EXPECT_EQ(owner_->calendarTaps, 1);
}

TEST_F(StudyRecordOfStudentViewTest, ATeacherSeesWhoseRecordsTheyAre) {
    auto view = showView(ClassReplies::kTeacherRole);
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"姓名：", "学号："}));
    // The audio value is in milliseconds and shown in minutes: 600000 / 60000 gives "10.00". The
    // dictionary has no video value, and that kind reads "0.0".
    view->setModelOfRecords(ModelLearningRecords::fromDictionary(
        {{"studentName", "张三"}, {"studentNo", "S8"}, {"audio", 600'000}}));
    driver.settle();
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"姓名：张三", "学号：S8", "10.00", "0.0"}));
    EXPECT_EQ(view->timeView()->frame().height(), 70);

    // Kinds given again make a new chart in place of the old one.
    view->setKindsType_array({LearningRecordTypeWord});
    driver.settle();
    EXPECT_EQ(driver.findAllByKind<RecordChartView>().size(), 1u);
    EXPECT_TRUE(driver.exists("重点词汇"));
    EXPECT_FALSE(driver.exists("音频"));
}

}  // namespace
}  // namespace parlivo::testing
