/*
 * Exercises alice's black list screen: its layout, releasing a user by swipe, blocking one through
 * the friend picker, and opening a card from an avatar. Tests first seed the list in
 * ImLocalService with block, then call openList, so the rows are there when the screen appears.
 * After each action they compare the table's row count with the list the service keeps. The two
 * must agree: a row goes or comes only once the service has accepted the change.
 */
#include "messaging/contacts/friends/KOVABlackListViewController.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "messaging/contacts/card/KOVAPersonalCardViewController.h"
#include "messaging/conversations/KOVAListHeader.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/widgets/ActivityHud.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::ShowsText;

constexpr const char* kBlackListHeaderText = "你不会接收到列表中联系人的任何消息";

// alice's black list; bob and carol are her friends.
class KOVABlackListViewControllerTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        declare({{"alice", {{"bob", ""}, {"carol", ""}}}});
        provider->userNames = {{"bob", "鲍勃"}, {"carol", "卡罗尔"}};
    }

    // Writes straight into the service's data. It leaves no entry in the device's call log, so
    // blackListCalls shows only what the screen itself requested.
    void block(const std::string& userId) {
        ImLocalService::shared()->setListed(ImUserList::Black, "alice", userId, true);
    }

    void openList() {
        stack = showInNavigation(std::make_shared<ui::ViewController>());
        screen = std::make_shared<KOVABlackListViewController>();
        stack->pushViewController_animated(screen, false);
        testing::waitForIdle();
    }

    int rows() const { return screen->tableView()->numberOfRowsInSection(0); }
    // The service's side of the list, read without the screen, so a row that vanished from the
    // table alone would be noticed.
    std::vector<std::string> blocked() const {
        return ImLocalService::shared()->listed(ImUserList::Black, "alice");
    }

    // The match on "BlackList" takes in both addToBlackList and removeFromBlackList.
    std::vector<std::string> blackListCalls() const {
        std::vector<std::string> calls;
        for (const auto& call : device->userService()->callLog().calls()) {
            if (call.find("BlackList") != std::string::npos) {
                calls.push_back(call);
            }
        }
        return calls;
    }

    // Returns without waiting for the reply, which lets a test start a second release while the
    // first is still open.
    void swipeDelete(int row) {
        driver.swipe(screen->tableView()->cellForRowAtIndexPath({0, row}), ui::SwipeGestureRecognizer::Left);
        driver.tap("Delete");
    }

    std::shared_ptr<ui::NavigationController> stack;
    std::shared_ptr<KOVABlackListViewController> screen;
};

TEST_F(KOVABlackListViewControllerTest, AnEmptyListShowsOnlyTheHeaderAboveTheTable) {
    openList();

    EXPECT_THAT(driver.snapshot(), ShowsText("黑名单"));
    EXPECT_THAT(driver.snapshot(), ShowsText(kBlackListHeaderText));
    EXPECT_EQ(rows(), 0);
    // The table begins where the header's height ends and takes the rest of the view. With a
    // header 40 high in a view of 600, the table's frame starts at 40 and is 560 high.
    const double headerHeight = screen->header()->frame().size.height;
    EXPECT_GT(headerHeight, 0);
    EXPECT_EQ(screen->tableView()->frame().origin.y, headerHeight);
    // The header is moved down by the table's top inset. With a height of 40 and an inset of 64
    // its lower edge lies at 104, which is also where the table's content starts.
    EXPECT_EQ(screen->header()->frame().maxY(), headerHeight + screen->tableView()->contentInset().top)
        << "on the table's top inset, under the bar";
    EXPECT_EQ(screen->tableView()->frame().size.height, screen->view()->bounds().height() - headerHeight);
}

TEST_F(KOVABlackListViewControllerTest, ReleasingTheLastUserLeavesTheHeaderAndAnEmptyTable) {
    block("bob");
    openList();
    // Makes sure the row was there to begin with, or the empty table at the end would prove
    // nothing.
    ASSERT_EQ(rows(), 1);
    EXPECT_THAT(driver.snapshot(), ShowsText("鲍勃"));

    swipeDelete(0);
    testing::waitForIdle();

    EXPECT_THAT(blocked(), IsEmpty());
    EXPECT_EQ(rows(), 0);
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("鲍勃")));
    EXPECT_THAT(driver.snapshot(), ShowsText(kBlackListHeaderText));
    EXPECT_FALSE(ActivityHud::isVisible()) << "no HUD for the list's requests";
}

TEST_F(KOVABlackListViewControllerTest, AFailedReleaseToastsAndKeepsTheRow) {
    block("bob");
    openList();
    // Only the next removal fails. The row must outlast it, because the service still has bob on
    // the list.
    ImLocalService::shared()->failNextCall("removeFromBlackList", 500);

    swipeDelete(0);
    testing::waitForIdle();

    EXPECT_THAT(driver.snapshot(), ShowsText("删除失败"));
    EXPECT_EQ(rows(), 1);
    EXPECT_THAT(blocked(), ElementsAre("bob"));
}

// Each reply removes the user it released, wherever the other release has moved its row.
TEST_F(KOVABlackListViewControllerTest, TwoReleasesAnsweredTogetherRemoveBothRows) {
    block("bob");
    block("carol");
    openList();
    ASSERT_EQ(rows(), 2);
    device->userService()->holdCompletions();

    // While the replies are held both rows stay, so row 1 is still carol for the second swipe.
    // Once bob's reply removes row 0, carol moves up to 0, and a release that had remembered row 1
    // would miss her.
    swipeDelete(0);
    swipeDelete(1);
    device->userService()->releaseCompletions();
    testing::waitForIdle();

    EXPECT_THAT(blocked(), IsEmpty());
    EXPECT_EQ(rows(), 0);
}

TEST_F(KOVABlackListViewControllerTest, ThePickerOffersOnlyUnblockedFriendsAndBlocksThePick) {
    block("bob");
    openList();

    driver.tapId("onOpera:");
    ASSERT_THAT(driver.snapshot(), ShowsText("选择联系人"));
    EXPECT_EQ(driver.findAll("鲍勃").size(), 1u) << "only the list's own row, none in the picker";
    // One tap on a name is the whole choice: the picker needs no further confirmation before the
    // block is sent.
    driver.tap("卡罗尔");
    testing::waitForIdle();

    EXPECT_THAT(driver.snapshot(), ShowsText("操作成功！"));
    // The order in which the service returns the two is not part of the expectation.
    EXPECT_THAT(blocked(), ::testing::UnorderedElementsAre("bob", "carol"));
    EXPECT_EQ(rows(), 2);
    EXPECT_FALSE(ActivityHud::isVisible());
}

TEST_F(KOVABlackListViewControllerTest, AFailedBlockToastsAndLeavesTheList) {
    openList();
    // Set before the pick, so the request that the pick sends is the one refused and no row may be
    // added for it.
    ImLocalService::shared()->failNextCall("addToBlackList", 500);

    driver.tapId("onOpera:");
    driver.tap("卡罗尔");
    testing::waitForIdle();

    EXPECT_THAT(driver.snapshot(), ShowsText("操作失败！"));
    EXPECT_EQ(rows(), 0);
    EXPECT_THAT(blocked(), IsEmpty());
}

// What the table and the picker could hand over but the user cannot make: an empty pick, a
// delete for a row past the list's end. Neither sends anything.
TEST_F(KOVABlackListViewControllerTest, AnEmptyPickOrARowPastTheEndSendsNothing) {
    block("bob");
    openList();

    driver.tapId("onOpera:");
    driver.tap("取消");
    // Calls the picker's callback by hand with no ids, after the cancel that a user could make.
    screen->didFinishSelect({});
    // With one row in the list, index 1 is the first position past its end, so the delete has no
    // user to release.
    screen->tableView_commitEditingStyle_forRowAtIndexPath(*screen->tableView(),
                                                           ui::TableViewCellEditingStyle::Delete, {0, 1});
    testing::waitForIdle();

    EXPECT_THAT(blackListCalls(), IsEmpty());
    EXPECT_EQ(rows(), 1);
    EXPECT_THAT(blocked(), ElementsAre("bob"));
}

TEST_F(KOVABlackListViewControllerTest, ANameKeepsItsFittedWidthUpToItsShareOfTheRow) {
    // Put in before the list opens, so the cell is laid out with the long name from the start.
    provider->userNames["carol"] = "卡罗尔·伊丽莎白·范德比尔特-蒙哥马利·威廉姆斯";
    block("bob");
    block("carol");
    openList();
    // Counts the names wider than their share. Exactly one must be, so that both outcomes of the
    // minimum below are really covered.
    int capped = 0;
    for (int index : {0, 1}) {
        const auto cell = std::dynamic_pointer_cast<KOVAUserListCell>(
            screen->tableView()->cellForRowAtIndexPath({0, index}));
        ASSERT_NE(cell, nullptr);
        const auto name = cell->textLabel();
        SCOPED_TRACE(name->text());
        const auto fitted = name->sizeThatFits({0, 0});
        // The share is 210 parts in 320 of the cell's width: 210 in a cell 320 wide, about 246 in
        // one 375 wide. A name that fits in less keeps its own width.
        const double share = cell->bounds().size.width * 210 / 320;
        EXPECT_EQ(name->frame().size.width, std::min(fitted.width, share));
        EXPECT_EQ(name->frame().midY(), cell->bounds().size.height / 2);
        capped += fitted.width > share ? 1 : 0;
    }
    EXPECT_EQ(capped, 1) << "one name fits its share, the other is cut to it";
}

TEST_F(KOVABlackListViewControllerTest, AnAvatarOpensTheUsersCard) {
    block("bob");
    openList();
    const auto cell =
        std::dynamic_pointer_cast<KOVAUserListCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);

    // The tap goes to the picture inside the cell, and the card must carry the id of that row's
    // user.
    driver.tap(cell->avatarImageView());
    testing::waitForIdle();

    const auto card = topScreen<KOVAPersonalCardViewController>(stack);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->userId(), "bob");
}

}  // namespace
}  // namespace parlivo
