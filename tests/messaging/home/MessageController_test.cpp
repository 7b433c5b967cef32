// The messaging home: the two pages under their switch, the unread counts on its buttons,
// the "+" menu and the groups it creates.
#include "messaging/home/MessageController.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/BaseNavigationController.h"
#include "messaging/contacts/KOVAContactViewController.h"
#include "messaging/conversations/KOVASessionListViewController.h"
#include "messaging/home/MessageView.h"
#include "messaging/home/MsgHomeButton.h"
#include "messaging/managers/KOVANotificationCenter.h"
#include "messaging/managers/KOVAServiceManager.h"
#include "messaging/session/KOVASessionViewController.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImSystemNotificationService.h"
#include "platform/im/ImTeamService.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/widgets/ActivityHud.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;
using ::testing::Not;
using testing::ShowsText;

class MessageControllerTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        declareFriendsAndGroups();
        provider->userNames = {{"bob", "Bob"}, {"carol", "Carol"}};
    }

    // Each call builds a new home and a new stack and drops the old ones, so a test can start over
    // on another device or with other counts.
    void openHome() {
        home = std::make_shared<MessageController>();
        stack = showInNavigation(home);
        testing::waitForIdle();
    }

    // Returns a reference into the current home, so ask again after each `openHome` and do not
    // keep the result.
    const std::shared_ptr<MsgHomeButton>& sessionsButton() const {
        return home->msgView()->btn_conversation();
    }
    const std::shared_ptr<MsgHomeButton>& contactsButton() const { return home->msgView()->btn_contactor(); }
    // What a badge shows: its number, or "" while hidden.
    static std::string badgeOf(const MsgHomeButton& button) {
        // The hidden flag decides first; a number left in a hidden label does not count as shown.
        return button.lal_unReadNum()->isHidden() ? "" : button.lal_unReadNum()->text();
    }

    // The "+" is the first of the right bar buttons. The row is then tapped by its title, so `row`
    // must match the menu's text exactly.
    void chooseMenuRow(const std::string& row) {
        driver.tap(home->navigationItem()->rightBarButtonItems().front()->customView());
        driver.tap(row);
    }

    // Leaves out the two groups that are there before a test begins, so what remains was created
    // by the test itself.
    std::vector<ImTeam> alicesNewTeams() const {
        std::vector<ImTeam> made;
        for (const auto& team : device->teamService()->allMyTeams()) {
            if (team.teamId != "class-1" && team.teamId != kDiscussionGroup) {
                made.push_back(team);
            }
        }
        return made;
    }

    std::vector<std::string> membersOf(const std::string& teamId) const {
        std::vector<std::string> ids;
        device->teamService()->fetchTeamMembers(
            teamId, [&](const std::optional<ImError>&, const std::vector<ImTeamMember>& members) {
                for (const auto& member : members) {
                    ids.push_back(member.userId);
                }
            });
        // The callback writes to the local `ids` by reference, so the fetch has to finish before
        // this function returns.
        testing::waitForIdle();
        return ids;
    }

    std::shared_ptr<MessageController> home;
    std::shared_ptr<BaseNavigationController> stack;
};

TEST_F(MessageControllerTest, TheSwitchShowsOnePageAtATimeByTapOrSwipe) {
    struct Case {
        ui::DeviceProfile device;
        double width;
    };
    for (const auto& c : {Case{ui::DeviceProfile::Phone, 320}, Case{ui::DeviceProfile::Tablet, 768}}) {
        SCOPED_TRACE(c.width);
        // The device is chosen before the home is built, so the whole layout is made for that
        // screen size.
        useDevice(c.device);
        openHome();
        const auto& view = home->msgView();
        const auto pageX = [&](const std::shared_ptr<ui::ViewController>& page) {
            // The page's position as seen from the message view, however the pages are nested or
            // scrolled: 0 is the page on show, plus or minus one width is a page beside it.
            return page->view()->convertRect_toView(page->view()->bounds(), view.get()).origin.x;
        };
        EXPECT_EQ(home->title(), "消息");
        EXPECT_EQ(pageX(home->sessionView()), 0);
        EXPECT_EQ(pageX(home->contactoView()), c.width);
        EXPECT_TRUE(sessionsButton()->sectionIsSelect());

        driver.tap("通讯录");
        EXPECT_EQ(pageX(home->contactoView()), 0);
        EXPECT_EQ(pageX(home->sessionView()), -c.width);
        // The line sits under the selected half of the switch: x is 160 on the phone and 384 on
        // the tablet for the second page, 0 for the first.
        EXPECT_EQ(view->lineView()->frame().origin.x, c.width / 2);
        EXPECT_TRUE(contactsButton()->sectionIsSelect());
        EXPECT_FALSE(sessionsButton()->sectionIsSelect());

        driver.tap("通讯录");  // the selected one again: nothing moves
        EXPECT_EQ(pageX(home->contactoView()), 0);

        // Swiping right goes back to the first page, and swiping left moves on to the second. Line
        // and selected button must follow just as they do for a tap.
        driver.swipe(view, ui::SwipeGestureRecognizer::Right);
        EXPECT_EQ(pageX(home->sessionView()), 0);
        EXPECT_EQ(view->lineView()->frame().origin.x, 0);
        EXPECT_TRUE(sessionsButton()->sectionIsSelect());

        driver.swipe(view, ui::SwipeGestureRecognizer::Left);
        EXPECT_EQ(pageX(home->contactoView()), 0);
    }
}

TEST_F(MessageControllerTest, TheBadgesSitAtTheButtonsRightEdgeScaledToTheDevice) {
    struct Case {
        ui::DeviceProfile device;
        ui::Rect badge;
    };
    // A button takes half the screen, 160 or 384 wide. Both badges end 10 before that edge, 130 +
    // 20 = 150 and 344 + 30 = 374, and both are centred at a height of 22, 12 + 10 and 7 + 15.
    // Only the size of the badge grows with the device.
    for (const auto& c : {Case{ui::DeviceProfile::Phone, {130, 12, 20, 20}},
                          Case{ui::DeviceProfile::Tablet, {344, 7, 30, 30}}}) {
        SCOPED_TRACE(ui::toString(c.badge));
        useDevice(c.device);
        openHome();
        EXPECT_EQ(sessionsButton()->lal_unReadNum()->frame(), c.badge);
        EXPECT_EQ(contactsButton()->frame().origin.x, ui::Screen::mainScreen().bounds().size.width / 2);
    }
}

TEST_F(MessageControllerTest, TheSessionsBadgeFollowsTheUnreadTotalAndHidesAtNought) {
    openHome();
    EXPECT_EQ(badgeOf(*sessionsButton()), "");

    // Enough messages for three digits: the badge gives the full number and is not cut off at 99.
    // The loop only queues the messages, and one wait after it covers them all.
    for (int number = 0; number < 150; ++number) {
        ASSERT_EQ(phone->chatService()->sendMessage(textMessage("消息"), testing::kToAlice), std::nullopt);
    }
    testing::waitForIdle();
    EXPECT_EQ(badgeOf(*sessionsButton()), "150");
    EXPECT_THAT(driver.snapshot(), ShowsText("150"));

    // The home is made anew (the tab bar rebuilt its tabs): it starts from the current count.
    openHome();
    EXPECT_EQ(badgeOf(*sessionsButton()), "150");

    // Every unread message is from bob, so reading this one session brings the total to nought.
    device->conversationService()->markAllMessagesReadInSession(testing::kToBob);
    testing::waitForIdle();
    EXPECT_EQ(badgeOf(*sessionsButton()), "");

    sendFrom(*phone, textMessage("还在吗"), testing::kToAlice);
    EXPECT_EQ(badgeOf(*sessionsButton()), "1");
    // The other way to nought: the unread message is deleted, not read.
    device->conversationService()->deleteAllMessages();
    testing::waitForIdle();
    EXPECT_EQ(badgeOf(*sessionsButton()), "");
    // The stored count has to be back at nought too, not just the label hidden.
    EXPECT_EQ(home->sessionUnreadCount(), 0);
}

TEST_F(MessageControllerTest, TheContactsBadgeCountsRequestsWhileTextNoticesChangeNoBadge) {
    KOVAServiceManager::sharedManager()->start();
    KOVANotificationCenter::sharedCenter()->start();
    ImSystemNotification request;
    request.type = ImSystemNotificationTypeFriendAdd;
    request.sourceID = "carol";
    // Three requests are waiting before the home is built, and two more arrive while it is open:
    // the badge starts at 3 and moves to 5.
    testing::postSystemNotifications("alice", request, 3);
    openHome();
    EXPECT_EQ(badgeOf(*contactsButton()), "3");

    testing::postSystemNotifications("alice", request, 2);
    testing::waitForIdle();
    EXPECT_EQ(badgeOf(*contactsButton()), "5");

    ImCustomSystemNotification notice;
    notice.content = Value{{"id", 2}, {"content", "明天交作业"}}.dump();
    notice.sendToOnlineUsersOnly = false;
    phone->systemNotificationService()->sendCustomNotification(notice, testing::kToAlice, nullptr);
    testing::waitForIdle();

    // The home does keep a count of text notices, but neither button shows it: the contacts badge
    // stays at 5 and the sessions badge stays hidden.
    EXPECT_EQ(home->customSystemUnreadCount(), 1);
    EXPECT_EQ(badgeOf(*contactsButton()), "5");
    EXPECT_EQ(badgeOf(*sessionsButton()), "");
}

TEST_F(MessageControllerTest, TheMenuRowsAndTheBarButtonsOpenTheirScreens) {
    struct Case {
        std::string row;  // empty: the bar button below
        // A plain function pointer, so the lambdas below can capture nothing and are handed the
        // home instead. Null means that the case goes through the menu.
        std::shared_ptr<ui::View> (*button)(MessageController&);
        std::string title;
    };
    const std::vector<Case> cases{
        {"添加好友", nullptr, "添加好友"},
        {"搜索班课群", nullptr, "搜索加入群组"},
        {"", [](MessageController& home) { return home.navigationItem()->leftBarButtonItem()->customView(); },
         "设置"},
        {"",
         [](MessageController& home) {
             // The second of the right bar buttons; the first one is the "+" that `chooseMenuRow`
             // taps.
             return home.navigationItem()->rightBarButtonItems().at(1)->customView();
         },
         "搜索"},
    };
    openHome();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        if (c.button) {
            driver.tap(c.button(*home));
        } else {
            chooseMenuRow(c.row);
        }
        driver.settle();
        // The home and exactly one screen above it. The pop below puts the stack back to the home
        // alone, since all the cases share it.
        ASSERT_EQ(stack->viewControllers().size(), 2u);
        EXPECT_EQ(topScreen(stack)->title(), c.title);
        stack->popViewControllerAnimated(false);
        driver.settle();
    }
}

TEST_F(MessageControllerTest, ADiscussionGroupIsMadeOfTheUserAndThoseChosenAndNothingWithoutThem) {
    openHome();
    chooseMenuRow("创建讨论组");
    EXPECT_THAT(driver.snapshot(), ShowsText("选择联系人"));
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("alice")));  // the user is not offered
    // Confirming with nobody chosen creates no group, opens no chat and leaves no progress display
    // behind.
    pickInPicker({});
    EXPECT_TRUE(alicesNewTeams().empty());
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_FALSE(ActivityHud::isVisible());

    chooseMenuRow("创建讨论组");
    pickInPicker({"Carol", "Bob"});

    const auto made = alicesNewTeams();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].teamName, "讨论组");
    EXPECT_EQ(made[0].type, ImTeamTypeNormal);
    // The order matters to this matcher: the creator comes first, then the others in the order
    // they were picked, Carol before Bob.
    EXPECT_THAT(membersOf(made[0].teamId), ElementsAre("alice", "carol", "bob"));
    const auto chat = topScreen<KOVASessionViewController>(stack);
    ASSERT_NE(chat, nullptr);
    // The chat that opens belongs to the new group, matched by its id and by the team type of the
    // session.
    EXPECT_EQ(chat->session(), ImSession::make(made[0].teamId, ImSessionType::Team));
    EXPECT_FALSE(ActivityHud::isVisible());
}

TEST_F(MessageControllerTest, AClassGroupOfTheUserAloneIsMadeAndItsChatOpens) {
    openHome();
    chooseMenuRow("创建班课群");
    // Unlike a discussion group, a class group is made even when nobody is chosen; the user is
    // then its owner and only member.
    pickInPicker({});

    const auto made = alicesNewTeams();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].teamName, "班课群");
    EXPECT_EQ(made[0].type, ImTeamTypeAdvanced);
    EXPECT_EQ(made[0].owner, "alice");
    EXPECT_THAT(membersOf(made[0].teamId), ElementsAre("alice"));
    const auto chat = topScreen<KOVASessionViewController>(stack);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->session(), ImSession::make(made[0].teamId, ImSessionType::Team));
}

TEST_F(MessageControllerTest, AClassGroupInvitesThoseChosenWithItsPostscript) {
    openHome();
    chooseMenuRow("创建班课群");
    pickInPicker({"Bob"});

    const auto made = alicesNewTeams();
    ASSERT_EQ(made.size(), 1u);
    // Looked up on bob's phone, the receiving side. The limit of 10 leaves room for a second
    // invitation to be seen, so the size check below really means one.
    const auto invitations = phone->systemNotificationService()->fetchSystemNotifications(std::nullopt, 10);
    ASSERT_EQ(invitations.size(), 1u);
    EXPECT_EQ(invitations[0].type, ImSystemNotificationTypeTeamInvite);
    EXPECT_EQ(invitations[0].targetID, made[0].teamId);
    EXPECT_EQ(invitations[0].postscript, "邀请你加入群组");
}

TEST_F(MessageControllerTest, AFailedCreationShowsItsToastAndOpensNothing) {
    struct Case {
        const char* name;
        bool online;
    };
    // Two ways to fail: the service answers with an error, or the client cannot reach it. The user
    // must see the same toast for both.
    for (const auto& c : {Case{"refused", true}, Case{"offline", false}}) {
        SCOPED_TRACE(c.name);
        openHome();
        if (c.online) {
            // Set after the home is open, and tied to the call that creates a group, so nothing
            // but the creation itself fails.
            ImLocalService::shared()->failNextCall("createTeam", 500);
        } else {
            ImLocalService::shared()->setOnline(false);
        }
        chooseMenuRow("创建讨论组");
        pickInPicker({"Bob"});

        EXPECT_THAT(driver.snapshot(), ShowsText("创建失败"));
        EXPECT_EQ(stack->viewControllers().size(), 1u);
        EXPECT_FALSE(ActivityHud::isVisible());
        // Back online before the groups are read.
        ImLocalService::shared()->setOnline(true);
        EXPECT_TRUE(alicesNewTeams().empty());
        // Lets the toast run out, so that the next round cannot find this one and take it for its
        // own.
        driver.advanceClock(2.1);
        EXPECT_THAT(driver.snapshot(), Not(ShowsText("创建失败")));
    }
}

}  // namespace
}  // namespace parlivo
