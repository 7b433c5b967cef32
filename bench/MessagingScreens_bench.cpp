// The messaging screens from the tap that shows them to their first snapshot, drawn from what
// the device holds: the messaging tab with 500 recent conversations (a fresh messaging home each
// time, as after a sign-in), and a chat of 10,000 stored messages opened from its row of that
// list. The conversations come from the in-process messaging service into the device's store.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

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
#include "tests/support/messaging/MessagingAccounts.h"

namespace parlivo {
namespace {

using bench::ScreenBench;

constexpr int kConversations = 500;
constexpr int kChatMessages = 10000;
constexpr const char* kAccount = "student1001";
// The peer of the long chat: its last message is the newest, so its row comes first.
constexpr const char* kChatPeer = "chat-peer";

// A text from each of 499 peers, then the chat's messages, a second apart, all before now.
void postConversations() {
    auto& service = *ImLocalService::shared();
    const auto toUser = ImSession::make(kAccount, ImSessionType::P2P);
    double time = Clock::currentTime() - kConversations - kChatMessages;
    const auto post = [&](const std::string& from, const std::string& text) {
        ImMessage message;
        message.messageId = Device::makeUuid();
        message.from = from;
        message.session = toUser;
        message.timestamp = time++;
        message.text = text;
        service.postMessage(message);
    };
    for (int peer = 1; peer < kConversations; ++peer) {
        post("peer-" + std::to_string(peer), "第 " + std::to_string(peer) + " 位同学的消息");
    }
    for (int number = 1; number <= kChatMessages; ++number) {
        post(kChatPeer, "聊天记录第 " + std::to_string(number) + " 条");
    }
}

// The student signed in to the application and to the messaging service, the device holding
// every conversation, and the main tab bar shown.
std::shared_ptr<TabBarMainController> signInWithConversations(ScreenBench& bench) {
    testing::ClassReplies::signIn(1001, testing::ClassReplies::kStudentRole, "李明");
    // Signed in first, the device takes each message as it comes, however long they take.
    if (!testing::signInMessagingAccount(kAccount)) {
        return nullptr;
    }
    postConversations();
    return bench.waitForReplies() ? bench.showMainTabBar() : nullptr;
}

std::shared_ptr<MessageController> messagingHome(const TabBarMainController& tabBar) {
    return std::dynamic_pointer_cast<MessageController>(tabBar.navMessage()->viewControllers().front());
}

// From the study tab to the messaging tab, whose home is made anew before each tap.
void BM_MessagingTabOf500Conversations(benchmark::State& state) {
    ScreenBench bench("messaging-tab");
    const auto tabBar = bench.ready() ? signInWithConversations(bench) : nullptr;
    if (!tabBar) {
        state.SkipWithError("could not make the sandbox or sign in");
        return;
    }
    bench::timeTapToLocalSnapshot(
        state, bench, [&] { tabBar->tabbarClearHistory(); },
        [&] { return tabBar->tabBar()->buttons().at(TabBarMainController::kMessageTabIndex); });
    state.counters["rows"] =
        static_cast<double>(messagingHome(*tabBar)->sessionView()->recentSessions().size());
}
BENCHMARK(BM_MessagingTabOf500Conversations)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the conversation list to the chat of 10,000 messages, its first row.
void BM_ChatOf10000StoredMessages(benchmark::State& state) {
    ScreenBench bench("messaging-chat");
    const auto tabBar = bench.ready() ? signInWithConversations(bench) : nullptr;
    if (!tabBar) {
        state.SkipWithError("could not make the sandbox or sign in");
        return;
    }
    bench.driver().tap(tabBar->tabBar()->buttons().at(TabBarMainController::kMessageTabIndex));
    bench.waitForReplies();
    const auto list = messagingHome(*tabBar)->sessionView();
    bench::timeTapToLocalSnapshot(
        state, bench, [&] { tabBar->navMessage()->popToRootViewControllerAnimated(false); },
        [&]() -> std::shared_ptr<ui::View> {
            return list->tableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow_inSection(0, 0));
        });
}
BENCHMARK(BM_ChatOf10000StoredMessages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace parlivo
