// The contacts page as a user meets it: the utility rows over the friends by initial, the
// section index, the screens the rows and the "+" sheet open, deleting a friend, and the page
// following what other clients change.
#include "messaging/contacts/KOVAContactViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/BaseNavigationController.h"
#include "messaging/contacts/card/KOVAPersonalCardViewController.h"
#include "messaging/contacts/friends/KOVABlackListViewController.h"
#include "messaging/contacts/friends/KOVAContactAddFriendViewController.h"
#include "messaging/contacts/list/KOVAContactUtilCell.h"
#include "messaging/notifications/KOVASystemNotificationViewController.h"
#include "messaging/session/KOVASessionViewController.h"
#include "messaging/teams/join/KOVASearchTeamViewController.h"
#include "messaging/teams/lists/KOVATeamListViewController.h"
#include "messaging/views/KOVABadgeView.h"
#include "platform/chatkit/ChatKitContactDataCell.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImSystemNotificationService.h"
#include "platform/im/ImTeamService.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TableViewIndex.h"
#include "platform/widgets/ActivityHud.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;
using ::testing::Not;
using testing::ShowsText;

// A plain function for each screen type, so its address can stand in a table of cases beside
// lambdas. A null screen gives false.
template <class Screen>
bool isContactPageScreen(const std::shared_ptr<ui::ViewController>& screen) {
    return std::dynamic_pointer_cast<Screen>(screen) != nullptr;
}

// Holds the page and the navigation stack it is the root of. A test declares its accounts first,
// calls openPage, then acts through the helpers and reads the outcome from the table, the stack or
// the services.
class KOVAContactViewControllerTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        // The four names have different initials, so each friend gets a section of their own and a
        // change of friends shows as a change in the number of sections.
        provider->userNames = {{"alice", "Alice"}, {"bob", "Bob"}, {"carol", "Carol"}, {"aaron", "Aaron"}};
    }

    // alice's friends bob and carol.
    static void befriendBobAndCarol() { declare({{"alice", {{"bob", ""}, {"carol", ""}}}}); }

    // The page is the root of the stack, so a stack of one controller means that nothing was
    // opened.
    void openPage() {
        page = std::make_shared<KOVAContactViewController>();
        stack = showInNavigation(page);
        testing::waitForIdle();
    }

    const std::shared_ptr<ui::TableView>& table() const { return page->tableView(); }
    // Section 0 holds the utility rows, and the friends start at section 1.
    std::shared_ptr<ui::TableViewCell> cellAt(int section, int row) const {
        return table()->cellForRowAtIndexPath({section, row});
    }
    std::shared_ptr<KOVAContactUtilCell> utilityRow(int row) const {
        return std::dynamic_pointer_cast<KOVAContactUtilCell>(cellAt(0, row));
    }
    // The badge of "验证提醒": its text, or "" while hidden.
    std::string verificationBadge() const {
        const auto badge = utilityRow(0)->badgeView();
        return badge->isHidden() ? "" : badge->badgeValue();
    }
    // The headers and the names under them, the utility group first.
    std::vector<std::vector<std::string>> sections() const {
        std::vector<std::vector<std::string>> shown;
        for (int section = 0; section < table()->numberOfSections(); ++section) {
            // A section without a header, such as the utility group, gets "" as its first entry,
            // so each list has its title at the front.
            std::vector<std::string> rows{
                page->tableView_titleForHeaderInSection(*table(), section).value_or("")};
            for (int row = 0; row < table()->numberOfRowsInSection(section); ++row) {
                // A table keeps cells only for rows in or near view, so each row is scrolled in
                // before its cell is read.
                table()->scrollToRowAtIndexPath_atScrollPosition_animated(
                    {section, row}, ui::TableViewScrollPosition::None, false);
                rows.push_back(cellAt(section, row)->textLabel()->text());
            }
            shown.push_back(rows);
        }
        // Back to the top, so that reading the table does not move the rows a test taps or swipes
        // next.
        table()->setContentOffset({0, 0});
        return shown;
    }

    // Opens the "+" sheet through the custom view of the right bar button, which is what takes the
    // tap, and presses the named entry.
    void chooseFromSheet(const std::string& button) {
        driver.tap(page->navigationItem()->rightBarButtonItem()->customView());
        driver.pressAlertButton(button);
    }
    // Stops at the question the page asks. Nothing is deleted until answerAlert presses a button,
    // and a test can act in between.
    void swipeToDelete(int section, int row) {
        driver.swipe(cellAt(section, row), ui::SwipeGestureRecognizer::Left);
        driver.tap("Delete");
    }
    void answerAlert(const std::string& button) {
        driver.pressAlertButton(button);
        testing::waitForIdle();
    }

    // What the service holds, as opposed to what the page shows.
    std::vector<std::string> friendsOfAlice() const {
        std::vector<std::string> ids;
        for (const auto& user : device->userService()->myFriends()) {
            ids.push_back(user.userId);
        }
        return ids;
    }
    // Leaves out "class-1", so the teams returned are those made during the test.
    std::vector<ImTeam> newTeamsOfAlice() const {
        std::vector<ImTeam> made;
        for (const auto& team : device->teamService()->allMyTeams()) {
            if (team.teamId != "class-1") {
                made.push_back(team);
            }
        }
        return made;
    }

    std::shared_ptr<KOVAContactViewController> page;
    std::shared_ptr<BaseNavigationController> stack;
};

TEST_F(KOVAContactViewControllerTest, WithoutFriendsOnlyTheUtilityRowsShowAndNoIndex) {
    openPage();

    EXPECT_EQ(page->title(), "通讯录");
    EXPECT_THAT(sections(), ElementsAre(ElementsAre("", "验证提醒", "讨论组", "班课群", "黑名单")));
    // Utility rows alone give the index no letter to offer, so neither its data nor its view
    // exists.
    EXPECT_FALSE(table()->sectionIndex());
    EXPECT_FALSE(driver.existsKind("TableViewIndex"));
    EXPECT_EQ(verificationBadge(), "") << "nothing unread";
}

TEST_F(KOVAContactViewControllerTest, FriendsFollowTheUtilityRowsByInitialAndTheIndexLeadsToTheLetters) {
    std::vector<std::pair<std::string, std::string>> friends{{"bob", ""}, {"carol", ""}};
    std::vector<testing::ImAccountSpec> accounts;
    // The twelve names all begin with "张" and fall under "Z". With the heights checked below, 4 ×
    // 57 + 14 × 50 makes 928 points of rows before headers, which gives the table something to
    // scroll.
    for (int number = 1; number <= 12; ++number) {
        const auto account = "z" + std::to_string(number);
        accounts.push_back({account});
        friends.emplace_back(account, "");
        provider->userNames[account] = "张" + std::to_string(number);
    }
    accounts.push_back({"alice", friends});
    declare(accounts);
    openPage();

    const auto shown = sections();
    // Stops the test here if a section is missing, since the entries up to index 3 are read next.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_THAT(shown[1], ElementsAre("B", "Bob"));
    EXPECT_THAT(shown[2], ElementsAre("C", "Carol"));
    EXPECT_EQ(shown[3].front(), "Z");
    EXPECT_EQ(table()->rectForRowAtIndexPath({0, 0}).size.height, 57);
    EXPECT_EQ(table()->rectForRowAtIndexPath({1, 0}).size.height, 50);

    const auto index = table()->sectionIndex();
    ASSERT_TRUE(index);
    // The index has three titles for four sections, because the utility group has no letter. Entry
    // 0 therefore leads to section 1, and without that shift a tap on "B" would end at the
    // utilities.
    EXPECT_EQ(index->titles(), (std::vector<std::string>{"B", "C", "Z"}));
    driver.tap(index->entryAt(0));
    // The section's top meets the visible area's, below the bar the table's top inset keeps.
    EXPECT_EQ(table()->contentOffset().y + table()->contentInset().top, table()->rectForSection(1).minY())
        << "the first letter, past the utilities";
}

TEST_F(KOVAContactViewControllerTest, TheVerificationBadgeFollowsRequestsFromOtherClients) {
    openPage();
    EXPECT_EQ(verificationBadge(), "");

    bool sent = false;
    // The request is sent from another client and needs alice's answer, so it reaches her as one
    // unread notification and the badge reads "1".
    phone->userService()->requestFriend({"alice", ImUserOperationRequest, "我是 bob"},
                                        [&](const std::optional<ImError>& error) { sent = !error; });
    testing::waitForIdle();
    ASSERT_TRUE(sent);
    EXPECT_EQ(verificationBadge(), "1");

    // Marked as read at the service and not on a screen, so the page has to follow the change by
    // itself.
    device->systemNotificationService()->markAllNotificationsAsRead();
    testing::waitForIdle();
    EXPECT_EQ(verificationBadge(), "");
}

TEST_F(KOVAContactViewControllerTest, OnlyFriendRowsSwipeToDelete) {
    befriendBobAndCarol();
    openPage();

    // Row 3 of the utility group is "黑名单". The same swipe on a friend must reveal the delete
    // button, which shows that the gesture itself works.
    driver.swipe(cellAt(0, 3), ui::SwipeGestureRecognizer::Left);
    EXPECT_FALSE(cellAt(0, 3)->showingDeleteConfirmation()) << "黑名单";
    driver.swipe(cellAt(1, 0), ui::SwipeGestureRecognizer::Left);
    EXPECT_TRUE(cellAt(1, 0)->showingDeleteConfirmation()) << "Bob";
}

TEST_F(KOVAContactViewControllerTest, OnlyTheLastStepOfASignInRebuildsAndOnlyALoadedPage) {
    // Created before any of the steps below, so it is there when they happen. A rebuild that
    // touched its table would load its view.
    auto unloaded = std::make_shared<KOVAContactViewController>();
    openPage();
    declare({{"alice", {{"bob", ""}}}});  // kept by the service without telling the devices
    // The new friend is known to the service but the page has heard nothing, so it still has only
    // the utility section. That pending difference makes the next rebuild visible.
    EXPECT_EQ(table()->numberOfSections(), 1);

    ImLocalService::shared()->setOnline(false);  // the steps of a lost link
    testing::waitForIdle();
    ImLocalService::shared()->setOnline(true);
    testing::waitForIdle();
    // Losing and regaining the link has not rebuilt the table: with a rebuild, bob's section would
    // already be here.
    EXPECT_EQ(table()->numberOfSections(), 1);

    ASSERT_TRUE(signIn(*device, "alice"));  // every step of a sign-in, to the last
    // Now the utilities and "B": the completed sign-in has made the page read its friends again.
    EXPECT_EQ(table()->numberOfSections(), 2);
    EXPECT_FALSE(unloaded->isViewLoaded()) << "a page not yet shown stays unloaded";
}

TEST_F(KOVAContactViewControllerTest, TheKitsNameNoticeRebuildsOnlyWhenTheKitDoesNotHostTheNames) {
    befriendBobAndCarol();
    for (const bool hosted : {true, false}) {
        SCOPED_TRACE(hosted ? "hosted" : "not hosted");
        ChatKit::shared().setHostUserInfos(hosted);
        // Undoes the "Robert" of the round before, so the page opened next starts with Bob under
        // "B" in both rounds.
        provider->userNames["bob"] = "Bob";
        openPage();
        // Changed only after the page was built, so the new name can reach the table through
        // nothing but the notice on the next line.
        provider->userNames["bob"] = "Robert";
        ChatKit::shared().notifyUserInfoChanged({"bob"});
        testing::waitForIdle();
        // Renamed, Bob moves from "B" to the last group, "R".
        EXPECT_EQ(sections().back(), (hosted ? std::vector<std::string>{"C", "Carol"}
                                             : std::vector<std::string>{"R", "Robert"}));
    }
    // The kit is shared, and the loop ends with hosting off, so it is switched on again here.
    ChatKit::shared().setHostUserInfos(true);
}

TEST_F(KOVAContactViewControllerTest, EachRowOpensItsScreen) {
    befriendBobAndCarol();
    struct Case {
        std::string row;
        std::function<bool(const std::shared_ptr<ui::ViewController>&)> isExpected;
    };
    const std::vector<Case> cases{
        {"验证提醒", &isContactPageScreen<KOVASystemNotificationViewController>},
        {"讨论组", &isContactPageScreen<KOVANormalTeamListViewController>},
        {"班课群", &isContactPageScreen<KOVAAdvancedTeamListViewController>},
        {"黑名单", &isContactPageScreen<KOVABlackListViewController>},
        {"Carol",
         [](const std::shared_ptr<ui::ViewController>& screen) {
             // For a friend the class of the screen is not enough: the card must belong to the row
             // that was tapped.
             const auto card = std::dynamic_pointer_cast<KOVAPersonalCardViewController>(screen);
             return card && card->userId() == "carol";
         }},
    };
    openPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        driver.tap(c.row);
        // The page plus one screen. Ending the test on any other count keeps a wrong push from
        // confusing the cases after it.
        ASSERT_EQ(stack->viewControllers().size(), 2u);
        EXPECT_TRUE(c.isExpected(topScreen(stack)));
        // Returns to the page and lets it settle, so the next row can be tapped.
        stack->popViewControllerAnimated(false);
        driver.settle();
    }

    const auto bob = std::dynamic_pointer_cast<ChatKitContactDataCell>(cellAt(1, 0));
    ASSERT_TRUE(bob);
    // The avatar takes taps apart from the rest of the row, and leads to the same card.
    driver.tap(bob->avatarView());
    const auto card = topScreen<KOVAPersonalCardViewController>(stack);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->userId(), "bob");
}

TEST_F(KOVAContactViewControllerTest, TheSheetOpensAddFriendAndTeamSearch) {
    openPage();
    chooseFromSheet("添加好友");
    EXPECT_TRUE(topScreen<KOVAContactAddFriendViewController>(stack));
    // The sheet's button belongs to the page, so the page must be on top again before the next
    // choice.
    stack->popViewControllerAnimated(false);
    driver.settle();

    chooseFromSheet("搜索高级群");
    EXPECT_TRUE(topScreen<KOVASearchTeamViewController>(stack));
    stack->popViewControllerAnimated(false);
    driver.settle();

    // Cancelling closes the sheet and leaves the page alone on the stack.
    chooseFromSheet("取消");
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

TEST_F(KOVAContactViewControllerTest, AClassGroupIsMadeEvenWithNobodyPickedButADiscussionGroupIsNot) {
    befriendBobAndCarol();
    openPage();

    chooseFromSheet("创建讨论组");
    EXPECT_THAT(driver.snapshot(), ShowsText("选择联系人"));
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("Alice"))) << "the user is not offered";
    // Confirms the picker with nobody chosen. For a discussion group that ends the matter: no team
    // is made and no chat opens.
    pickInPicker({});
    EXPECT_TRUE(newTeamsOfAlice().empty());
    EXPECT_EQ(stack->viewControllers().size(), 1u);

    chooseFromSheet("创建高级群");
    // The same empty choice, but an advanced group may consist of its maker alone, so one is
    // created.
    pickInPicker({});
    const auto made = newTeamsOfAlice();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].teamName, "高级群");
    EXPECT_EQ(made[0].type, ImTeamTypeAdvanced);
    const auto chat = topScreen<KOVASessionViewController>(stack);
    ASSERT_TRUE(chat);
    // The chat must be the new team's own, so its session is compared by team id and type and not
    // just by the kind of screen.
    EXPECT_EQ(chat->session(), ImSession::make(made[0].teamId, ImSessionType::Team));
    EXPECT_FALSE(ActivityHud::isVisible());
}

TEST_F(KOVAContactViewControllerTest, ADiscussionGroupTakesTheUserAndThosePicked) {
    befriendBobAndCarol();
    openPage();

    chooseFromSheet("创建讨论组");
    // With one person picked the discussion group does get made, unlike with an empty choice.
    pickInPicker({"Carol"});

    const auto made = newTeamsOfAlice();
    ASSERT_EQ(made.size(), 1u);
    // The name is a fixed default, not one built from the people picked, and the type is the
    // normal one, where a class group gets the advanced type.
    EXPECT_EQ(made[0].teamName, "讨论组");
    EXPECT_EQ(made[0].type, ImTeamTypeNormal);
    EXPECT_TRUE(topScreen<KOVASessionViewController>(stack));
}

TEST_F(KOVAContactViewControllerTest, AFailedCreationToastsAndOpensNothing) {
    befriendBobAndCarol();
    openPage();
    // Prepared before the picker opens, so the creation that follows the pick is what gets
    // refused.
    ImLocalService::shared()->failNextCall("createTeam", 500);

    chooseFromSheet("创建讨论组");
    pickInPicker({"Bob"});

    EXPECT_THAT(driver.snapshot(), ShowsText("创建失败"));
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    // The HUD must go away on failure too, or it would stay over the page.
    EXPECT_FALSE(ActivityHud::isVisible());
    EXPECT_TRUE(newTeamsOfAlice().empty());
}

TEST_F(KOVAContactViewControllerTest, ADeleteAskedAndConfirmedEndsTheFriendship) {
    befriendBobAndCarol();
    openPage();

    swipeToDelete(1, 0);
    EXPECT_EQ(alertTitle(), "删除好友");
    EXPECT_EQ(alertMessage(), "删除好友后，将同时解除双方的好友关系");
    // The first answer is no, and the friendship must be untouched. Only the second swipe is
    // confirmed.
    answerAlert("取消");
    EXPECT_THAT(friendsOfAlice(), ElementsAre("bob", "carol"));

    swipeToDelete(1, 0);
    answerAlert("确定");
    EXPECT_THAT(friendsOfAlice(), ElementsAre("carol"));
    // Bob was the only one under "B", so the whole section goes with him and Carol's moves up to
    // index 1.
    EXPECT_THAT(sections(), ElementsAre(ElementsAre("", "验证提醒", "讨论组", "班课群", "黑名单"),
                                        ElementsAre("C", "Carol")));
    EXPECT_FALSE(ActivityHud::isVisible());
}

TEST_F(KOVAContactViewControllerTest, AFailedDeleteToastsAndKeepsTheFriend) {
    befriendBobAndCarol();
    openPage();
    // Fails the one delete request that the confirmation sends.
    ImLocalService::shared()->failNextCall("deleteFriend", 500);

    swipeToDelete(1, 0);
    answerAlert("确定");

    EXPECT_THAT(driver.snapshot(), ShowsText("删除失败"));
    EXPECT_THAT(friendsOfAlice(), ElementsAre("bob", "carol"));
    // The utilities, "B" and "C": the row is still there because the service has not ended the
    // friendship.
    EXPECT_EQ(sections().size(), 3u);
    EXPECT_FALSE(ActivityHud::isVisible());
}

TEST_F(KOVAContactViewControllerTest, ADeleteConfirmedAfterARebuildRemovesTheFriendThatWasSwiped) {
    befriendBobAndCarol();
    // Aaron exists as an account but is not yet a friend, so he is not on the page when it opens.
    declare({{"aaron"}});
    // A second client for the same user, so a change alice makes there reaches the page from
    // outside while its alert is open.
    laptop = ImClient::create(kImClientTypeComputer);
    ASSERT_TRUE(signIn(*laptop, "alice"));
    openPage();

    // The alert is left unanswered here, and the page is rebuilt beneath it before the
    // confirmation comes.
    swipeToDelete(2, 0);  // Carol, under "C"
    // Meanwhile alice befriends Aaron on her computer: "A" comes in above, Bob moves to (2, 0).
    laptop->userService()->requestFriend({"aaron", ImUserOperationAdd, ""},
                                         [](const std::optional<ImError>&) {});
    testing::waitForIdle();
    // Proves that the rebuild has happened: the utilities, "A", "B" and "C". Without it the
    // confirmation below would test nothing new.
    ASSERT_EQ(table()->numberOfSections(), 4);
    answerAlert("确定");

    // Carol is gone and Bob is still a friend. A delete that looked up (2, 0) again at this point
    // would have taken Bob, so the user has to be fixed when the row is swiped.
    EXPECT_THAT(friendsOfAlice(), ::testing::UnorderedElementsAre("bob", "aaron"));
    EXPECT_THAT(sections(), ElementsAre(ElementsAre("", "验证提醒", "讨论组", "班课群", "黑名单"),
                                        ElementsAre("A", "Aaron"), ElementsAre("B", "Bob")));
}

}  // namespace
}  // namespace parlivo
