/*
 * Covers the screen on which a student types a class number, looks the class up and is led to a
 * confirmation of joining. SetUp signs the student in and serves a class for the look-up; open()
 * shows the screen as the root of a navigation, and lookUp() fills in the number and taps "下一步".
 * The tests then compare the navigation stack, the tips and the number of look-ups sent. They also
 * cover the keyboard and the pop-up that shares the app.
 */
#include "classes/ClassOfJoinInController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "classes/JoinDetailClassController.h"
#include "fixtures/replies/ClassReplies.h"
#include "platform/ui/Keyboard.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

class ClassOfJoinInControllerTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ClassReplies::signIn(1001, ClassReplies::kStudentRole, "李雷");
        server.on("POST", apiPath(endpoint::kClassDetails),
                  Reply::envelope(true, ClassReplies::classObject(42, "四年级(1)班")));
    }
    std::shared_ptr<ClassOfJoinInController> open() {
        screen_ = std::make_shared<ClassOfJoinInController>();
        navigation_ = showInNavigation(screen_);
        waitForIdle();
        return screen_;
    }
    void lookUp(const std::string& number) {
        // Sets the text directly and not through the keyboard; the tests about typing use the
        // driver's typeInto.
        screen_->txtF_classCode()->setText(number);
        driver.tap("下一步");
        waitForIdle();
    }
    std::size_t lookUps() const { return requestsTo(endpoint::kClassDetails); }
    std::shared_ptr<JoinDetailClassController> confirmation() const {
        return topScreen<JoinDetailClassController>(navigation_);
    }

    std::shared_ptr<ClassOfJoinInController> screen_;
    std::shared_ptr<BaseNavigationController> navigation_;
};

TEST_F(ClassOfJoinInControllerTest, ANumberIsSentTrimmedAndItsClassConfirmed) {
    open();
    driver.typeInto("请填写班级编号", " A12 ");
    driver.tap("下一步");
    waitForIdle();

    const auto sent = server.lastRequest(apiPath(endpoint::kClassDetails));
    ASSERT_TRUE(sent);
    // Only the request carries the trimmed number. The field keeps " A12 " with its spaces, as the
    // check after going back shows.
    EXPECT_EQ(sent->formValue("classNo"), "A12");
    // The class is asked for by its number alone; its id becomes known from the reply.
    EXPECT_FALSE(sent->formValue("classId"));
    ASSERT_TRUE(confirmation());
    ASSERT_TRUE(confirmation()->joinedClass());
    EXPECT_EQ(confirmation()->joinedClass()->classId(), 42);

    driver.tapId("back");  // the number stays for another try
    waitForIdle();
    EXPECT_EQ(screen_->txtF_classCode()->text(), " A12 ");
}

TEST_F(ClassOfJoinInControllerTest, ABlankNumberIsRefusedBeforeAnyRequest) {
    open();
    for (const std::string blank : {"", "   ", " \n\t "}) {
        // The brackets make the blanks visible in a failure message.
        SCOPED_TRACE("[" + blank + "]");
        lookUp(blank);
        EXPECT_THAT(driver.snapshot(), ShowsText("班级编号不能为空"));
        driver.advanceClock(2.1);
    }
    // Counted once after the loop, so it covers all three blank inputs.
    EXPECT_EQ(lookUps(), 0u);
}

TEST_F(ClassOfJoinInControllerTest, AFailedLookUpStaysWithItsTip) {
    // A refusal gives the same tip with or without a message from the server, whose own words are
    // not shown. A transport failure has a tip of its own, so the user can tell a wrong number
    // from a failed request.
    const std::pair<Reply, std::string> cases[] = {
        {Reply::envelope(false, "班级不存在"), "没有查询到该编号的班级"},
        {ClassReplies::refusalWithoutMessage(), "没有查询到该编号的班级"},
        {Reply::withStatus(500), "服务器未知错误，查询班级失败"},
    };
    for (const auto& [reply, tip] : cases) {
        SCOPED_TRACE(tip);
        server.on("POST", apiPath(endpoint::kClassDetails), reply);
        open();
        lookUp("X9");
        EXPECT_THAT(driver.snapshot(), ShowsText(tip));
        EXPECT_THAT(driver.snapshot(), ::testing::Not(ShowsText("班级不存在")));
        EXPECT_EQ(navigation_->topViewController(), screen_);
        EXPECT_EQ(screen_->txtF_classCode()->text(), "X9");
        // Lets the tip go before the next case, whose tip may have the same text.
        driver.advanceClock(2.1);
    }
}

TEST_F(ClassOfJoinInControllerTest, AClassLackingAFieldLeadsToAConfirmationThatRefusesToJoin) {
    auto incomplete = ClassReplies::classObject(42, "四年级(1)班");
    incomplete.erase("classNo");
    server.on("POST", apiPath(endpoint::kClassDetails), Reply::envelope(true, incomplete));
    // Joining would succeed if it were asked for, so the absence of a request shows that the
    // confirmation itself refuses.
    server.on("POST", apiPath(endpoint::kJoinClass), Reply::envelope(true, nullptr));
    open();
    lookUp("C42");
    ASSERT_TRUE(confirmation());
    // The reply without classNo gives no class, yet the confirmation is still pushed and holds
    // null.
    EXPECT_FALSE(confirmation()->joinedClass());
    driver.tap("加入");
    waitForIdle();
    EXPECT_THAT(driver.snapshot(), ShowsText("未获取到班级信息，请返回重试"));
    EXPECT_TRUE(server.requestsTo(apiPath(endpoint::kJoinClass)).empty());
}

TEST_F(ClassOfJoinInControllerTest, TappingNextTwiceWhileTheLookUpRunsPushesOneConfirmation) {
    ReplyGate gate;
    server.on("POST", apiPath(endpoint::kClassDetails),
              gate.hold(Reply::envelope(true, ClassReplies::classObject(42, "四年级(1)班"))));
    open();
    screen_->txtF_classCode()->setText("C42");
    driver.tap("下一步");
    // The second tap comes while the first look-up waits at the gate, and it must neither send nor
    // push anything.
    driver.tap("下一步");
    gate.open();
    waitForIdle();
    EXPECT_EQ(lookUps(), 1u);
    // The two screens are the look-up and a single confirmation.
    EXPECT_EQ(navigation_->viewControllers().size(), 2u);

    driver.tapId("back");  // once answered, a new look-up goes
    waitForIdle();
    driver.tap("下一步");
    waitForIdle();
    EXPECT_EQ(lookUps(), 2u);
}

TEST_F(ClassOfJoinInControllerTest, TheReturnKeyKeepsTheKeyboardAndATapOutsideTheFieldHidesIt) {
    open();
    driver.typeInto("请填写班级编号", "C42");
    driver.pressReturn();
    waitForIdle();
    // Return neither sends the look-up nor gives up the focus; only the button starts a look-up.
    EXPECT_EQ(lookUps(), 0u);
    EXPECT_TRUE(screen_->txtF_classCode()->isFirstResponder());

    driver.tap(screen_->txtF_classCode());  // the field keeps its own touches
    EXPECT_TRUE(ui::Keyboard::isVisible());
    driver.tapAt(screen_->view(), {160, 300});  // the background below the share button
    EXPECT_FALSE(screen_->txtF_classCode()->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::isVisible());
    // Hiding the keyboard ends the typing but keeps what was typed.
    EXPECT_EQ(screen_->txtF_classCode()->text(), "C42");
    EXPECT_EQ(lookUps(), 0u);
}

TEST_F(ClassOfJoinInControllerTest, TheSharePopUpIsBuiltOnce) {
    open();
    driver.tap("将APP分享给班级教师");
    const auto first = screen_->sharePopView();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->shareContent(),
              std::optional<std::string>(
                  "无需磁带光盘，学生即可说纯正英语，全方位提高英语成绩。Pelmora正版出版品！"));
    first->dismissPopView();
    driver.settle();
    driver.tap("将APP分享给班级教师");
    // Dismissing takes the pop-up off the screen but the controller keeps it, so the second tap
    // shows the same object again.
    EXPECT_EQ(screen_->sharePopView(), first);
}

}  // namespace
}  // namespace parlivo::testing
