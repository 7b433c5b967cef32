// The messaging tab bar: its four tabs, the unread badges fed by the messaging client, its
// rotation and status bar, the calls pushed on its stacks, and where `instance` finds it; the
// about screen it leads to.
#include "messaging/home/KOVAMainTabController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "messaging/calls/KOVANetChatViewController.h"
#include "messaging/calls/KOVAVideoChatViewController.h"
#include "messaging/contacts/KOVAContactViewController.h"
#include "messaging/conversations/KOVASessionListViewController.h"
#include "messaging/managers/KOVANotificationCenter.h"
#include "messaging/managers/KOVAServiceManager.h"
#include "messaging/navigation/KOVANavigationHandler.h"
#include "messaging/rooms/KOVAChatroomListViewController.h"
#include "messaging/session/KOVASessionViewController.h"
#include "messaging/settings/KOVAAboutViewController.h"
#include "messaging/settings/general/KOVASettingViewController.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/Value.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImSystemNotificationService.h"
#include "platform/media/CameraPermission.h"
#include "platform/media/RecordPermission.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/Application.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerTransition.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarItem.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

class KOVAMainTabControllerTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        declareFriendsAndGroups();
        // Both managers run before any tabs are built or notices are sent, so the counts are being
        // followed from the start.
        KOVAServiceManager::sharedManager()->start();
        KOVANotificationCenter::sharedCenter()->start();
    }
    void TearDown() override {
        // Stopped before the base fixture goes, the reverse of the order in `SetUp`.
        KOVAServiceManager::sharedManager()->destory();
        MessagingScreenTest::TearDown();
    }

    // Whatever should count in the first badges has to be sent before this call; what comes after
    // it tests the live updates.
    std::shared_ptr<KOVAMainTabController> showTabs() {
        auto tabs = show(std::make_shared<KOVAMainTabController>());
        testing::waitForIdle();
        return tabs;
    }
    // Sends identical notices from the phone to alice. The single wait after the loop also lets
    // anything posted earlier arrive, so a caller can read the badges straight away.
    void sendCustomNotices(int count) {
        for (int number = 0; number < count; ++number) {
            ImCustomSystemNotification notice;
            notice.content = Value{{"id", 2}, {"content", "明天交作业"}}.dump();
            notice.sendToOnlineUsersOnly = false;
            phone->systemNotificationService()->sendCustomNotification(notice, testing::kToAlice, nullptr);
        }
        testing::waitForIdle();
    }
    // The badge of each tab, "" for none.
    static std::vector<std::string> badges(const KOVAMainTabController& tabs) {
        // One entry per tab in tab order, so a whole row of badges is compared at once and a
        // change on the wrong tab shows up as well.
        std::vector<std::string> shown;
        for (const auto& stack : tabs.viewControllers()) {
            shown.push_back(stack->tabBarItem()->badgeValue().value_or(""));
        }
        return shown;
    }
};

TEST_F(KOVAMainTabControllerTest, FourTabsEachAStackOfItsScreenWithItsItem) {
    const auto tabs = showTabs();

    const auto& stacks = tabs->viewControllers();
    // Fatal on a mismatch, because the lines below index the stacks from 0 to 3.
    ASSERT_EQ(stacks.size(), 4u);
    const std::vector<std::string> titles{"会话", "通讯录", "直播间", "设置"};
    for (std::size_t index = 0; index < stacks.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(stacks[index]->tabBarItem()->title(), titles[index]);
        EXPECT_EQ(stacks[index]->tabBarItem()->tag(), static_cast<int>(index));
        const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(stacks[index]);
        ASSERT_NE(stack, nullptr);
        // The root of a stack has to leave the tab bar in place, or the user could not change tabs
        // from it.
        EXPECT_FALSE(stack->viewControllers().front()->hidesBottomBarWhenPushed());
        // A stack holds its delegate weakly, hence the `lock()`, so something else must own the
        // handlers: the tabs keep them in `navigationHandlers()`, at the index of their stack.
        EXPECT_EQ(stack->delegate().lock().get(),
                  static_cast<ui::NavigationControllerDelegate*>(tabs->navigationHandlers().at(index).get()));
    }
    EXPECT_NE(rootScreen<KOVASessionListViewController>(
                  std::dynamic_pointer_cast<ui::NavigationController>(stacks[0])),
              nullptr);
    EXPECT_NE(
        rootScreen<KOVAContactViewController>(std::dynamic_pointer_cast<ui::NavigationController>(stacks[1])),
        nullptr);
    EXPECT_NE(rootScreen<KOVAChatroomListViewController>(
                  std::dynamic_pointer_cast<ui::NavigationController>(stacks[2])),
              nullptr);
    EXPECT_NE(
        rootScreen<KOVASettingViewController>(std::dynamic_pointer_cast<ui::NavigationController>(stacks[3])),
        nullptr);
    // The tab types run from 0 to 3; the first number past them gives an empty optional.
    EXPECT_FALSE(tabs->vcInfoForTabType(4).has_value());
    EXPECT_FALSE(tabs->tabBar()->isHidden());
}

TEST_F(KOVAMainTabControllerTest, BadgesStartFromTheCountsAndFollowTheClient) {
    // Three messages and two notices arrive before the tabs exist, so the first row of badges, "3"
    // and "2", can only come from counts read while the tabs are built.
    for (int number = 0; number < 3; ++number) {
        sendFrom(*phone, textMessage("消息"), testing::kToAlice);
    }
    sendCustomNotices(2);
    const auto tabs = showTabs();
    EXPECT_EQ(badges(*tabs), (std::vector<std::string>{"3", "", "", "2"}));

    // Deleting every message clears the conversations badge at once.
    device->conversationService()->deleteAllMessages();
    testing::waitForIdle();
    // Deleting messages touches the first badge alone; the two notices are still counted on the
    // last tab.
    EXPECT_EQ(badges(*tabs), (std::vector<std::string>{"", "", "", "2"}));

    // The count starts again from nothing: one new message gives "1", not 4.
    sendFrom(*phone, textMessage("还在吗"), testing::kToAlice);
    ImSystemNotification request;
    request.type = ImSystemNotificationTypeFriendAdd;
    request.sourceID = "carol";
    testing::postSystemNotifications("alice", request, 4);
    // One more notice takes the last badge from 2 to 3, while the four friend requests above go to
    // the contacts tab.
    sendCustomNotices(1);
    EXPECT_EQ(badges(*tabs), (std::vector<std::string>{"1", "4", "", "3"}));

    // The table of tab descriptions keeps the counts it was built with.
    EXPECT_EQ(tabs->vcInfoForTabType(0)->badgeValue, 3);
    // A tab that counts nothing holds no value at all, which is different from a count of zero.
    EXPECT_FALSE(tabs->vcInfoForTabType(2)->badgeValue.has_value());
}

TEST_F(KOVAMainTabControllerTest, RotatesOnlyWithTheFlagAndThenAsTheSelectedTab) {
    const auto tabs = showTabs();
    // With the flag off the tabs answer for themselves, portrait only, whatever the selected
    // screen would allow.
    EXPECT_FALSE(tabs->shouldAutorotate());
    EXPECT_EQ(tabs->supportedInterfaceOrientations(), ui::InterfaceOrientationMaskPortrait);
    EXPECT_FALSE(driver.rotateDevice(ui::InterfaceOrientationLandscapeLeft));

    // Set with the tabs already on screen: the flag takes effect without building them again.
    UserDefaults::standardUserDefaults().setBool("enable_rotate", true);
    const auto selected = tabs->selectedViewController();
    EXPECT_EQ(tabs->shouldAutorotate(), selected->shouldAutorotate());
    EXPECT_EQ(tabs->supportedInterfaceOrientations(), selected->supportedInterfaceOrientations());
    // Keeps the comparison above from passing just because the selected tab is portrait only as
    // well.
    EXPECT_NE(tabs->supportedInterfaceOrientations(), ui::InterfaceOrientationMaskPortrait);
    EXPECT_TRUE(driver.rotateDevice(ui::InterfaceOrientationLandscapeLeft));
}

// The messaging-only login leaves the light style; a screen shown over the tabs may too.
TEST_F(KOVAMainTabControllerTest, EveryAppearanceSetsTheDefaultStatusBar) {
    using Style = ui::Application::StatusBarStyle;
    auto& application = ui::Application::sharedApplication();
    // Light before the tabs show, so the default style found below must have been set by their
    // appearing.
    application.setStatusBarStyle(Style::LightContent);
    const auto tabs = showTabs();
    EXPECT_EQ(application.statusBarStyle(), Style::Default);

    tabs->presentViewController_animated_completion(std::make_shared<ui::ViewController>(), false);
    testing::waitForIdle();
    // Changed while the tabs are covered. Dismissing the screen makes them appear a second time,
    // and that has to bring the default style back.
    application.setStatusBarStyle(Style::LightContent);
    tabs->dismissViewControllerAnimated_completion(false);
    testing::waitForIdle();
    EXPECT_EQ(application.statusBarStyle(), Style::Default);
}

// A call placed from a chat and a call coming in both come down from the top over a stack
// without its bar, instead of sliding in from the side.
TEST_F(KOVAMainTabControllerTest, BothWaysOfOpeningACallPushItFromTheTopWithoutTheBar) {
    // Microphone, camera and network are all made available, so none of them keeps a call screen
    // from opening.
    RecordPermission::shared().setAnswer(true);
    CameraPermission::shared().setStatus(CameraPermission::Status::Authorized);
    ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kReachableViaWiFi);
    const auto tabs = showTabs();
    const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController());
    ASSERT_NE(stack, nullptr);
    const ui::LayerTransition fromTop{"push", "fromTop", 0.25, "default"};
    const ui::LayerTransition fromBottom{"push", "fromBottom", 0.25, "default"};

    const auto chat = KOVASessionViewController::initWithSession(testing::kToBob);
    // Pushed without animation, so the chat leaves no transition on the layer and the first call
    // is the only entry in the list checked below.
    stack->pushViewController_animated(chat, false);
    testing::waitForIdle();
    // The outgoing call, started through the handler of the chat's audio call entry.
    chat->mediaAudioChatPressed();
    testing::waitForIdle();
    EXPECT_NE(std::dynamic_pointer_cast<KOVAAudioChatViewController>(stack->topViewController()), nullptr);
    EXPECT_TRUE(stack->isNavigationBarHidden());
    EXPECT_EQ(ui::layerTransitions(stack->view()->layer()), std::vector<ui::LayerTransition>{fromTop});

    // Ends the first call, so that the incoming one meets a stack without a call screen on it.
    driver.tap("挂断");
    testing::waitForIdle();
    // The incoming call: the phone rings alice, and the video screen must land on the stack of the
    // selected tab.
    phone->netCallService()->start({"alice"}, ImNetCallTypeVideo, {}, nullptr);
    testing::waitForIdle();
    EXPECT_NE(std::dynamic_pointer_cast<KOVAVideoChatViewController>(stack->topViewController()), nullptr);
    EXPECT_TRUE(stack->isNavigationBarHidden());
    // The layer's list grows and is not cleared between calls: the audio call coming in, its
    // screen leaving towards where it came from at the hang-up, then the video call coming in.
    EXPECT_EQ(ui::layerTransitions(stack->view()->layer()),
              (std::vector<ui::LayerTransition>{fromTop, fromBottom, fromTop}));
}

TEST_F(KOVAMainTabControllerTest, InstanceIsTheRootOnlyWhenTheTabsAreTheRoot) {
    // A different tab bar is the root here, so `instance` has to look at what kind of controller
    // the root is and answer null.
    showInTabBar();
    EXPECT_EQ(KOVAMainTabController::instance(), nullptr);

    const auto tabs = showTabs();
    // Compares the pointers: it must be the very object on screen, not a new one.
    EXPECT_EQ(KOVAMainTabController::instance(), tabs);
}

TEST_F(KOVAMainTabControllerTest, TheAboutScreenShowsTheClientsVersion) {
    const auto about = std::make_shared<KOVAAboutViewController>();
    showInNavigation(about);

    EXPECT_EQ(about->title(), "关于");
    // The expected text is built from the client's own version, so the test holds when that
    // version changes.
    EXPECT_EQ(about->versionLabel()->text(), "版本号：" + ImClient::sdkVersion());
    EXPECT_TRUE(driver.exists("版本号：" + ImClient::sdkVersion()));
    EXPECT_NE(about->iconView(), nullptr);
}

}  // namespace
}  // namespace parlivo
