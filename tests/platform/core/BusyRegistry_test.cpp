#include "platform/core/BusyRegistry.h"

#include <atomic>
#include <memory>
#include <thread>

#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Timer.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using BusyRegistryTest = testing::SandboxTest;

TEST_F(BusyRegistryTest, NamesTheBusyPartiesInTheOrderTheyWereMadeWithTheirCounts) {
    const BusyCounter transfers("transfers");
    const BusyCounter unpacks("unpacks");
    const BusyCounter steps("steps");
    EXPECT_TRUE(BusyRegistry::isQuiet());
    EXPECT_EQ(BusyRegistry::describeBusyParties(), "");

    steps.begin();
    transfers.begin();
    transfers.begin();
    EXPECT_FALSE(BusyRegistry::isQuiet());
    EXPECT_EQ(BusyRegistry::describeBusyParties(), "transfers (2), steps (1)");

    transfers.end();
    transfers.end();
    EXPECT_EQ(BusyRegistry::describeBusyParties(), "steps (1)");
    steps.end();
    EXPECT_TRUE(BusyRegistry::isQuiet());
}

TEST_F(BusyRegistryTest, AHoldEndsWithItsLastCopyOnWhicheverThreadThatIs) {
    const BusyCounter transfers("transfers");
    auto hold = transfers.hold();
    auto copy = hold;
    hold.reset();
    EXPECT_EQ(transfers.count(), 1);

    std::thread([copy = std::move(copy)]() mutable { copy.reset(); }).join();
    EXPECT_EQ(transfers.count(), 0);
    EXPECT_TRUE(BusyRegistry::isQuiet());
}

TEST_F(BusyRegistryTest, WorkOutlivesItsCounterAndWorkNobodyEndsGoesWithIt) {
    std::shared_ptr<const void> hold;
    {
        const BusyCounter unpacks("unpacks");
        hold = unpacks.hold();
        // Begun, then dropped with the counter before it ended.
        const BusyCounter steps("steps");
        steps.begin();
    }
    EXPECT_EQ(BusyRegistry::describeBusyParties(), "unpacks (1)");
    hold.reset();
    EXPECT_TRUE(BusyRegistry::isQuiet());
    EXPECT_EQ(BusyRegistry::describeBusyParties(), "");
}

TEST_F(BusyRegistryTest, IdleIsQuietWithNothingReadyOnTheLoop) {
    auto& loop = MainLoop::main();
    const BusyCounter steps("steps");
    steps.begin();
    EXPECT_FALSE(BusyRegistry::isIdle(loop));

    // A step hands its follow-up to the main loop before it ends.
    loop.post([] {});
    steps.end();
    EXPECT_TRUE(BusyRegistry::isQuiet());
    EXPECT_FALSE(BusyRegistry::isIdle(loop));

    loop.runPending();
    EXPECT_TRUE(BusyRegistry::isIdle(loop));
}

// On the system clock a waiting loop sleeps until something wakes it. A transfer posts its
// follow-up, then ends its count: when that happens after the loop, having run the follow-up,
// went back to sleep, the end must wake it, not the next timer (before, the wait slept on).
// The transfer ends once the loop has looked at its condition the three times it does before
// sleeping.
TEST_F(BusyRegistryTest, TheLastWorkEndingWakesALoopWaitingForIdle) {
    Clock::install(std::make_shared<SystemClock>());
    auto& loop = MainLoop::main();
    const BusyCounter transfers("transfers");
    transfers.begin();
    std::atomic<int> looks{0};
    std::atomic<int> looksWhenFollowUpRan{-1};
    bool timerFired = false;
    auto later = Timer::scheduled(20, false, [&](Timer&) { timerFired = true; });
    std::thread transfer([&] {
        loop.post([&] {
            looksWhenFollowUpRan = looks.load();
            looksWhenFollowUpRan.notify_one();
        });
        looksWhenFollowUpRan.wait(-1);
        for (int seen = looks.load(); seen < looksWhenFollowUpRan + 3; seen = looks.load()) {
            looks.wait(seen);
        }
        transfers.end();
    });
    EXPECT_TRUE(loop.runUntil(
        [&] {
            ++looks;
            looks.notify_one();
            return BusyRegistry::isIdle(loop);
        },
        30));
    EXPECT_FALSE(timerFired) << "the loop slept until its next timer";
    transfer.join();
}

}  // namespace
}  // namespace parlivo
