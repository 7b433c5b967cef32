/*
 * Exercises the live room screen as a whole: turning its pages by the segment bar, the input bar
 * and keyboard, closing after a kick or a failed login, the status bar and leaving the room. Two
 * simulated clients share one local service, alice on the device and bob on the phone, so an
 * action by bob reaches alice's screen as an event. The live room is pushed over a plain first
 * screen, and a test reads the top of the stack to see whether it has closed. Events and page
 * changes complete on later loop turns, hence the waits before most checks.
 */
#include "messaging/rooms/KOVALiveViewController.h"

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "messaging/managers/KOVAServiceManager.h"
#include "messaging/rooms/KOVAChatroomMemberListViewController.h"
#include "messaging/rooms/chat/KOVAChatroomViewController.h"
#include "messaging/rooms/views/KOVAChatroomSegmentedControl.h"
#include "messaging/rooms/views/KOVAPageScrollView.h"
#include "platform/im/ImChatroomService.h"
#include "platform/im/ImLocalService.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

// bob's rooms "room" and "other", both entered by alice on the device and by bob on the
// phone; alice's live room of "room" is pushed over a first screen.
class KOVALiveViewControllerTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        seedChatroom("room", "bob", {{"alice", 0}});
        seedChatroom("other", "bob", {{"alice", 0}});
        // The service manager is started before the rooms are entered and before the live room
        // exists; TearDown undoes this in reverse order.
        KOVAServiceManager::sharedManager()->start();
        for (const auto* roomId : {"room", "other"}) {
            enter(*phone, roomId);
            enter(*device, roomId);
        }
        first = std::make_shared<ui::ViewController>();
        stack = showInNavigation(first);
        // The room is described by hand here and not taken from the entry above; its id "room" is
        // what ties the screen to the room alice has entered.
        live = KOVALiveViewController::initWithChatroom({"room", "Room room", "bob", "", "", 2});
        stack->pushViewController_animated(live, false);
        testing::waitForIdle();
    }
    void TearDown() override {
        // The screens are released first, then the service manager is shut down, and the base
        // fixture comes last, so nothing is taken away while a screen built on it is still held.
        live.reset();
        stack.reset();
        first.reset();
        KOVAServiceManager::sharedManager()->destory();
        MessagingScreenTest::TearDown();
    }

    // Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper; SetUp
    // goes on with the next room, though the test is already marked as failed.
    static void enter(ImClient& client, const std::string& roomId) {
        bool entered = false;
        client.chatroomService()->enterChatroom({roomId, {}, {}},
                                                [&](const std::optional<ImError>& error, const ImChatroom&,
                                                    const ImChatroomMember&) { entered = !error; });
        testing::waitForIdle();
        ASSERT_TRUE(entered) << roomId;
    }
    // Counts by the text of the device's call log, so it sees alice's exits and not those of bob's
    // client.
    std::size_t exits() const {
        std::size_t count = 0;
        for (const auto& call : device->chatroomService()->callLog().calls()) {
            count += call.find("exitChatroom") != std::string::npos ? 1 : 0;
        }
        return count;
    }
    // The chat's input bar sits in the live room's own view, on its bottom edge.
    void expectInputBarAtTheBottom() {
        const auto& input = live->chatroomViewController()->sessionInputView();
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->superview(), live->view());
        // Equal edges mean that the bar ends exactly where the live room's view does, with neither
        // a gap nor an overhang.
        EXPECT_EQ(input->frame().maxY(), live->view()->bounds().size.height);
    }

    std::shared_ptr<ui::ViewController> first;
    std::shared_ptr<ui::NavigationController> stack;
    std::shared_ptr<KOVALiveViewController> live;
};

TEST_F(KOVALiveViewControllerTest, APageSwitchMovesAppearanceToTheNewPageAndTheInputBarWithTheChat) {
    // The children stand in segment order, chat at 0 and members at 2, so a segment's index is
    // also the index of its page.
    const auto& pages = live->childViewControllers();
    ASSERT_EQ(pages.size(), 3u);
    const auto chat = pages[0];
    const auto members = pages[2];
    EXPECT_EQ(chat, live->chatroomViewController());
    EXPECT_EQ(live->currentChildViewController(), chat);
    EXPECT_TRUE(chat->isAppearing());
    EXPECT_FALSE(pages[1]->isAppearing());
    expectInputBarAtTheBottom();

    // The tap's transitions begin at once; the new page becomes current on a later turn.
    live->actionView()->segmentedControl()->segments()[2]->sendActionsForControlEvents(ui::TouchUpInside);
    // Sending the control event directly, with no wait, shows the state halfway: the pages have
    // already swapped appearance while the current child is still the chat.
    EXPECT_FALSE(chat->isAppearing());
    EXPECT_TRUE(members->isAppearing());
    EXPECT_EQ(live->currentChildViewController(), chat);
    testing::waitForIdle();
    EXPECT_EQ(live->currentChildViewController(), members);
    EXPECT_EQ(live->actionView()->pageView()->viewAtIndex(2), members->view());
    // While another page shows, the input bar hangs in the chat's own view and so moves off with
    // that page. Coming back to the chat puts it into the live room's view again.
    EXPECT_EQ(live->chatroomViewController()->sessionInputView()->superview(), chat->view());

    // The selected segment again: nothing moves.
    driver.tap("在线成员");
    EXPECT_EQ(live->currentChildViewController(), members);
    EXPECT_TRUE(members->isAppearing());

    driver.tap("直播互动");
    testing::waitForIdle();
    EXPECT_EQ(live->currentChildViewController(), chat);
    EXPECT_TRUE(chat->isAppearing());
    EXPECT_FALSE(members->isAppearing());
    expectInputBarAtTheBottom();
}

// Only the segment bar turns the pages: a swipe across them, on a member row or on the table,
// goes to the recognisers under the finger and leaves the page where it is.
TEST_F(KOVALiveViewControllerTest, ASwipeAcrossThePagesGoesToTheirOwnRecognisersAndNeverTurnsThePage) {
    driver.tap("在线成员");
    testing::waitForIdle();
    const auto members =
        std::dynamic_pointer_cast<KOVAChatroomMemberListViewController>(live->childViewControllers()[2]);
    ASSERT_NE(members, nullptr);
    ASSERT_EQ(live->currentChildViewController(), members);
    // The first member row has to be on screen, as the test needs a real cell to swipe on.
    const auto row = members->tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_NE(row, nullptr);

    // The row listens for left swipes and the table for right ones, so each swipe below has
    // exactly one of these two to go to.
    int rowSwipes = 0;
    const auto rowSwipe = std::make_shared<ui::SwipeGestureRecognizer>();
    rowSwipe->setDirection(ui::SwipeGestureRecognizer::Left);
    rowSwipe->addTarget(row, [&](ui::GestureRecognizer&) { ++rowSwipes; });
    row->addGestureRecognizer(rowSwipe);
    int tableSwipes = 0;
    const auto tableSwipe = std::make_shared<ui::SwipeGestureRecognizer>();
    tableSwipe->setDirection(ui::SwipeGestureRecognizer::Right);
    tableSwipe->addTarget(members->tableView(), [&](ui::GestureRecognizer&) { ++tableSwipes; });
    members->tableView()->addGestureRecognizer(tableSwipe);
    const auto pageView = live->actionView()->pageView();
    // Noted before the swipes, so that even a partial scroll would show. Page 2 is the last one,
    // so it is the right swipe that would have a page to turn to.
    const double offset = pageView->scrollView()->contentOffset().x;

    driver.swipe(row, ui::SwipeGestureRecognizer::Left);
    testing::waitForIdle();
    driver.swipe(row, ui::SwipeGestureRecognizer::Right);
    testing::waitForIdle();

    EXPECT_EQ(rowSwipes, 1);
    // The right swipe also begins on the row, but the row's recogniser wants a left one, so the
    // table above it takes the gesture.
    EXPECT_EQ(tableSwipes, 1);
    EXPECT_EQ(live->currentChildViewController(), members);
    EXPECT_EQ(pageView->currentPage(), 2);
    EXPECT_EQ(pageView->scrollView()->contentOffset().x, offset);
}

TEST_F(KOVALiveViewControllerTest, TheKeyboardIsTrackedAndATapOnThePagesPutsItAway) {
    // The tap gives the text field focus, and the live room must notice the keyboard that this
    // brings up.
    driver.tap(driver.findByKind<ui::TextField>());
    EXPECT_TRUE(live->keyboradIsShown());

    // The tap lands on the pages and not on a control; it has to clear the tracked flag and also
    // take focus from the field.
    driver.tapAt(live->actionView(), {100, 100});
    EXPECT_FALSE(live->keyboradIsShown());
    EXPECT_FALSE(driver.findByKind<ui::TextField>()->isFirstResponder());
}

TEST_F(KOVALiveViewControllerTest, OnlyAKickFromThisRoomClosesIt) {
    const auto kick = [&](const std::string& roomId) {
        // Starting at -1 makes the check below fail both when the kick is refused and when its
        // handler never runs.
        int code = -1;
        phone->chatroomService()->kickMember(
            {roomId, "alice"}, [&](const std::optional<ImError>& error) { code = testing::codeOf(error); });
        testing::waitForIdle();
        ASSERT_EQ(code, 0);
    };

    // alice is in both rooms, so this kick reaches the same client as the next one; the screen has
    // to compare room ids before it closes.
    kick("other");
    EXPECT_EQ(topScreen(stack), live);
    EXPECT_FALSE(driver.exists("你被踢出聊天室"));

    kick("room");
    EXPECT_TRUE(driver.exists("你被踢出聊天室"));
    EXPECT_EQ(topScreen(stack), first);
}

TEST_F(KOVALiveViewControllerTest, AFailedAutomaticLoginToAnyRoomClosesIt) {
    // The room is removed before the connection drops, so that on return the automatic login to
    // "other" fails while "room" still exists. Unlike a kick, this failure closes the screen
    // although it concerns a different room.
    ImLocalService::shared()->chatrooms().removeRoom("other");
    ImLocalService::shared()->setOnline(false);
    testing::waitForIdle();
    // Losing the connection is not enough to close the room; it closes after the reconnection,
    // when the login fails.
    EXPECT_EQ(topScreen(stack), live);
    ImLocalService::shared()->setOnline(true);
    testing::waitForIdle();

    EXPECT_TRUE(driver.exists("chatroom autoLoginFailed failed : 13002"));
    EXPECT_EQ(topScreen(stack), first);
}

TEST_F(KOVALiveViewControllerTest, TheStatusBarIsLightWhileTheRoomShowsAndDefaultOtherwise) {
    using Style = ui::Application::StatusBarStyle;
    // Reads the style anew at each call, since every transition below may change it.
    const auto style = [] { return ui::Application::sharedApplication().statusBarStyle(); };
    EXPECT_EQ(style(), Style::LightContent);

    stack->pushViewController_animated(std::make_shared<ui::ViewController>(), true);
    testing::waitForIdle();
    EXPECT_EQ(style(), Style::Default);

    stack->popViewControllerAnimated(true);
    testing::waitForIdle();
    EXPECT_EQ(topScreen(stack), live);
    EXPECT_EQ(style(), Style::LightContent);

    stack->popViewControllerAnimated(true);
    testing::waitForIdle();
    // Leaving for good must restore the default style just as covering the room with another
    // screen does.
    EXPECT_EQ(topScreen(stack), first);
    EXPECT_EQ(style(), Style::Default);
}

TEST_F(KOVALiveViewControllerTest, PoppingLeavesTheRoomOnce) {
    stack->popViewControllerAnimated(false);
    // Dropping the test's own reference lets the controller be destroyed as well, so an exit sent
    // on the pop and again on destruction would count as 2.
    live.reset();
    testing::waitForIdle();

    EXPECT_EQ(exits(), 1u);
}

}  // namespace
}  // namespace parlivo
