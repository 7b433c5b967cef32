/*
 * Checks the teacher's record search against a scripted server: what it asks for on opening, what
 * a typed text sends, and what shows when nothing matches. The fixture signs a teacher in, sets
 * the open class and installs a reply that filters two students; open() then puts the screen in a
 * navigation stack, and searchFor() types and taps as a user would. Tests judge the outcome by the
 * requests the server logged and by what the driver finds on the screen. SetUp() has to run before
 * open(), because the screen asks for its list as soon as it shows.
 */
#include "classes/SearchLearningRecordsController.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "classes/ClassOfLearningRecordController.h"
#include "classes/ClassTabBarController.h"
#include "fixtures/replies/ClassReplies.h"
#include "fixtures/replies/LearningRecordReplies.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "records/ModelClass.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

using Student = LearningRecordReplies::Student;

// The record search of class 4, opened from the teacher's list with its filters. The server
// lists the students whose name or number contains "search", all of them without it.
class RecordSearchTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ClassReplies::signIn(1001, ClassReplies::kTeacherRole, "王老师");
        ClassTabBarController::sharedClassTabBar()->setModelOfClass(
            ModelClass::fromDictionary(ClassReplies::classObject(4, "三年级(2)班")));
        const std::vector<Student> students = {{2001, "李雷", "S001", 60000}, {2002, "韩梅梅", "S002", 1000}};
        server.on("POST", apiPath(endpoint::kLearningRecords), [students](const ReceivedRequest& request) {
            const auto search = request.formValue("search").value_or("");
            std::vector<Student> found;
            for (const auto& student : students) {
                // An absent search becomes empty text, which find() reports at position 0, so both
                // students are kept. With "S001" the name of 李雷 does not match but his number
                // does, and 韩梅梅 is left out.
                if (student.studentName.find(search) != std::string::npos ||
                    student.studentNo.find(search) != std::string::npos) {
                    found.push_back(student);
                }
            }
            return LearningRecordReplies::recordPage(found, LearningRecordReplies::pageOf(request));
        });
    }

    // View, order and kinds are set before the screen is shown, because its first request already
    // carries the view and the order. The order handed over is not the number sent: the first test
    // passes 1 and expects orderBy "2".
    void open(std::uint32_t viewType = 0, std::uint32_t orderType = 2) {
        search_ = std::make_shared<SearchLearningRecordsController>();
        search_->setTypeOfViewBy(viewType);
        search_->setTypeOfOrderBy(orderType);
        search_->setArray_kindsOfSearchTotal({LearningRecordTypeAudio, LearningRecordTypeWord});
        navigation_ = showInNavigation(search_);
        waitForIdle();
    }
    // The search's requests; a student's chart asks the same path for one student
    // ("searchUserId") and is not counted.
    std::vector<ReceivedRequest> sent() const {
        std::vector<ReceivedRequest> list;
        for (const auto& request : server.requestsTo(apiPath(endpoint::kLearningRecords))) {
            if (!request.formValue("searchUserId")) {
                list.push_back(request);
            }
        }
        return list;
    }
    // Goes through the field and the button, so trimming is covered too. The wait lets the reply
    // land before the caller looks at sent() or the rows.
    void searchFor(const std::string& text) {
        driver.typeInto(search_->txtF_search(), text);
        driver.tap("搜索");
        waitForIdle();
    }

    std::shared_ptr<SearchLearningRecordsController> search_;
    std::shared_ptr<BaseNavigationController> navigation_;
};

TEST_F(RecordSearchTest, OpeningListsEveryoneInTheViewAndOrderHandedOver) {
    open(1, 1);
    const auto requests = sent();
    // Stops the test here if nothing was sent, since requests[0] is read next.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].formValue("viewType"), "week");
    EXPECT_EQ(requests[0].formValue("orderBy"), "2");
    EXPECT_EQ(requests[0].formValue("viewDate"), "2026-03-02");
    EXPECT_FALSE(requests[0].formValue("search"));
    EXPECT_EQ(search_->txtF_search()->superview(), navigation_->navigationBar());
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"李雷", "韩梅梅"}));
    EXPECT_FALSE(driver.exists("类型")) << "no section bar";
    EXPECT_FALSE(driver.exists("日期：2026-03-02")) << "no date bar";
}

TEST_F(RecordSearchTest, TheTrimmedTextIsSentFromPageOneAndBlanksAreRefused) {
    open();
    searchFor("  韩梅梅 \n");
    EXPECT_EQ(sent().back().formValue("search"), "韩梅梅");
    EXPECT_EQ(sent().back().formValue("page"), "1");
    EXPECT_FALSE(driver.exists("李雷"));

    // Counted after the first search, so a request for the blank text would show up as one more.
    const auto before = sent().size();
    driver.clearText();
    driver.type("   ");
    driver.pressReturn();
    waitForIdle();
    EXPECT_THAT(driver.snapshot(), ShowsText("搜索条件不能为空！"));
    EXPECT_EQ(sent().size(), before);

    driver.clearText();
    searchFor("null");
    EXPECT_FALSE(sent().back().formValue("search")) << "\"null\" asks for everyone";
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"李雷", "韩梅梅"}));
}

TEST_F(RecordSearchTest, ATouchOnTheScreenHidesTheKeyboardOfTheFieldOnTheBar) {
    open();
    driver.typeInto(search_->txtF_search(), "李");
    driver.tapAt(search_->view(), {160, 400});  // below the rows
    EXPECT_FALSE(search_->txtF_search()->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::isVisible());
    EXPECT_EQ(sent().size(), 1u);  // the opening list only
}

TEST_F(RecordSearchTest, NoMatchShowsTheEmptyPictureAtTheTop) {
    open();
    searchFor("王五");
    EXPECT_THAT(driver.snapshot(), ShowsText("没有查询到数据"));
    // Neither a section bar nor a date bar sits above the list on this screen, so the picture
    // starts at 0.
    EXPECT_DOUBLE_EQ(search_->view_studyRecords()->noDataBackgroundView()->frame().origin.y, 0);
}

TEST_F(RecordSearchTest, ComingBackFromAStudentRepeatsTheLastSearch) {
    open();
    searchFor("S001");
    driver.tap("李雷");
    waitForIdle();
    const auto student = topScreen<ClassOfLearningRecordController>(navigation_);
    ASSERT_TRUE(student);
    EXPECT_EQ(student->searchUserId(), 2001);
    EXPECT_THAT(student->array_kindsType(),
                ::testing::ElementsAre(LearningRecordTypeAudio, LearningRecordTypeWord));
    // The bar belongs to the navigation controller and stays for the pushed screen, so a field
    // left on it would still show there.
    EXPECT_FALSE(search_->txtF_search()->superview()) << "the field leaves with its screen";

    // The student's chart has already asked by now, but sent() leaves that out; exactly one more
    // request therefore comes from the return itself.
    const auto before = sent().size();
    navigation_->popViewControllerAnimated(true);
    waitForIdle();
    ASSERT_EQ(sent().size(), before + 1);
    EXPECT_EQ(sent().back().formValue("search"), "S001");
    EXPECT_EQ(sent().back().formValue("page"), "1");
    EXPECT_EQ(search_->txtF_search()->superview(), navigation_->navigationBar());
}

}  // namespace
}  // namespace parlivo::testing
