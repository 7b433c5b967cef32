/*
 * Exercises the screen that searches a school's users and adds the ticked ones to a class, from
 * the search fields sent to the reload of the members screen afterwards. SetUp goes in through the
 * members screen's menu, so each test starts on an opened screen with no search made, and a
 * successful add has members_ to return to. The tests read the screen's state through adding_ and
 * the traffic through sentTo, whose last entry is the newest request.
 */
#include "classes/ClassOfAddMemberController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/screens/MemberScreenTest.h"

namespace parlivo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Not;

class ClassOfAddMemberControllerTest : public MemberScreenTest {
  protected:
    // Replies are registered before openMembers, which already asks for members. If the menu leads
    // elsewhere, the fatal assertion in SetUp keeps the test body from running with a null
    // adding_.
    void SetUp() override {
        MemberScreenTest::SetUp();
        serveMembers(10);
        serveUsers(25);
        openMembers();
        chooseFromAddMenu("添加成员");
        adding_ = topScreen<ClassOfAddMemberController>(navigation_);
        ASSERT_NE(adding_, nullptr);
    }
    void serveUsers(int total) {
        server.on("POST", apiPath(endpoint::kSchoolUsers), MemberReplies::usersFound(total));
    }
    const std::shared_ptr<ui::TableView>& table() const { return adding_->view_addMember()->tableV_User(); }

    std::shared_ptr<ClassOfAddMemberController> adding_;
};

TEST_F(ClassOfAddMemberControllerTest, DigitsSearchByStudentNumberAndAnythingElseByName) {
    EXPECT_TRUE(sentTo(endpoint::kSchoolUsers).empty());  // nothing before a search
    // Each case fills one of the two fields; nullopt means the field must be absent from the
    // request, which is not the same as being sent empty.
    struct Case {
        std::string typed;
        std::optional<std::string> name, studentNo;
    };
    // Spaces around the text are trimmed before the choice is made, so " 42 " goes out as the
    // number 42. A single letter, as in "12a", turns the whole text into a name.
    const Case cases[] = {
        {"123", std::nullopt, "123"}, {" 42 ", std::nullopt, "42"},   {"张三", "张三", std::nullopt},
        {"12a", "12a", std::nullopt}, {"１２", "１２", std::nullopt},  // full-width digits are no student
                                                                       // number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        searchUsers(c.typed);
        const auto request = sentTo(endpoint::kSchoolUsers).back();
        EXPECT_EQ(request.formValue("name"), c.name);
        EXPECT_EQ(request.formValue("studentNo"), c.studentNo);
        EXPECT_EQ(request.formValue("notInClassId"), "4");
        EXPECT_EQ(request.formValue("orderBy"), "1");
        EXPECT_EQ(request.formValue("page"), "1");
        EXPECT_EQ(request.formValue("rows"), "10");
        EXPECT_FALSE(request.formValue("schoolId"));
        EXPECT_FALSE(request.formValue("loginName"));
    }
}

TEST_F(ClassOfAddMemberControllerTest, TwentyFiveUsersComeInThreePages) {
    searchUsers("张");
    EXPECT_EQ(adding_->array_searchUser().size(), 10u);
    pullUp(table());
    waitForIdle();
    EXPECT_EQ(adding_->array_searchUser().size(), 20u);
    // Later pages must repeat the search term, or page 2 would come from a different result set.
    EXPECT_EQ(sentTo(endpoint::kSchoolUsers).back().formValue("name"), "张");
    pullUp(table());
    waitForIdle();
    EXPECT_EQ(adding_->array_searchUser().size(), 25u);
    EXPECT_TRUE(adding_->view_addMember()->loadMoreControl()->hasNoMoreData());
    EXPECT_EQ(adding_->total(), 25);
}

// The pull is refused before any request: its control must stop and the page must stay.
TEST_F(ClassOfAddMemberControllerTest, APullBeforeAnySearchIsRefusedAndLeavesNothingSpinning) {
    // Both controls are started directly and checked without waiting, because the refusal happens
    // before any request is sent.
    const auto view = adding_->view_addMember();
    view->refreshControl()->beginRefreshing();
    EXPECT_THAT(driver.snapshot(), ShowsText("搜索条件不能为空"));
    EXPECT_FALSE(view->refreshControl()->isRefreshing());
    // Moves the clock on so the first tip is gone; the same text seen below then belongs to the
    // second pull.
    driver.advanceClock(2.1);

    view->loadMoreControl()->beginRefreshing();
    EXPECT_THAT(driver.snapshot(), ShowsText("搜索条件不能为空"));
    EXPECT_FALSE(view->loadMoreControl()->isRefreshing());
    EXPECT_EQ(adding_->page(), 1);
    waitForIdle();
    EXPECT_TRUE(sentTo(endpoint::kSchoolUsers).empty());
}

TEST_F(ClassOfAddMemberControllerTest, ThreeTickedUsersAreAddedInOneRequest) {
    // With nothing ticked, the button shows a tip and must not reach the confirmation.
    driver.tap("确定");
    EXPECT_THAT(driver.snapshot(), ShowsText("请选择您要加入的学员！"));
    EXPECT_EQ(alertMessage(), "");
    driver.advanceClock(2.1);

    server.on("POST", apiPath(endpoint::kAddMembers), Reply::envelope(true, nullptr));
    searchUsers("张");
    for (const char* name : {"张-1", "张-3", "张-5"}) {
        tapRowShowing(name);
    }
    driver.tap("确定");
    EXPECT_EQ(alertMessage(), "确定要添加吗？");
    EXPECT_THAT(alertButtons(), ElementsAre("取消", "确定"));
    const auto membersBefore = sentTo(endpoint::kClassMembers).size();
    driver.pressAlertButton("确定");
    waitForIdle();
    const auto sent = sentTo(endpoint::kAddMembers);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formValue("classId"), "4");
    // The ids travel as the text of an indented JSON array, compared with its line breaks. The
    // served users have ids of 100 plus the number in their name, so "张-3" is 103.
    EXPECT_EQ(sent[0].formValue("addUserIds"), "[\n  101,\n  103,\n  105\n]");
    EXPECT_THAT(driver.snapshot(), ShowsText("添加成员成功"));
    EXPECT_EQ(top(), members_);
    EXPECT_EQ(sentSince(endpoint::kClassMembers, membersBefore).size(), 1u);  // reloaded
}

TEST_F(ClassOfAddMemberControllerTest, ARefusalWithAMessageKeepsTheScreenAndItsTicks) {
    server.on("POST", apiPath(endpoint::kAddMembers), Reply::envelope(false, "班级人数已满"));
    searchUsers("张");
    tapRowShowing("张-2");
    tapRowShowing("张-4");
    driver.tap("确定");
    // Cancelling first shows that the ticks survive it: the second confirmation below is made
    // without ticking again.
    driver.pressAlertButton("取消");
    waitForIdle();
    EXPECT_TRUE(sentTo(endpoint::kAddMembers).empty());

    driver.tap("确定");
    driver.pressAlertButton("确定");
    waitForIdle();
    EXPECT_THAT(driver.snapshot(), ShowsText("班级人数已满"));
    EXPECT_EQ(top(), adding_);
    // Rows count from zero, so "张-2" and "张-4" are rows 1 and 3.
    EXPECT_THAT(selectedRows(*table()), ElementsAre(1, 3));
}

TEST_F(ClassOfAddMemberControllerTest, AUserWithANullOrMissingUnreadFieldIsStillListed) {
    // One record has a null field and the other lacks a field altogether; neither may cost the
    // user its row or stop the rest of the list from being read.
    Value nullQq = MemberReplies::userObject(201, "空QQ");
    nullQq["qq"] = nullptr;
    Value noWeixin = MemberReplies::userObject(202, "无微信");
    noWeixin.erase("weixin");
    server.on("POST", apiPath(endpoint::kSchoolUsers),
              Reply::envelope(true, {{"records", {nullQq, noWeixin}}, {"total", 2}}));
    searchUsers("空");
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"空QQ", "201", "无微信", "202"}));
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("未搜索到成员")));
}

TEST_F(ClassOfAddMemberControllerTest, ThePageTwoOfAnOlderSearchIsDroppedAfterANewOne) {
    ReplyGate gate;
    server.on("POST", apiPath(endpoint::kSchoolUsers),
              MemberReplies::holdingPageTwo(MemberReplies::usersFound(25), gate));
    searchUsers("张");
    // Called directly and without waiting, so the new search starts while this request is still
    // open.
    adding_->loadMoreData();   // page 2 of "张" waits at the gate
    searchUsers("李", false);  // not waiting: the held page counts as busy
    gate.open();
    waitForIdle();
    // If the late page were appended, there would be 20 rows, the last of them from the older
    // search.
    ASSERT_EQ(adding_->array_searchUser().size(), 10u);
    EXPECT_EQ(adding_->array_searchUser().front()->name(), "李-1");
    EXPECT_EQ(adding_->array_searchUser().back()->name(), "李-10");
}

}  // namespace
}  // namespace parlivo::testing
