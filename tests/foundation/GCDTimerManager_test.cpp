/*
 * Drives named timers by hand through a test clock and checks which actions run, how often and in
 * what order. The manager keeps two maps under the timer's name: the running timers and the
 * actions collected for them. Starting a name that already has a timer re-arms it, and the option
 * decides whether the new action replaces the old one, joins the collection or is dropped. Moving
 * the clock alone runs nothing on the main queue; the main loop has to be pumped afterwards, which
 * advance() does.
 */
#include "foundation/GCDTimerManager.h"

#include <atomic>
#include <string>
#include <vector>

#include "platform/core/DispatchQueue.h"
#include "platform/core/DispatchTimer.h"
#include "platform/core/MainLoop.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class GCDTimerManagerTest : public testing::SandboxTest {
  protected:
    static GCDTimerManager& manager() { return GCDTimerManager::sharedInstance(); }

    void start(const std::string& name, double interval, bool repeats, unsigned option,
               GCDTimerManager::Action action) {
        manager().scheduledDispatchTimerWithName_timeInterval_queue_repeats_actionOption_action(
            name, interval, DispatchQueue::main(), repeats, option, std::move(action));
    }
    // Moves the clock on and lets the main loop fire what is due.
    void advance(double seconds) {
        clock().advance(seconds);
        MainLoop::main().runPending();
    }
};

TEST_F(GCDTimerManagerTest, StartingTimerTwiceLeavesOneTimerRunningTheSecondAction) {
    std::vector<std::string> ran;
    manager().scheduledDispatchTimerWithAction([&] { ran.push_back("first"); });
    // Keeping a pointer to the timer lets the test see that the second start reuses the same
    // object, and ask it for its cancelled state once the container has let it go.
    const auto timer = manager().timerContainer().at("timer");
    manager().scheduledDispatchTimerWithAction([&] { ran.push_back("second"); });

    ASSERT_EQ(manager().timerContainer().size(), 1u);
    EXPECT_EQ(manager().timerContainer().at("timer"), timer);
    EXPECT_EQ(timer->queue(), DispatchQueue::main());
    EXPECT_EQ(timer->intervalNanoseconds(), 100'000'000u);
    EXPECT_EQ(timer->leewayNanoseconds(), 100'000'000u);

    advance(0.1);
    advance(0.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"second", "second"}));

    manager().cancelTimer();
    EXPECT_TRUE(timer->isCancelled());
    EXPECT_TRUE(manager().timerContainer().empty());
    advance(1);
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(GCDTimerManagerTest, IntervalsBecomeNanoseconds) {
    const struct {
        double seconds;
        std::uint64_t nanoseconds;
    } cases[] = {{0.1, 100'000'000}, {2.5, 2'500'000'000}, {0, 0}, {-3, 0}};
    // Seconds are scaled by 1,000,000,000, so 2.5 becomes 2,500,000,000, and a negative interval
    // is held at 0 because the result is unsigned. The leeway stays at 0.1 s whatever the
    // interval.
    for (const auto& c : cases) {
        start("interval", c.seconds, true, GCDTimerManager::kActionOptionReplace, [] {});
        const auto timer = manager().timerContainer().at("interval");
        EXPECT_EQ(timer->intervalNanoseconds(), c.nanoseconds) << c.seconds;
        EXPECT_EQ(timer->leewayNanoseconds(), 100'000'000u) << c.seconds;
    }
}

TEST_F(GCDTimerManagerTest, ANonRepeatingCollectingTimerRunsItsActionsOnceInOrderThenLeaves) {
    std::vector<int> ran;
    for (int i = 1; i <= 3; ++i) {
        // The number is captured by value, because the loop variable is gone by the time the
        // action runs. The clock stands still between the three starts, so the re-armed timer is
        // due 1 s after the first one.
        start("collect", 1, false, GCDTimerManager::kActionOptionCollect, [&ran, i] { ran.push_back(i); });
    }
    EXPECT_EQ(manager().actionBlockCache().at("collect").size(), 3u);

    advance(0.5);
    EXPECT_TRUE(ran.empty());
    advance(0.5);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(manager().timerContainer().empty());
    EXPECT_TRUE(manager().actionBlockCache().empty());

    advance(5);
    EXPECT_EQ(ran.size(), 3u);
}

TEST_F(GCDTimerManagerTest, ARepeatingCollectingTimerRunsEachCollectionOnce) {
    std::vector<std::string> ran;
    start("collect", 1, true, GCDTimerManager::kActionOptionCollect, [&] { ran.push_back("a"); });
    start("collect", 1, true, GCDTimerManager::kActionOptionCollect, [&] { ran.push_back("b"); });
    advance(1);
    // The timer fires again, but the first firing has emptied the collection, so nothing is added
    // to the list.
    advance(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));

    // The timer is still running under its name, so a new action starts a fresh collection, and
    // "a" and "b" do not come back.
    start("collect", 1, true, GCDTimerManager::kActionOptionCollect, [&] { ran.push_back("c"); });
    advance(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(manager().timerContainer().size(), 1u);
}

TEST_F(GCDTimerManagerTest, AnotherOptionReArmsTheTimerAndKeepsItsAction) {
    std::vector<std::string> ran;
    start("progress", 1, true, GCDTimerManager::kActionOptionReplace, [&] { ran.push_back("kept"); });
    // This option is neither replace nor collect: the interval changes from 1 s to 5 s, while the
    // action passed along is dropped.
    start("progress", 5, true, 2, [&] { ran.push_back("ignored"); });

    advance(1);
    EXPECT_TRUE(ran.empty());
    // The clock now stands at 1 + 4 = 5 s after the re-arming, so the first action runs exactly
    // once.
    advance(4);
    EXPECT_EQ(ran, std::vector<std::string>{"kept"});
}

TEST_F(GCDTimerManagerTest, CancellingANameWithoutATimerChangesNothing) {
    start("timer", 1, true, GCDTimerManager::kActionOptionReplace, [] {});
    // Puts an action into the collection without starting a timer, so that a cancel which cleared
    // the cache before looking for the timer would be noticed.
    manager().cacheAction_forTimer([] {}, "unknown");

    manager().cancelTimerWithName("unknown");
    EXPECT_EQ(manager().timerContainer().size(), 1u);
    EXPECT_EQ(manager().actionBlockCache().at("unknown").size(), 1u);
}

TEST_F(GCDTimerManagerTest, CancelAllTimerStopsEveryTimerAndKeepsCollectedActions) {
    int fired = 0;
    start("one", 1, true, GCDTimerManager::kActionOptionReplace, [&] { ++fired; });
    start("two", 2, true, GCDTimerManager::kActionOptionReplace, [&] { ++fired; });
    start("three", 3, false, GCDTimerManager::kActionOptionCollect, [&] { ++fired; });
    // This is a copy, since cancelAllTimer empties the container and the timers could not be asked
    // for their state afterwards.
    const auto timers = manager().timerContainer();
    ASSERT_EQ(timers.size(), 3u);

    manager().cancelAllTimer();
    EXPECT_TRUE(manager().timerContainer().empty());
    for (const auto& [name, timer] : timers) {
        EXPECT_TRUE(timer->isCancelled()) << name;
    }
    EXPECT_EQ(manager().actionBlockCache().at("three").size(), 1u);
    // Ten seconds go past the intervals of 1, 2 and 3 s, so a timer that had survived would have
    // counted up.
    advance(10);
    EXPECT_EQ(fired, 0);
}

TEST_F(GCDTimerManagerTest, WithoutANameNothingStartsAndWithoutAQueueTheGlobalQueueRunsIt) {
    manager().scheduledDispatchTimerWithName_timeInterval_queue_repeats_actionOption_action(
        std::nullopt, 1, DispatchQueue::main(), true, GCDTimerManager::kActionOptionReplace, [] {});
    EXPECT_TRUE(manager().timerContainer().empty());

    // The flag is written on a pool thread and read on the main one, hence the atomic.
    std::atomic<bool> ranOnGlobal{false};
    manager().scheduledDispatchTimerWithName_timeInterval_queue_repeats_actionOption_action(
        "background", 1, nullptr, false, GCDTimerManager::kActionOptionReplace,
        [&] { ranOnGlobal = DispatchQueue::global()->isCurrent(); });
    EXPECT_EQ(manager().timerContainer().at("background")->queue(), DispatchQueue::global());

    // Only the clock is moved here. The wait below must see both the action done and the timer
    // removed before the test ends, because the action writes to a local variable by reference.
    clock().advance(1);
    // The action runs on a pool thread, and the timer then cancels itself from there.
    EXPECT_TRUE(
        MainLoop::main().runUntil([&] { return ranOnGlobal && manager().timerContainer().empty(); }, 30));
}

}  // namespace
}  // namespace parlivo
