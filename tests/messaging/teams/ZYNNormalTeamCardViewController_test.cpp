/*
 * Exercises the card screen of a discussion group through its real view: the tests tap, type and
 * answer alerts, then compare what the screen shows with what the local service holds. The
 * fixture's openCard must run before its other helpers that use the card, because it fills the
 * stack and card they rely on. Requests finish asynchronously, so a test waits for idle between an
 * action and its checks. Failures are armed on the shared local service just before the action
 * they should hit, and the same action is often repeated afterwards to see it succeed.
 */
#include "messaging/teams/cards/ZYNNormalTeamCardViewController.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "messaging/home/MessageController.h"
#include "platform/chatkit/teamcard/ChatKitTeamSwitchCell.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImTeamService.h"
#include "platform/ui/Driver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Switch.h"
#include "platform/widgets/ActivityHud.h"
#include "tests/support/messaging/MessagingAccounts.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;
using testing::ImContactsFixture;
using ::testing::Not;
using testing::ShowsText;
using testing::ShowsTextsInOrder;

// alice's card of her discussion group "讨论组" (alice owns it; bob and carol are in it), pushed
// over a plain first screen as the chat screen pushes it.
class ZYNNormalTeamCardTest : public testing::MessagingScreenTest {
  protected:
    // The contacts have to be declared before any test body runs, since openCard dereferences the
    // group it looks up without checking for an empty result.
    void SetUp() override {
        MessagingScreenTest::SetUp();
        ASSERT_TRUE(declareContacts());
    }

    // Builds a new stack and a new card on each call, so a looping test can call it again after
    // changing the account or the group. A given under screen lies between the first screen and
    // the card; null leaves just those two. The wait at the end lets the first member fetch
    // finish, so tests start from a filled or a failed grid.
    void openCard(const std::shared_ptr<ui::ViewController>& under = nullptr) {
        stack = showInNavigation(std::make_shared<ui::ViewController>());
        if (under) {
            stack->pushViewController_animated(under, false);
        }
        card = ZYNNormalTeamCardViewController::initWithTeam(*device->teamService()->teamById(kGroup));
        stack->pushViewController_animated(card, true);
        testing::waitForIdle();
    }

    // Reads what the card displays, while members() reads the service's own record. Checking both
    // tells a change that was merely drawn from one that was really made.
    std::vector<std::string> grid() const { return card->headerView()->uids(); }
    std::vector<std::string> members() const { return ImLocalService::shared()->team(kGroup)->members; }
    // Counts over the device's whole log, including calls made while the card was opening. The
    // leading dot and the opening bracket make the name match as a whole, so "addUsers" does not
    // count a call whose name merely starts with it.
    int callsOf(const std::string& operation) const {
        const auto calls = device->teamService()->callLog().calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.find("." + operation + "(") != std::string::npos;
        }));
    }

    // An empty name types nothing but still presses 确认, which is how an unfilled alert gets
    // submitted.
    void rename(const std::string& name) {
        driver.tap("讨论组名称");
        EXPECT_EQ(alertMessage(), "修改讨论组名称");
        if (!name.empty()) {
            driver.type(name);
        }
        driver.pressAlertButton("确认");
        testing::waitForIdle();
    }

    static constexpr const char* kGroup = ImContactsFixture::kGroupTeamId;
    std::shared_ptr<ui::NavigationController> stack;
    std::shared_ptr<ZYNNormalTeamCardViewController> card;
};

TEST_F(ZYNNormalTeamCardTest, TheOwnersGridOffersAddAndRemoveAnyOtherMembersAddAlone) {
    struct Case {
        const char* account;
        bool removeOffered;
    };
    // The card is opened again after each sign-in, so the operators seen belong to the account
    // just signed in.
    for (const auto& c : {Case{"alice", true}, Case{"bob", false}}) {
        SCOPED_TRACE(c.account);
        ASSERT_TRUE(signIn(*device, c.account));
        openCard();

        EXPECT_EQ(card->title(), "讨论组");
        EXPECT_THAT(grid(), ElementsAre("alice", "bob", "carol"));
        EXPECT_TRUE(driver.exists("+"));
        EXPECT_EQ(driver.exists("-"), c.removeOffered);
        EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"讨论组名称", "讨论组", "消息提醒", "退出讨论组"}));
    }
}

TEST_F(ZYNNormalTeamCardTest, InvitedFriendsJoinTheGridAndThePickerLeavesOutTheMembers) {
    openCard();
    driver.tap("+");
    const auto picker = presentedScreen<ChatKitContactPicker>(stack);
    ASSERT_TRUE(picker);
    // This driver searches the picker's view alone. The members' names may also be on the card
    // beneath, which would spoil the checks that the picker leaves them out.
    ui::Driver inPicker(picker->view());
    EXPECT_TRUE(inPicker.exists("lily"));
    for (const auto* member : {"alice", "bob", "carol"}) {
        EXPECT_FALSE(inPicker.exists(member)) << member;
    }
    driver.tap("lily");
    driver.tap("zhangsan");
    driver.tap("确定");
    testing::waitForIdle();

    // The group's update, heard at once, fetches the members again: the grid ends in the
    // service's order.
    EXPECT_THAT(grid(), ElementsAre("alice", "bob", "carol", "lily", "zhangsan"));
    EXPECT_THAT(members(), ::testing::IsSupersetOf({"lily", "zhangsan"}));
    EXPECT_EQ(card->currentOpera(), ZYNNormalTeamCardViewController::OperaNone);
    EXPECT_FALSE(ActivityHud::isVisible());
}

TEST_F(ZYNNormalTeamCardTest, AnInvitationNotMadeSendsNothingAndAFailedOneToasts) {
    openCard();
    const auto pickAndClose = [&](const std::vector<std::string>& friends, const char* button) {
        driver.tap("+");
        for (const auto& each : friends) {
            driver.tap(each);
        }
        driver.tap(button);
        testing::waitForIdle();
    };
    pickAndClose({"lily"}, "取消");
    EXPECT_EQ(card->currentOpera(), ZYNNormalTeamCardViewController::OperaNone);
    // Confirms with nobody picked. The count that follows covers this and the cancelled pick
    // together, so neither may have sent a request.
    pickAndClose({}, "确定");
    EXPECT_EQ(callsOf("addUsers"), 0);

    // Arms a failure for the next addUsers alone, so it has to come after the attempts that must
    // send nothing.
    ImLocalService::shared()->failNextCall("addUsers", 500);
    pickAndClose({"lily"}, "确定");
    EXPECT_THAT(driver.snapshot(), ShowsText("邀请失败"));
    EXPECT_THAT(grid(), ElementsAre("alice", "bob", "carol"));
    EXPECT_EQ(card->currentOpera(), ZYNNormalTeamCardViewController::OperaNone);
}

// The team-update re-fetch redraws in the service's order, so the grid's own insertion is seen
// by adding to it directly.
TEST_F(ZYNNormalTeamCardTest, MembersAddedToTheGridGoToItsFrontInTheirOrderBeforeTheOperators) {
    openCard();
    ASSERT_TRUE(driver.exists("-"));
    // From alice, bob, carol, the pair goes in front as a block in its given order: lily,
    // zhangsan, alice, bob, carol. The later call then puts dave ahead of lily. The grid's uids do
    // not include the operators, which is why those are looked for on the screen.
    card->addHeaderDatas({{kGroup, "lily"}, {kGroup, "zhangsan"}});
    EXPECT_THAT(grid(), ElementsAre("lily", "zhangsan", "alice", "bob", "carol"));
    card->addMembers({ChatKitTeamCardMember({kGroup, "dave"})});
    EXPECT_THAT(grid(), ElementsAre("dave", "lily", "zhangsan", "alice", "bob", "carol"));
    driver.settle();
    EXPECT_TRUE(driver.exists("+"));
    EXPECT_TRUE(driver.exists("-"));
}

TEST_F(ZYNNormalTeamCardTest, HandingTheGroupOverMakesTheFetchedRecordTheOwnersAndStaysOnTheCard) {
    openCard();
    EXPECT_EQ(card->teamInfo("bob")->type, ImTeamMemberTypeNormal);
    // Someone outside the group has no record, so teamInfo gives an empty optional and not a
    // default member.
    EXPECT_EQ(card->teamInfo("lily"), std::nullopt);

    ImLocalService::shared()->failNextCall("transferOwner", 500);
    card->transferOwner_isLeave("bob", false);
    testing::waitForIdle();
    EXPECT_THAT(driver.snapshot(), ShowsText("修改失败"));
    // A refused handover must leave both sides alone: bob's record on the card stays normal and
    // the service still names alice as owner.
    EXPECT_EQ(card->teamInfo("bob")->type, ImTeamMemberTypeNormal);
    EXPECT_EQ(ImLocalService::shared()->team(kGroup)->owner, "alice");
    driver.advanceClock(3.1);

    struct Case {
        const char* newOwner;
        bool isLeave;
    };
    for (const auto& c : {Case{"bob", false}, Case{"carol", true}}) {
        SCOPED_TRACE(c.newOwner);
        if (c.isLeave) {
            // The first round made bob the owner, so the group is put back under alice with all
            // three members, and a new card is opened on it before she hands over to carol.
            ImLocalService::shared()->putTeam({kGroup,
                                               ImContactsFixture::kGroupTeamName,
                                               ImTeamTypeNormal,
                                               "alice",
                                               {"alice", "bob", "carol"}});
            openCard();
        }
        card->transferOwner_isLeave(c.newOwner, c.isLeave);
        testing::waitForIdle();
        EXPECT_THAT(driver.snapshot(), ShowsText("修改成功"));
        EXPECT_EQ(card->teamInfo(c.newOwner)->type, ImTeamMemberTypeOwner);
        EXPECT_EQ(ImLocalService::shared()->team(kGroup)->owner, c.newOwner);
        const auto stillIn = members();
        // The search result must be the opposite of isLeave: after bob's round alice is still a
        // member, after carol's she is gone.
        EXPECT_EQ(std::find(stillIn.begin(), stillIn.end(), "alice") != stillIn.end(), !c.isLeave);
        // Holds for both rounds: even a handover that takes alice out of the group does not close
        // the card, unlike quitting.
        EXPECT_EQ(topScreen(stack), card);
        // Both rounds expect the same 修改成功, so the clock moves on to keep a toast from bob's round
        // from passing for carol's.
        driver.advanceClock(3.1);
    }
}

TEST_F(ZYNNormalTeamCardTest, RemoveModeStaysOnAfterARemovalUntilTheOperatorIsPressedAgain) {
    openCard();
    EXPECT_FALSE(driver.existsId("remove-carol"));
    driver.tap("-");

    ImLocalService::shared()->failNextCall("kickUsers", 500);
    driver.tapId("remove-carol");
    testing::waitForIdle();
    EXPECT_THAT(driver.snapshot(), ShowsText("移除失败"));
    EXPECT_THAT(grid(), ElementsAre("alice", "bob", "carol"));

    // The operator is not pressed again before this retry, so finding the remove button also shows
    // that the failed attempt left remove mode on.
    driver.tapId("remove-carol");
    testing::waitForIdle();
    EXPECT_THAT(grid(), ElementsAre("alice", "bob"));
    EXPECT_THAT(members(), Not(::testing::Contains("carol")));
    EXPECT_TRUE(driver.existsId("remove-bob")) << "still removing";

    driver.tap("-");
    EXPECT_FALSE(driver.existsId("remove-bob"));
}

TEST_F(ZYNNormalTeamCardTest, RenamingSendsAFilledNameAndTheTitleFollowsIt) {
    openCard();
    // Comes before any other rename, so a count of zero proves that the unfilled alert sent
    // nothing.
    rename("");
    EXPECT_EQ(callsOf("updateTeamName"), 0);

    ImLocalService::shared()->failNextCall("updateTeamName", 500);
    rename("英语角");
    EXPECT_THAT(driver.snapshot(), ShowsText("修改失败"));
    EXPECT_EQ(card->title(), "讨论组");

    driver.advanceClock(3.1);
    rename("英语角");
    EXPECT_THAT(driver.snapshot(), ShowsText("修改成功"));
    // The title appears in three places, the controller, its navigation item and the name row, and
    // all must follow a successful rename.
    EXPECT_EQ(card->title(), "英语角");
    EXPECT_EQ(card->navigationItem()->title(), "英语角");
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"讨论组名称", "英语角"}));
}

TEST_F(ZYNNormalTeamCardTest, QuittingReturnsToTheMessagingHomeOrElseTheRoot) {
    struct Case {
        const char* what;
        bool homeOnStack;
    };
    for (const auto& c : {Case{"a stack with the home", true}, Case{"a stack without it", false}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(signIn(*device, "alice"));
        // With a home the stack is first screen, home, card; without one openCard gets null and
        // the card lies directly on the first screen.
        auto home = c.homeOnStack ? std::make_shared<MessageController>() : nullptr;
        openCard(home);
        ImLocalService::shared()->failNextCall("quitTeam", 500);
        driver.tap("退出讨论组");
        EXPECT_EQ(alertMessage(), "确认退出讨论组?");
        driver.pressAlertButton("确认");
        testing::waitForIdle();
        EXPECT_THAT(driver.snapshot(), ShowsText("退出失败"));
        // A failed quit must not leave the screen, so the second attempt can start from the same
        // card.
        EXPECT_EQ(topScreen(stack), card);

        driver.tap("退出讨论组");
        driver.pressAlertButton("确认");
        testing::waitForIdle();
        EXPECT_FALSE(device->teamService()->isMyTeam(kGroup));
        EXPECT_EQ(topScreen(stack),
                  c.homeOnStack ? std::shared_ptr<ui::ViewController>(home) : rootScreen(stack));
        // Alice has just left the group, and the next round's openCard needs to find it again with
        // her as owner.
        ImLocalService::shared()->putTeam(
            {kGroup, "讨论组", ImTeamTypeNormal, "alice", {"alice", "bob", "carol"}});
    }
}

TEST_F(ZYNNormalTeamCardTest, ATurnOfTheAlertSwitchThatFailsSpringsBack) {
    openCard();
    // Looks the switch up anew at each use, so a row rebuilt after a request cannot leave the test
    // holding an old switch.
    const auto alertSwitch = [&] { return driver.findByKind<ChatKitTeamSwitchCell>()->switcher(); };
    ASSERT_TRUE(alertSwitch()->isOn());
    ImLocalService::shared()->failNextCall("updateNotifyState", 500);
    driver.tap(alertSwitch());
    testing::waitForIdle();
    EXPECT_TRUE(alertSwitch()->isOn());

    driver.tap(alertSwitch());
    testing::waitForIdle();
    EXPECT_FALSE(alertSwitch()->isOn());
    EXPECT_FALSE(device->teamService()->teamById(kGroup)->notifyForNewMsg);
}

TEST_F(ZYNNormalTeamCardTest, AnUpdateOfThisGroupFetchesAgainAndOneOfAnotherTeamIsIgnored) {
    openCard();
    // Opening the card has already fetched the members, so the other team's update is judged
    // against this count and not against zero.
    const int fetches = callsOf("fetchTeamMembers");
    phone->teamService()->updateTeamName("Class A", ImContactsFixture::kClassTeamId, nullptr);
    testing::waitForIdle();
    EXPECT_EQ(callsOf("fetchTeamMembers"), fetches);
    EXPECT_EQ(card->title(), "讨论组");

    // Failing the second fetch separates the two effects of an update: the title still takes the
    // new name, while the grid is emptied and the fetch error is shown.
    ImLocalService::shared()->failNextCall("fetchTeamMembers", 500);
    phone->teamService()->updateTeamName("英语角", kGroup, nullptr);
    testing::waitForIdle();
    EXPECT_EQ(card->title(), "英语角");
    EXPECT_THAT(driver.snapshot(), ShowsText("拉好友失败"));
    EXPECT_THAT(grid(), ::testing::IsEmpty());
}

TEST_F(ZYNNormalTeamCardTest, AFailedFirstFetchShowsBothToastsAndNoRows) {
    struct Case {
        int code;
        const char* toast;
    };
    // Code 810 has a toast of its own and 500 gets the general one; the second toast, 讨论组成员获取失败,
    // must appear with either.
    for (const auto& c : {Case{810, "你已经不在讨论组里"}, Case{500, "拉好友失败"}}) {
        SCOPED_TRACE(c.code);
        ImLocalService::shared()->failNextCall("fetchTeamMembers", c.code);
        openCard();

        EXPECT_THAT(driver.snapshot(), ShowsText(c.toast));
        EXPECT_THAT(driver.snapshot(), ShowsText("讨论组成员获取失败"));
        EXPECT_THAT(driver.snapshot(), Not(ShowsText("讨论组名称")));
        EXPECT_THAT(grid(), ::testing::IsEmpty());
        // The add operator does not depend on the fetched members, so it stays although the grid
        // and the rows are empty.
        EXPECT_TRUE(driver.exists("+"));
        driver.advanceClock(3.1);
    }
}

}  // namespace
}  // namespace parlivo
