/*
 * Exercises the screen on which a teacher marks members of a class and removes them. openEditing
 * serves a class of the given size, opens the members screen and pushes the editor above it; the
 * tests then tap rows and buttons, pull the list, and compare the marked rows, the loaded members
 * and the requests sent. Members arrive ten to a page, so the class size decides how many pulls
 * are needed. Tests that change the page answers do so after openEditing, which needs a normal
 * first page.
 */
#include "classes/ClassOfEditMemberController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/screens/MemberScreenTest.h"

namespace parlivo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

class ClassOfEditMemberControllerTest : public MemberScreenTest {
  protected:
    // The edit screen, pushed as the members screen's menu pushes it.
    void openEditing(int members) {
        serveMembers(members);
        openMembers();
        editing_ = std::make_shared<ClassOfEditMemberController>();
        editing_->setTitle("一班");
        navigation_->pushViewController_animated(editing_, false);
        waitForIdle();
    }
    const std::shared_ptr<ui::TableView>& table() const { return editing_->tableV_member(); }
    bool noMoreData() const {
        // The list's pull-up control is the only one at its end.
        for (const auto& view : table()->subviews()) {
            if (const auto control = std::dynamic_pointer_cast<PullUpLoadMore>(view)) {
                return control->hasNoMoreData();
            }
        }
        // Without a pull-up control among the table's subviews the answer is false.
        return false;
    }

    std::shared_ptr<ClassOfEditMemberController> editing_;
};

TEST_F(ClassOfEditMemberControllerTest, AnEmptyClassHasNothingToMarkOrRemove) {
    openEditing(0);
    EXPECT_THAT(driver.snapshot(), ShowsText("0人"));
    driver.tap("全选");
    EXPECT_THAT(selectedRows(*table()), IsEmpty());
    driver.tap("删除");
    // With nothing marked, a tip takes the place of the confirmation, so no alert is up and no
    // request goes out.
    EXPECT_THAT(driver.snapshot(), ShowsText("请选择您要删除的学员！"));
    EXPECT_EQ(alertMessage(), "");
    waitForIdle();
    EXPECT_TRUE(sentTo(endpoint::kRemoveMembers).empty());
}

TEST_F(ClassOfEditMemberControllerTest, TwentyFiveMembersComeInThreePagesAndAPullDownStartsAgain) {
    openEditing(25);
    // The first page holds 10 of the 25 members, while the count on screen already gives the whole
    // class. Two pulls add 10 and 5.
    EXPECT_EQ(editing_->arrayOfEditMembers().size(), 10u);
    EXPECT_THAT(driver.snapshot(), ShowsText("25人"));
    pullUp(table());
    waitForIdle();
    pullUp(table());
    waitForIdle();
    EXPECT_EQ(editing_->arrayOfEditMembers().size(), 25u);
    EXPECT_TRUE(noMoreData());

    pullDown(table());
    waitForIdle();
    EXPECT_EQ(sentTo(endpoint::kClassMembers).back().formValue("page"), "1");
    // A pull down replaces the rows with page 1 and makes loading more possible again.
    EXPECT_EQ(editing_->arrayOfEditMembers().size(), 10u);
    EXPECT_FALSE(noMoreData());
}

TEST_F(ClassOfEditMemberControllerTest, AFailedPageWhilePullingUpLeavesThePageWhereItWas) {
    openEditing(25);
    // Set after the first page has loaded, so that the failure hits page 2.
    server.on("POST", apiPath(endpoint::kClassMembers), Reply::withStatus(500));
    pullUp(table());
    waitForIdle();
    // The page number must not run ahead of the rows: it stays at 1 with 10 members, and page 2 is
    // not skipped by a later pull.
    EXPECT_EQ(editing_->page(), 1);
    EXPECT_EQ(editing_->arrayOfEditMembers().size(), 10u);
}

TEST_F(ClassOfEditMemberControllerTest, SelectAllMarksEveryRowThenNone) {
    openEditing(10);
    // Starts from a partial selection: the first "全选" completes 3 marked rows to 10, and the
    // second clears them all. The button keeps its title both times.
    for (const char* name : {"成员1", "成员2", "成员3"}) {
        tapRowShowing(name);
    }
    ASSERT_THAT(selectedRows(*table()), ElementsAre(0, 1, 2));
    driver.tap("全选");
    EXPECT_EQ(selectedRows(*table()).size(), 10u);
    EXPECT_EQ(editing_->btn_allSelect()->currentTitle(), "全选");
    driver.tap("全选");
    EXPECT_THAT(selectedRows(*table()), IsEmpty());
}

TEST_F(ClassOfEditMemberControllerTest, MembersHandedOverReplaceTheLoadedRows) {
    openEditing(10);
    const auto loaded = editing_->arrayOfEditMembers();
    // Hands over the second and third loaded members. They become rows 0 and 1, and selecting all
    // must mark those two alone, with nothing left from the ten rows before.
    editing_->setArrayOfEditMembers({loaded[1], loaded[2]});
    driver.settle();
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"成员2", "成员3"}));
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("成员1")));
    driver.tap("全选");
    EXPECT_THAT(selectedRows(*table()), ElementsAre(0, 1));
}

TEST_F(ClassOfEditMemberControllerTest, TwoMarkedMembersAreRemovedAndTheListReloadsUnmarked) {
    server.on("POST", apiPath(endpoint::kRemoveMembers), Reply::envelope(true, nullptr));
    openEditing(10);
    tapRowShowing("成员2");
    tapRowShowing("成员5");
    driver.tap("删除");
    EXPECT_EQ(alertMessage(), "确定要删除吗？");
    driver.pressAlertButton("取消");
    waitForIdle();
    EXPECT_TRUE(sentTo(endpoint::kRemoveMembers).empty());
    // Rows count from 0 and members from 1, so members 2 and 5 are rows 1 and 4. Cancelling keeps
    // them marked for the second try.
    EXPECT_THAT(selectedRows(*table()), ElementsAre(1, 4));

    // The count taken before the removal separates the reload it causes from the page loaded on
    // opening.
    const auto pagesBefore = sentTo(endpoint::kClassMembers).size();
    driver.tap("删除");
    driver.pressAlertButton("确定");
    waitForIdle();
    const auto sent = sentTo(endpoint::kRemoveMembers);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formValue("classId"), "4");
    // The ids travel as one form field holding an indented JSON array, so the line breaks and
    // spaces are part of the expected text.
    EXPECT_EQ(sent[0].formValue("removeUserIds"), "[\n  2,\n  5\n]");
    EXPECT_THAT(driver.snapshot(), ShowsText("删除成员成功"));
    const auto reloads = sentSince(endpoint::kClassMembers, pagesBefore);
    ASSERT_EQ(reloads.size(), 1u);
    EXPECT_EQ(reloads[0].formValue("page"), "1");
    EXPECT_THAT(selectedRows(*table()), IsEmpty());
}

TEST_F(ClassOfEditMemberControllerTest, ThePageTwoOfAnOlderLoadIsDroppedAfterARefresh) {
    ReplyGate gate;
    openEditing(25);
    server.on("POST", apiPath(endpoint::kClassMembers),
              MemberReplies::holdingPageTwo(MemberReplies::classOfMembers(25), gate));
    editing_->loadMoreClassData();  // page 2 waits at the gate
    // The refresh starts while page 2 of the older load is still held, so the old page is answered
    // after the refresh was asked for.
    editing_->pullRefreshData();
    gate.open();
    waitForIdle();
    // Adding the late page would give 20 rows and page 2; dropping it leaves the 10 rows of page
    // 1.
    EXPECT_EQ(editing_->arrayOfEditMembers().size(), 10u);
    EXPECT_EQ(editing_->page(), 1);
}

TEST_F(ClassOfEditMemberControllerTest, DoneClosesTheScreen) {
    openEditing(10);
    driver.tap("完成");
    waitForIdle();
    EXPECT_EQ(top(), members_);
}

}  // namespace
}  // namespace parlivo::testing
