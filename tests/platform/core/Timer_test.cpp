/*
 * Drives timers with a clock that the tests move by hand. A test schedules a timer, advances the
 * clock, runs the main loop's pending work and then looks at how often the callback ran and where
 * the fire date stands. Advancing the clock alone runs no callback; that takes runPending() or a
 * direct fire(). The callbacks count into locals of the test that they capture by reference.
 */
#include "platform/core/Timer.h"

#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class TimerTest : public testing::SandboxTest {
  protected:
    static MainLoop& loop() { return MainLoop::main(); }
};

TEST_F(TimerTest, FiresOnceTheManualClockReachesItsFireDate) {
    int fired = 0;
    auto timer = Timer::scheduled(5, false, [&](Timer&) { ++fired; });
    EXPECT_DOUBLE_EQ(timer->fireDate(), testing::kTestStartTime + 5);

    clock().advance(4.5);
    loop().runPending();
    EXPECT_EQ(fired, 0);

    // 4.5 + 0.5 lands exactly on the fire date, so a timer must be due at that date and not only
    // after it.
    clock().advance(0.5);
    loop().runPending();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isValid());

    clock().advance(5);
    loop().runPending();
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, DistantFutureParksItAndDistantPastSetsItFiring) {
    int fired = 0;
    auto timer = Timer::scheduled(1, true, [&](Timer&) { ++fired; });

    // Moving the date away keeps the timer valid: 3600 of its intervals pass without a firing.
    timer->setFireDate(kDistantFuture);
    clock().advance(3600);
    loop().runPending();
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(timer->isValid());

    // The next date must be counted from now. Counted from the distant past, it would still be
    // overdue and the timer would fire on each run of the loop.
    timer->setFireDate(kDistantPast);
    loop().runPending();
    EXPECT_EQ(fired, 1);
    // Back on its interval from now: due again within one interval, not at once.
    const double now = Clock::currentTime();
    EXPECT_GT(timer->fireDate(), now);
    EXPECT_LE(timer->fireDate(), now + 1);
    loop().runPending();
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, ARepeatingTimerSkipsMissedIntervalsInsteadOfFiringInABurst) {
    const double start = testing::kTestStartTime;
    int fired = 0;
    auto timer = Timer::scheduled(1, true, [&](Timer&) { ++fired; });

    clock().advance(1);
    loop().runPending();
    EXPECT_EQ(fired, 1);
    EXPECT_DOUBLE_EQ(timer->fireDate(), start + 2);

    // The clock is now at start + 11.5 and the dates start + 2 to start + 11 have passed. One
    // firing stands for all ten, and the second run of the loop finds nothing left over.
    clock().advance(10.5);  // ten intervals missed
    loop().runPending();
    loop().runPending();
    EXPECT_EQ(fired, 2);
    EXPECT_DOUBLE_EQ(timer->fireDate(), start + 12);  // still on its grid
}

TEST_F(TimerTest, DueTimersFireInFireDateOrder) {
    std::vector<int> order;
    auto third = Timer::scheduled(3, false, [&](Timer&) { order.push_back(3); });
    auto first = Timer::scheduled(1, false, [&](Timer&) { order.push_back(1); });
    auto second = Timer::scheduled(2, false, [&](Timer&) { order.push_back(2); });

    clock().advance(5);
    // One advance makes all three due in the same run, so their order comes from the fire dates
    // and not from the order of scheduling, which was 3, 1, 2.
    EXPECT_EQ(loop().runPending(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(TimerTest, AnInvalidatedTimerNeverFiresAndReleasesItsCallback) {
    auto token = std::make_shared<int>(0);
    int laterFired = 0;
    std::shared_ptr<Timer> later = Timer::scheduled(2, true, [&, token](Timer&) { ++laterFired; });
    // The earlier timer invalidates the later one within the same turn, and then itself.
    int earlierFired = 0;
    // The returned pointer is dropped here, so the loop alone keeps this timer until it
    // invalidates itself.
    Timer::scheduled(1, true, [&](Timer& self) {
        ++earlierFired;
        later->invalidate();
        self.invalidate();
    });

    clock().advance(5);
    loop().runPending();
    clock().advance(5);
    loop().runPending();

    EXPECT_EQ(earlierFired, 1);
    EXPECT_EQ(laterFired, 0);
    EXPECT_FALSE(later->isValid());
    // The callback held a copy of the token. A count of 1 shows that invalidate() destroyed the
    // callback although "later" still owns the timer.
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(TimerTest, TheLoopKeepsAValidTimerAliveWithoutOtherOwners) {
    int fired = 0;
    // The shared pointer returned here dies with the statement, so only the loop can keep the
    // timer alive.
    std::weak_ptr<Timer> weak = Timer::scheduled(1, false, [&](Timer&) { ++fired; });
    EXPECT_FALSE(weak.expired());

    clock().advance(1);
    loop().runPending();
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(weak.expired());  // fired, invalidated, let go
}

TEST_F(TimerTest, FireRunsTheCallbackNowAndEndsOnlyANonRepeatingTimer) {
    int repeatingFired = 0;
    auto repeating = Timer::scheduled(10, true, [&](Timer&) { ++repeatingFired; });
    repeating->fire();
    EXPECT_EQ(repeatingFired, 1);
    EXPECT_TRUE(repeating->isValid());
    // Firing by hand leaves the schedule of a repeating timer as it was.
    EXPECT_DOUBLE_EQ(repeating->fireDate(), testing::kTestStartTime + 10);

    int onceFired = 0;
    auto once = Timer::scheduled(10, false, [&](Timer&) { ++onceFired; });
    once->fire();
    // The first call invalidated the timer, so this one must do nothing.
    once->fire();
    EXPECT_EQ(onceFired, 1);
    EXPECT_FALSE(once->isValid());
}

}  // namespace
}  // namespace parlivo
