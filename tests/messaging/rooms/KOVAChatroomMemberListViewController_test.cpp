// The member page of a live room: pages of 100 (the fixed members filled up with the guests),
// creator and managers first, and the four manager actions that no row offers, each landing on
// the member it was started for.
#include "messaging/rooms/KOVAChatroomMemberListViewController.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "messaging/rooms/members/KOVAChatroomMemberCell.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/im/ImChatroomService.h"
#include "platform/im/ImLocalService.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewRowAction.h"
#include "platform/ui/TouchDispatch.h"
#include "platform/widgets/PullUpLoadMore.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;

using MemberSeed = std::vector<std::pair<std::string, int>>;

// "<prefix>01" … of one type.
MemberSeed memberListSeed(const std::string& prefix, int count, int type) {
    // Only numbers below ten get a leading zero, so a count of 29 runs from "fixed01" through
    // "fixed09" and "fixed10" to "fixed29". Names up to 99 therefore have equal length, and their
    // text order is their number order. A count of 0 gives an empty seed.
    MemberSeed seed;
    for (int number = 1; number <= count; ++number) {
        seed.emplace_back(prefix + (number < 10 ? "0" : "") + std::to_string(number), type);
    }
    return seed;
}

// The first list comes in by value and is extended and returned, so the caller's own copy stays as
// it was; the order is all of `first`, then all of `second`.
MemberSeed joinedMemberSeeds(MemberSeed first, const MemberSeed& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// alice's room "room" (alice its creator), which alice on the device has entered; its member
// page is the first screen of a navigation stack.
class KOVAChatroomMemberListTest : public testing::MessagingScreenTest {
  protected:
    // The service holds the room before the device enters it, and the entry is settled before a
    // test goes on to show the list. It returns void because ASSERT_TRUE leaves its function with
    // a bare return.
    void seedRoom(const MemberSeed& members) {
        seedChatroom("room", "alice", members);
        bool entered = false;
        device->chatroomService()->enterChatroom({"room", {}, {}},
                                                 [&](const std::optional<ImError>& error, const ImChatroom&,
                                                     const ImChatroomMember&) { entered = !error; });
        // The reply writes to the local `entered` through a reference, so the queue has to be
        // drained before the flag is read and before it goes out of scope.
        testing::waitForIdle();
        ASSERT_TRUE(entered);
    }
    // Needs seedRoom first, because the room is looked up in the service by its id. It also sets
    // `screen` and `stack`, which the helpers below read, so they can be used only after it.
    // Called again, it replaces both with a new list.
    std::shared_ptr<KOVAChatroomMemberListViewController> showList() {
        screen = KOVAChatroomMemberListViewController::initWithChatroom(
            ImLocalService::shared()->chatrooms().room("room").value());
        stack = showInNavigation(screen);
        testing::waitForIdle();
        return screen;
    }
    // The list hidden under another screen and shown again: it fetches its first page anew.
    void showListAgain() {
        // The push is settled before the pop, so the list is really hidden and then shown, and not
        // merely left in place.
        stack->pushViewController_animated(std::make_shared<ui::ViewController>(), false);
        testing::waitForIdle();
        stack->popViewControllerAnimated(false);
        testing::waitForIdle();
    }

    // Copies the accounts out in the order of the members, so an index here is also the row in
    // section 0.
    std::vector<std::string> shownAccounts() const {
        std::vector<std::string> accounts;
        for (const auto& member : screen->members()) {
            accounts.push_back(member.userId);
        }
        return accounts;
    }
    // For an unknown account it records a failure but still returns, since a function with a
    // result cannot use ASSERT. The row is then the number of members, one past the last: 2 in a
    // list of two.
    int rowOf(const std::string& account) const {
        const auto accounts = shownAccounts();
        const auto found = std::find(accounts.begin(), accounts.end(), account);
        EXPECT_NE(found, accounts.end()) << account;
        return static_cast<int>(found - accounts.begin());
    }
    // The bounds check of at() turns the one-past-the-end row of an unknown account into an
    // exception. The reference leads into the list's own members, so it is taken after an action
    // has settled and not kept across one.
    const ImChatroomMember& shown(const std::string& account) const {
        return screen->members().at(static_cast<std::size_t>(rowOf(account)));
    }
    // Asks the screen directly for the row's actions, because a swipe on the row does not bring
    // them up.
    std::vector<std::string> actionTitles(int row) {
        std::vector<std::string> titles;
        for (const auto& action :
             screen->tableView_editActionsForRowAtIndexPath(*screen->tableView(), {0, row})) {
            titles.push_back(action->title());
        }
        return titles;
    }
    // Runs the row's action of that title, as the table would on its button; the reply is not
    // waited for.
    void startAction(int row, const std::string& title) {
        // The actions offered depend on the member's state at this moment, so the title has to
        // suit it: a muted member offers "解除禁言" where others offer "禁言". The first match runs with
        // the row it was asked for, and a missing title fails the test.
        for (const auto& action :
             screen->tableView_editActionsForRowAtIndexPath(*screen->tableView(), {0, row})) {
            if (action->title() == title) {
                action->perform({0, row});
                return;
            }
        }
        ADD_FAILURE() << "no action " << title;
    }
    // Returns a copy, so a test may edit it and has to hand it back with putMember for the service
    // to see the change. A member the service does not know gives a default record.
    static ImChatroomMember serviceRecord(const std::string& account) {
        return ImLocalService::shared()->chatrooms().member("room", account).value_or(ImChatroomMember{});
    }

    std::shared_ptr<KOVAChatroomMemberListViewController> screen;
    std::shared_ptr<BaseNavigationController> stack;
};

// The room holds 1 + 29 + 90 = 120 people. The first page takes the 30 fixed members as rows 0 to
// 29 and fills up with 70 guests, so guest01 is row 30 and guest70 is row 99. The pull brings the
// remaining 20, from guest71 at row 100 to guest90 at row 119.
TEST_F(KOVAChatroomMemberListTest,
       AFullFirstPageIsTheFixedMembersFilledUpWithGuestsAndLoadsMoreGuestsAfterIt) {
    // alice and 29 fixed members, 90 guests.
    seedRoom(joinedMemberSeeds(memberListSeed("fixed", 29, ImChatroomMemberTypeNormal),
                               memberListSeed("guest", 90, ImChatroomMemberTypeGuest)));
    showList();

    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 100);
    const auto accounts = shownAccounts();
    EXPECT_EQ(accounts.front(), "alice");
    EXPECT_EQ(accounts[29], "fixed29");
    EXPECT_EQ(accounts[30], "guest01");
    EXPECT_EQ(accounts.back(), "guest70");
    ASSERT_NE(screen->loadMoreControl(), nullptr);

    // The last row is a guest: the next page holds the guests after it.
    pullUp(screen->tableView());
    testing::waitForIdle();

    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 120);
    EXPECT_EQ(shownAccounts()[100], "guest71");
    EXPECT_EQ(shownAccounts().back(), "guest90");
    EXPECT_FALSE(screen->loadMoreControl()->isRefreshing());
}

// 1 + 9 + 30 = 40 members do not fill a page of 100, so nothing can follow and the footer takes no
// height.
TEST_F(KOVAChatroomMemberListTest, AShortListHasNoLoadMoreAndAnEmptyFooter) {
    seedRoom(joinedMemberSeeds(memberListSeed("fixed", 9, ImChatroomMemberTypeNormal),
                               memberListSeed("guest", 30, ImChatroomMemberTypeGuest)));
    showList();

    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 40);
    EXPECT_EQ(screen->loadMoreControl(), nullptr);
    ASSERT_NE(screen->tableView()->tableFooterView(), nullptr);
    EXPECT_EQ(screen->tableView()->tableFooterView()->bounds().size.height, 0);
}

// The guests leave while the list is hidden: shown again, it ends at its last row and an
// upward swipe there asks for nothing more.
TEST_F(KOVAChatroomMemberListTest, AShortFirstPageAfterAFullOneDropsTheLoadMoreForAnEmptyFooter) {
    seedRoom(joinedMemberSeeds(memberListSeed("fixed", 29, ImChatroomMemberTypeNormal),
                               memberListSeed("guest", 90, ImChatroomMemberTypeGuest)));
    showList();
    ASSERT_NE(screen->loadMoreControl(), nullptr);
    // Measured while the load-more strip is there, so that the later check can demand exactly the
    // strip's height back.
    const double fullBottomInset = screen->tableView()->contentInset().bottom;

    // Seeds the same room anew without its guests, leaving 1 + 29 = 30 members. The device has
    // already entered, so the plain seeding is enough here.
    seedChatroom("room", "alice", memberListSeed("fixed", 29, ImChatroomMemberTypeNormal));
    showListAgain();

    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 30);
    EXPECT_EQ(screen->loadMoreControl(), nullptr);
    ASSERT_NE(screen->tableView()->tableFooterView(), nullptr);
    EXPECT_EQ(screen->tableView()->tableFooterView()->bounds().size.height, 0);
    EXPECT_EQ(screen->tableView()->contentInset().bottom, fullBottomInset - PullUpLoadMore::kHeight);
    // A null control alone would not show that its view has left the table, so the subviews are
    // searched as well.
    for (const auto& view : screen->tableView()->subviews()) {
        EXPECT_EQ(std::dynamic_pointer_cast<PullUpLoadMore>(view), nullptr) << "a load-more strip is left";
    }

    // Counts every logged call of the chatroom service, so a fetch of either fixed members or
    // guests would show up as a difference.
    const auto fetchesBefore = device->chatroomService()->callLog().calls().size();
    pullUp(screen->tableView());
    testing::waitForIdle();
    EXPECT_EQ(device->chatroomService()->callLog().calls().size(), fetchesBefore);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 30);
}

TEST_F(KOVAChatroomMemberListTest, RowsRunCreatorManagersFixedMutedThenGuestsWithBadgesOnlyForTheFirstTwo) {
    // The seed runs in exactly the reverse of the expected order, so the rows can come out right
    // only if the list sorts them.
    seedRoom({{"guest", ImChatroomMemberTypeGuest},
              {"muted", ImChatroomMemberTypeLimit},
              {"fixed", ImChatroomMemberTypeNormal},
              {"manager", ImChatroomMemberTypeManager}});
    showList();

    EXPECT_THAT(shownAccounts(), ElementsAre("alice", "manager", "fixed", "muted", "guest"));

    const struct {
        int row;
        const char* badge;  // none: hidden
    } cases[] = {{0, "chatroom_role_master"}, {1, "chatroom_role_manager"}, {2, nullptr}, {4, nullptr}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.row);
        const auto cell = std::dynamic_pointer_cast<KOVAChatroomMemberCell>(
            screen->tableView()->cellForRowAtIndexPath({0, each.row}));
        ASSERT_NE(cell, nullptr);
        cell->layoutIfNeeded();
        // With a badge the row runs 10 points, badge, 10 points, avatar, so a badge 20 wide would
        // put the avatar at 40. Without one the avatar moves up to 10. The text starts 10 points
        // after the avatar in both cases.
        const auto avatar = cell->avatarImageView()->frame();
        EXPECT_EQ(cell->textLabel()->frame().origin.x, avatar.maxX() + 10);
        if (each.badge == nullptr) {
            EXPECT_TRUE(cell->roleImageView()->isHidden());
            EXPECT_EQ(avatar.origin.x, 10);
            continue;
        }
        ASSERT_FALSE(cell->roleImageView()->isHidden());
        EXPECT_EQ(cell->roleImageView()->image()->name(), each.badge);
        EXPECT_EQ(cell->roleImageView()->frame().origin.x, 10);
        EXPECT_EQ(avatar.origin.x, cell->roleImageView()->frame().maxX() + 10);
    }
}

TEST_F(KOVAChatroomMemberListTest, NoRowOffersTheManagerActionsToASwipe) {
    seedRoom({{"fixed", ImChatroomMemberTypeNormal}});
    showList();

    // Row 0 is the creator, so row 1 is the fixed member.
    const auto cell = screen->tableView()->cellForRowAtIndexPath({0, 1});
    ASSERT_NE(cell, nullptr);
    // Converting to a null view gives window coordinates, which the touch needs because it is sent
    // to the window.
    ui::TouchDispatch::swipe(*window(), cell->convertRect_toView(cell->bounds(), nullptr).center(),
                             ui::SwipeGestureRecognizer::Left);
    driver.settle();

    EXPECT_FALSE(cell->showingDeleteConfirmation());
    EXPECT_FALSE(driver.exists("拉黑"));
    EXPECT_FALSE(driver.exists("踢出"));
}

// Each action on the member "target", with the titles the row offered before and after, and
// the member as the list and the service then hold it.
TEST_F(KOVAChatroomMemberListTest, EachManagerActionChangesItsMemberOnTheServiceAndInTheRow) {
    // Lifting a mute or a blacklisting leaves a guest, even for the unblack case, whose member
    // starts as a normal one. Blacklisting and muting only set their flag and keep the type.
    const struct {
        const char* name;
        int type;
        bool listedBlack;
        bool muted;
        const char* title;
        int typeAfter;
        bool blackAfter;
        bool mutedAfter;
    } cases[] = {
        {"mute", ImChatroomMemberTypeNormal, false, false, "禁言", ImChatroomMemberTypeNormal, false, true},
        {"unmute", ImChatroomMemberTypeLimit, false, true, "解除禁言", ImChatroomMemberTypeGuest, false,
         false},
        {"appoint", ImChatroomMemberTypeNormal, false, false, "任命管理员", ImChatroomMemberTypeManager,
         false, false},
        {"dismiss", ImChatroomMemberTypeManager, false, false, "解除管理员", ImChatroomMemberTypeNormal,
         false, false},
        {"unblack", ImChatroomMemberTypeNormal, true, false, "解除拉黑", ImChatroomMemberTypeGuest, false,
         false},
        {"black", ImChatroomMemberTypeNormal, false, false, "拉黑", ImChatroomMemberTypeNormal, true, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        seedRoom({{"other", ImChatroomMemberTypeNormal}, {"target", each.type}});
        auto record = serviceRecord("target");
        record.isInBlackList = each.listedBlack;
        record.isMuted = each.muted;
        // The seed carries only the type, so the two flags are put on the service's record. This
        // has to come before showList, which fetches the members the row's titles are made from.
        ImLocalService::shared()->chatrooms().putMember(record);
        showList();
        const int row = rowOf("target");
        // Four actions are offered whatever the member's state; the kick stays last while the
        // titles before it change with the state.
        EXPECT_EQ(actionTitles(row).size(), 4u);
        EXPECT_EQ(actionTitles(row).back(), "踢出");

        startAction(row, each.title);
        testing::waitForIdle();

        const auto& member = shown("target");
        EXPECT_EQ(member.type, each.typeAfter);
        EXPECT_EQ(member.isInBlackList, each.blackAfter);
        EXPECT_EQ(member.isMuted, each.mutedAfter);
        EXPECT_EQ(serviceRecord("target").isInBlackList, each.blackAfter);
        EXPECT_EQ(serviceRecord("target").isMuted, each.mutedAfter);
        // An action applied to the wrong row would show up on the neighbour.
        EXPECT_EQ(shown("other").type, ImChatroomMemberTypeNormal);
    }
}

TEST_F(KOVAChatroomMemberListTest, AKickRemovesTheMembersRow) {
    seedRoom({{"fixed", ImChatroomMemberTypeNormal}, {"guest", ImChatroomMemberTypeGuest}});
    showList();

    startAction(rowOf("fixed"), "踢出");
    testing::waitForIdle();

    EXPECT_THAT(shownAccounts(), ElementsAre("alice", "guest"));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
}

// The list is fetched again and sorted anew while the action is under way: a member made
// manager meanwhile now sorts first, so the action's row holds the member before its target.
TEST_F(KOVAChatroomMemberListTest, AnActionAnsweredAfterAReloadChangesTheMemberItWasStartedFor) {
    seedRoom(memberListSeed("m", 99, ImChatroomMemberTypeNormal));  // a full page without guests
    showList();
    // alice is row 0 and m01 row 1, so m50 is row 50.
    const int row = rowOf("m50");
    auto promoted = serviceRecord("m99");
    promoted.type = ImChatroomMemberTypeManager;
    // Only the service learns of the promotion; the list shown still has m99 last. After the
    // reload the order is alice, m99, m01 and so on, which moves m50 to row 51 and m49 into row
    // 50.
    ImLocalService::shared()->chatrooms().putMember(promoted);

    screen->prepareData();  // as a showing does; its page comes before the action's answer
    startAction(row, "任命管理员");
    testing::waitForIdle();

    ASSERT_EQ(rowOf("m50"), row + 1);
    EXPECT_EQ(shown("m50").type, ImChatroomMemberTypeManager);
    // m49 now sits in the row the action was started on, so it would be the one changed if the
    // answer were applied by row number.
    EXPECT_EQ(shown("m49").type, ImChatroomMemberTypeNormal);
    EXPECT_EQ(serviceRecord("m50").type, ImChatroomMemberTypeManager);
}

TEST_F(KOVAChatroomMemberListTest, AnActionOnAMemberGoneFromTheListMeanwhileChangesNoRow) {
    seedRoom({{"fixed", ImChatroomMemberTypeNormal}, {"last", ImChatroomMemberTypeNormal}});
    showList();
    const int row = rowOf("last");

    // Both actions start while row 2 still holds "last". The kick's answer leaves only rows 0 and
    // 1, so the second answer finds neither its member nor its old row.
    startAction(row, "踢出");
    startAction(row, "禁言");  // answered after the kick took the row away
    testing::waitForIdle();

    EXPECT_THAT(shownAccounts(), ElementsAre("alice", "fixed"));
    EXPECT_FALSE(shown("fixed").isMuted);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
}

TEST_F(KOVAChatroomMemberListTest, FailuresAreToldAndKeepTheRowsAsTheyWere) {
    seedRoom({{"fixed", ImChatroomMemberTypeNormal}});
    showList();

    // Armed after the first showing has succeeded, so the failing fetch meets a filled list and
    // the test can see that its rows survive.
    ImLocalService::shared()->failNextCall("fetchChatroomMembers", 500);
    showListAgain();
    EXPECT_TRUE(driver.exists("直播间成员获取失败"));
    EXPECT_THAT(shownAccounts(), ElementsAre("alice", "fixed"));

    // The code given here comes back in the message shown, unlike the failed fetch, whose message
    // carries none.
    ImLocalService::shared()->failNextCall("markMemberManager", 416);
    startAction(rowOf("fixed"), "任命管理员");
    testing::waitForIdle();
    EXPECT_TRUE(driver.exists("操作失败 code:416"));
    EXPECT_EQ(shown("fixed").type, ImChatroomMemberTypeNormal);
    EXPECT_EQ(serviceRecord("fixed").type, ImChatroomMemberTypeNormal);
}

}  // namespace
}  // namespace parlivo
