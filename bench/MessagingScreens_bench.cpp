// The messaging screens from the tap that shows them to their first snapshot, drawn from what
// the device holds: the messaging tab with 500 recent conversations (a fresh messaging home each
// time, as after a sign-in), and a chat of 10,000 stored messages opened from its row of that
// list. The conversations come from the in-process messaging service into the device's store.
// bench/measure_messaging.sh runs the same at three sizes, each in a process of its own.
#include <benchmark/benchmark.h>

#include "app/TabBarMainController.h"
#include "bench/MessagingBench.h"
#include "bench/ScreenBench.h"

namespace parlivo {
namespace {

using bench::ScreenBench;

constexpr int kConversations = 500;
constexpr int kChatMessages = 10000;

void BM_MessagingTabOf500Conversations(benchmark::State& state) {
    ScreenBench bench("messaging-tab");
    const auto tabBar =
        bench.ready() ? bench::signInWithConversations(bench, kConversations, kChatMessages) : nullptr;
    if (!tabBar) {
        state.SkipWithError("could not make the sandbox or sign in");
        return;
    }
    bench::timeMessagingTab(state, bench, *tabBar);
}
BENCHMARK(BM_MessagingTabOf500Conversations)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChatOf10000StoredMessages(benchmark::State& state) {
    ScreenBench bench("messaging-chat");
    const auto tabBar =
        bench.ready() ? bench::signInWithConversations(bench, kConversations, kChatMessages) : nullptr;
    if (!tabBar) {
        state.SkipWithError("could not make the sandbox or sign in");
        return;
    }
    bench::timeChatFromItsRow(state, bench, *tabBar);
}
BENCHMARK(BM_ChatOf10000StoredMessages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace parlivo
