// What the messaging benchmarks share: a student with many conversations on the device, and the
// timing of the messaging tab and of a chat opened from its row. Needs the test fixtures.
#pragma once

#include <memory>

#include <benchmark/benchmark.h>

namespace parlivo {

class TabBarMainController;

namespace bench {

class ScreenBench;

// The student signed in to the application and to the messaging service, a text from each of
// `conversations` - 1 peers, then `chatMessages` messages from the chat's peer, a second apart and
// all before now (so the long chat's row comes first), the device holding every one, and the main
// tab bar shown. None when the sign-in failed.
std::shared_ptr<TabBarMainController> signInWithConversations(ScreenBench& bench, int conversations,
                                                              int chatMessages);

// Times the tap from the study tab to the messaging tab's first snapshot, its home made anew
// before each tap as after a sign-in; counts the rows it lists.
void timeMessagingTab(benchmark::State& state, ScreenBench& bench, TabBarMainController& tabBar);

// Times the tap on the messaging tab's first row (the long chat) to the chat's first snapshot,
// the chat closed again before each tap.
void timeChatFromItsRow(benchmark::State& state, ScreenBench& bench, TabBarMainController& tabBar);

}  // namespace bench
}  // namespace parlivo
