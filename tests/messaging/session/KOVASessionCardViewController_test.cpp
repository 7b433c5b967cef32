/*
 * Checks the card alice opens from her chat with bob: its grid of people, its alert switch and the
 * way to start a discussion group. openCard builds a stack of a plain root, the chat and the card
 * and keeps the stack and the card for the other helpers, so it has to run first. The tests then
 * tap through the driver and compare what the screen shows, what is stored and which screens
 * remain. Failures are armed only once the card is open, so that they strike the tapped action and
 * not the opening.
 */
#include "messaging/session/KOVASessionCardViewController.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "messaging/session/KOVASessionViewController.h"
#include "messaging/views/settingcells/KOVASettingSwitcherCell.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImTeamService.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/widgets/ActivityHud.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;
using testing::kToBob;
using ::testing::Not;
using testing::ShowsText;
using testing::ShowsTextsInOrder;

// alice's card of her chat with bob, opened from that chat as the chat's card button does;
// alice has bob and carol as friends.
class KOVASessionCardViewControllerTest : public testing::MessagingScreenTest {
  protected:
    // carol has the alias "小卡", yet the tests look for "卡罗尔": the names on the card and in the
    // picker come from the provider set here.
    void SetUp() override {
        MessagingScreenTest::SetUp();
        declare({{"alice", {{"bob", ""}, {"carol", "小卡"}}}});
        provider->userNames = {{"bob", "鲍勃"}, {"carol", "卡罗尔"}};
    }

    // Replaces the stack and the card at each call, so a loop can start every round from a new
    // card. The plain controller at the bottom is the root that must survive when a new group's
    // chat takes the place of the screens above it.
    void openCard() {
        stack = showInNavigation(std::make_shared<ui::ViewController>());
        stack->pushViewController_animated(KOVASessionViewController::initWithSession(kToBob), false);
        card = KOVASessionCardViewController::initWithSession(kToBob);
        stack->pushViewController_animated(card, true);
        testing::waitForIdle();
    }

    // Looks the cell up at each call instead of keeping the switch, since the table may show
    // another cell after a reload. The result is null when the first row is not a switch cell.
    std::shared_ptr<ui::Switch> alertSwitch() const {
        const auto cell = std::dynamic_pointer_cast<KOVASettingSwitcherCell>(
            card->tableView()->cellForRowAtIndexPath({0, 0}));
        return cell ? cell->switcher() : nullptr;
    }

    void turnAlertSwitch() {
        driver.tap(alertSwitch());
        testing::waitForIdle();
    }

    // The alert state as the device has stored it, read apart from the switch so that a switch
    // showing the wrong state is noticed.
    bool alertsOn() const { return device->userService()->notifyForNewMsg("bob"); }

    std::vector<ImTeamEntry> alicesTeams() const { return ImLocalService::shared()->teams("alice"); }

    // Opens the friend picker from the grid's add cell.
    void startDiscussionGroup() {
        driver.tap("+");  // the add cell, captioned "创建讨论组"
        // A failed assertion here leaves only this helper; the calling test goes on and fails at
        // its later steps.
        ASSERT_THAT(driver.snapshot(), ShowsText("选择联系人"));
    }

    std::shared_ptr<ui::NavigationController> stack;
    std::shared_ptr<KOVASessionCardViewController> card;
};

TEST_F(KOVASessionCardViewControllerTest,
       ThePeerShowsInTheGridWithTheAddCellAndTheSwitchFollowsTheAlertState) {
    for (const bool muted : {false, true}) {
        SCOPED_TRACE(muted);
        // The muted state is set before the card opens, because the test is about the position the
        // switch starts in.
        ImLocalService::shared()->setListed(ImUserList::Muted, "alice", "bob", muted);
        openCard();

        EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"聊天信息", "鲍勃", "创建讨论组", "消息提醒"}));
        EXPECT_THAT(driver.snapshot(), Not(ShowsText("卡罗尔")));
        ASSERT_NE(alertSwitch(), nullptr);
        EXPECT_EQ(alertSwitch()->isOn(), !muted);
    }
}

TEST_F(KOVASessionCardViewControllerTest, TheGridSpansTheScreenOnPhoneAndTablet) {
    for (const auto& [profile, width] :
         {std::pair{ui::DeviceProfile::Phone, 320.0}, std::pair{ui::DeviceProfile::Tablet, 768.0}}) {
        SCOPED_TRACE(width);
        useDevice(profile);
        openCard();

        const auto header = card->tableView()->tableHeaderView();
        ASSERT_EQ(header, card->headerView());
        EXPECT_EQ(header->frame().size.width, width);
        // One row of two cells: the peer and the add cell, between the grid's margins.
        EXPECT_EQ(header->frame().size.height,
                  ChatKitMemberGroupView::kItemHeight + 2 * ChatKitMemberGroupView::kMargin);
        EXPECT_EQ(card->tableView()->frame().size.width, width);
    }
}

TEST_F(KOVASessionCardViewControllerTest, TurningTheSwitchStoresTheAlertStateUnderTheHud) {
    openCard();
    // With the answers held back, the request stays under way and the HUD can be seen. The switch
    // is tapped directly, not through turnAlertSwitch, because that helper waits for idle before
    // the HUD could be checked.
    device->userService()->holdCompletions();
    driver.tap(alertSwitch());
    EXPECT_TRUE(ActivityHud::isVisible());
    device->userService()->releaseCompletions();
    testing::waitForIdle();

    EXPECT_FALSE(ActivityHud::isVisible());
    EXPECT_FALSE(alertsOn());
    EXPECT_FALSE(alertSwitch()->isOn());
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("操作失败")));

    // The second turn starts from the stored "off", so it proves that the state can be changed
    // both ways and not just cleared.
    turnAlertSwitch();
    EXPECT_TRUE(alertsOn());
    EXPECT_TRUE(alertSwitch()->isOn());
}

TEST_F(KOVASessionCardViewControllerTest, AnAlertStateNotStoredToastsAndSwitchesBack) {
    const std::vector<std::pair<const char*, std::function<void()>>> failures{
        {"offline", [] { ImLocalService::shared()->setOnline(false); }},
        {"refused", [] { ImLocalService::shared()->failNextCall("updateNotifyStateForUser", 500); }},
    };
    for (const auto& [name, fail] : failures) {
        SCOPED_TRACE(name);
        openCard();
        // A refused change stores nothing, so alerts are still on when the next round opens its
        // card; both rounds begin from the same state.
        fail();

        turnAlertSwitch();

        EXPECT_THAT(driver.snapshot(), ShowsText("操作失败"));
        EXPECT_TRUE(alertSwitch()->isOn()) << "back to the stored state";
        EXPECT_TRUE(alertsOn());
        EXPECT_FALSE(ActivityHud::isVisible());
        // The toast is gone after 2.1 seconds. The next round looks for the same text and must not
        // find this one.
        driver.advanceClock(2.1);
        EXPECT_THAT(driver.snapshot(), Not(ShowsText("操作失败")));
        // Needed after the offline round only, harmless after the other; without it the rest of
        // the test would run without a connection.
        ImLocalService::shared()->setOnline(true);
    }
}

TEST_F(KOVASessionCardViewControllerTest, APickerCancelledOrConfirmedEmptyCreatesNothing) {
    // The peer is ticked when the picker opens, so tapping his name takes him out and "确定" then
    // confirms an empty choice.
    const std::vector<std::pair<const char*, std::vector<std::string>>> endings{
        {"cancelled", {"取消"}},
        {"confirmed with the peer unticked", {"鲍勃", "确定"}},
    };
    for (const auto& [name, taps] : endings) {
        SCOPED_TRACE(name);
        openCard();
        startDiscussionGroup();

        for (const auto& text : taps) {
            driver.tap(text);
        }
        testing::waitForIdle();

        EXPECT_TRUE(alicesTeams().size() == 1u) << "only the fixture's class group";
        EXPECT_EQ(stack->topViewController(), card);
        EXPECT_THAT(driver.snapshot(), Not(ShowsText("选择联系人")));
        EXPECT_FALSE(ActivityHud::isVisible());
    }
}

TEST_F(KOVASessionCardViewControllerTest, AFriendPickedMakesADiscussionGroupWhoseChatSitsOverTheRoot) {
    for (const auto profile : {ui::DeviceProfile::Phone, ui::DeviceProfile::Tablet}) {
        SCOPED_TRACE(profile == ui::DeviceProfile::Phone ? "phone" : "tablet");
        useDevice(profile);
        openCard();
        const auto root = stack->viewControllers().front();
        // Counted anew in each round, as the group made in the phone round may still be there in
        // the tablet round.
        const auto teamsBefore = alicesTeams().size();
        startDiscussionGroup();

        // Only carol is tapped: bob is ticked already, and a tap would remove him. The new group
        // still has to hold alice, bob and carol.
        driver.tap("卡罗尔");
        driver.tap("确定");
        testing::waitForIdle();

        EXPECT_EQ(alicesTeams().size(), teamsBefore + 1);
        // The stack was root, chat and card. Two screens now mean that the old chat and the card
        // are gone and that back from the new chat leads to the root.
        ASSERT_EQ(stack->viewControllers().size(), 2u);
        EXPECT_EQ(stack->viewControllers().front(), root);
        const auto chat = std::dynamic_pointer_cast<KOVASessionViewController>(stack->topViewController());
        ASSERT_NE(chat, nullptr);
        EXPECT_EQ(chat->session().sessionType, ImSessionType::Team);
        const auto created = ImLocalService::shared()->team(chat->session().sessionId);
        ASSERT_TRUE(created.has_value());
        EXPECT_EQ(created->teamName, "讨论组");
        EXPECT_EQ(created->type, ImTeamTypeNormal);
        EXPECT_EQ(created->owner, "alice");
        EXPECT_THAT(created->members, ElementsAre("alice", "bob", "carol"));
        EXPECT_FALSE(ActivityHud::isVisible());
    }
}

TEST_F(KOVASessionCardViewControllerTest, ADiscussionGroupNotCreatedToastsAndTheCardStays) {
    const std::vector<std::pair<const char*, std::function<void()>>> failures{
        {"offline", [] { ImLocalService::shared()->setOnline(false); }},
        {"refused", [] { ImLocalService::shared()->failNextCall("createTeam", 500); }},
    };
    for (const auto& [name, fail] : failures) {
        SCOPED_TRACE(name);
        openCard();
        startDiscussionGroup();
        // The failure is set after the picker is open and before the choice is confirmed, so it
        // meets the creation of the group and nothing earlier.
        fail();

        driver.tap("卡罗尔");
        driver.tap("确定");
        testing::waitForIdle();

        EXPECT_THAT(driver.snapshot(), ShowsText("创建讨论组失败"));
        EXPECT_EQ(alicesTeams().size(), 1u);
        EXPECT_EQ(stack->topViewController(), card);
        EXPECT_FALSE(ActivityHud::isVisible());
        driver.advanceClock(2.1);
        ImLocalService::shared()->setOnline(true);
    }
}

}  // namespace
}  // namespace parlivo
