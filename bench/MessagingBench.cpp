/*
 * Fills the device with conversations through the in-process messaging service, then times screens
 * that are drawn from that local data. Set-up signs in to the application and to messaging, posts
 * the messages in time order, waits for the work they cause and shows the main tab bar. The two
 * timing functions take that tab bar, and each passes a step that puts the screen back before a
 * tap and a lookup that finds the view to tap.
 */
#include "bench/MessagingBench.h"

#include <string>

#include "app/TabBarMainController.h"
#include "bench/ScreenBench.h"
#include "fixtures/replies/ClassReplies.h"
#include "foundation/BaseNavigationController.h"
#include "messaging/conversations/KOVASessionListViewController.h"
#include "messaging/home/MessageController.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImMessage.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "tests/support/WaitForIdle.h"
#include "tests/support/messaging/MessagingAccounts.h"

namespace parlivo::bench {

namespace {

constexpr const char* kStudentAccount = "student1001";
constexpr const char* kChatPeer = "chat-peer";
// Messages come over time, the main loop running between them: the device's notices of each
// batch run before the next.
constexpr int kMessagesBetweenTurns = 1000;

void postConversations(int conversations, int chatMessages) {
    auto& service = *ImLocalService::shared();
    const auto toStudent = ImSession::make(kStudentAccount, ImSessionType::P2P);
    // Start far enough back that every message lies in the past: 500 conversations and 10000 chat
    // messages start at now - 10500, and the last of the 10499 posts is stamped now - 2.
    double time = Clock::currentTime() - conversations - chatMessages;
    int posted = 0;
    const auto post = [&](const std::string& from, const std::string& text) {
        ImMessage message;
        message.messageId = Device::makeUuid();
        message.from = from;
        message.session = toStudent;
        message.timestamp = time++;
        message.text = text;
        service.postMessage(message);
        if (++posted % kMessagesBetweenTurns == 0) {
            testing::waitForIdle();
        }
    };
    // Starts at 1 because the chat peer below makes up the remaining conversation: 499 peers and
    // the chat give 500.
    for (int peer = 1; peer < conversations; ++peer) {
        post("peer-" + std::to_string(peer), "第 " + std::to_string(peer) + " 位同学的消息");
    }
    // Posted last, so these have the newest timestamps and their conversation sorts to row 0,
    // which timeChatFromItsRow taps.
    for (int number = 1; number <= chatMessages; ++number) {
        post(kChatPeer, "聊天记录第 " + std::to_string(number) + " 条");
    }
}

std::shared_ptr<MessageController> messagingHome(const TabBarMainController& tabBar) {
    return std::dynamic_pointer_cast<MessageController>(tabBar.navMessage()->viewControllers().front());
}

std::shared_ptr<ui::View> messageTabButton(TabBarMainController& tabBar) {
    return tabBar.tabBar()->buttons().at(TabBarMainController::kMessageTabIndex);
}

}  // namespace

std::shared_ptr<TabBarMainController> signInWithConversations(ScreenBench& bench, int conversations,
                                                              int chatMessages) {
    testing::ClassReplies::signIn(1001, testing::ClassReplies::kStudentRole, "李明");
    // Signed in first, the device takes each message as it comes, however long they take.
    if (!testing::signInMessagingAccount(kStudentAccount)) {
        return nullptr;
    }
    postConversations(conversations, chatMessages);
    // The last batch may be short of kMessagesBetweenTurns and so gets no wait of its own; this
    // wait follows it. The result is null here too when the wait reports failure.
    return bench.waitForReplies() ? bench.showMainTabBar() : nullptr;
}

void timeMessagingTab(benchmark::State& state, ScreenBench& bench, TabBarMainController& tabBar) {
    timeTapToLocalSnapshot(
        state, bench, [&] { tabBar.tabbarClearHistory(); }, [&] { return messageTabButton(tabBar); });
    // The home is looked up again after the timing, since the one shown before the taps has been
    // replaced.
    state.counters["rows"] =
        static_cast<double>(messagingHome(tabBar)->sessionView()->recentSessions().size());
}

void timeChatFromItsRow(benchmark::State& state, ScreenBench& bench, TabBarMainController& tabBar) {
    // An untimed first tap brings up the conversation list, so that its loading is not counted as
    // part of opening the chat.
    bench.driver().tap(messageTabButton(tabBar));
    bench.waitForReplies();
    // Can be held across taps: popping to the root closes the chat but leaves the root controller
    // in place.
    const auto list = messagingHome(tabBar)->sessionView();
    timeTapToLocalSnapshot(
        state, bench, [&] { tabBar.navMessage()->popToRootViewControllerAnimated(false); },
        [&]() -> std::shared_ptr<ui::View> {
            // The cell is fetched for each tap instead of being kept, as a table may give a row
            // another cell when it reloads.
            return list->tableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow_inSection(0, 0));
        });
}

}  // namespace parlivo::bench
