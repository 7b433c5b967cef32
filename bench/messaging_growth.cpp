// How the messaging screens grow with what a user keeps, one size per process, for
// bench/measure_messaging.sh (a process's peak memory is its own):
//     parlivo_messaging_growth chat MESSAGES [BENCHMARK OPTIONS]   a chat of MESSAGES stored
//         messages (beside 10 other conversations) opened from its row of the messaging tab
//     parlivo_messaging_growth tab CONVERSATIONS [BENCHMARK OPTIONS]   the messaging tab of
//         CONVERSATIONS recent conversations, a text each, from the study tab
// Prints Google Benchmark's line for the case, the mean of 20 opens, with the time per
// conversation or stored message (per_unit) and the process's peak resident memory (peak_MiB), set-up
// included.
#include <cstring>
#include <iostream>
#include <string>

#include <benchmark/benchmark.h>

#include "app/TabBarMainController.h"
#include "bench/MessagingBench.h"
#include "bench/PeakMemory.h"
#include "bench/ScreenBench.h"

namespace {

constexpr const char* kGrowthUsage = "usage: parlivo_messaging_growth chat|tab SIZE [benchmark options]\n";
// The chat's benchmark keeps a few other conversations, as a user's list has.
constexpr int kOtherConversations = 11;
// One text in each conversation beyond the chat's own.
constexpr int kTabChatMessages = 1;
// Opens timed after one set-up: a fixed count, so that the set-up (minutes for a million
// messages) runs once, not once for each iteration count Google Benchmark tries.
constexpr int kOpens = 20;

void runGrowth(benchmark::State& state, bool chat, int size) {
    parlivo::bench::ScreenBench bench(chat ? "messaging-growth-chat" : "messaging-growth-tab");
    const auto tabBar = bench.ready()
                            ? parlivo::bench::signInWithConversations(
                                  bench, chat ? kOtherConversations : size, chat ? size : kTabChatMessages)
                            : nullptr;
    if (!tabBar) {
        state.SkipWithError("could not make the sandbox or sign in");
        return;
    }
    if (chat) {
        parlivo::bench::timeChatFromItsRow(state, bench, *tabBar);
    } else {
        parlivo::bench::timeMessagingTab(state, bench, *tabBar);
    }
    // The time of an open over the size, shown with its unit ("4.5us").
    state.counters["per_unit"] =
        benchmark::Counter(size, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_MiB"] = parlivo::bench::peakMemoryMiB();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "chat") != 0 && std::strcmp(argv[1], "tab") != 0)) {
        std::cerr << kGrowthUsage;
        return 2;
    }
    const bool chat = std::strcmp(argv[1], "chat") == 0;
    const int size = std::stoi(argv[2]);
    if (size <= 0) {
        std::cerr << kGrowthUsage;
        return 2;
    }
    const std::string name =
        std::string(chat ? "ChatOfStoredMessages/" : "MessagingTabOfConversations/") + std::to_string(size);
    benchmark::RegisterBenchmark(name.c_str(),
                                 [chat, size](benchmark::State& state) { runGrowth(state, chat, size); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(kOpens);
    // The benchmark's own options follow the size.
    argv[2] = argv[0];
    int remaining = argc - 2;
    benchmark::Initialize(&remaining, argv + 2);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
