/*
 * Drives a timer holder by a test clock, with a delegate that counts its calls and notes whether
 * the holder was running at that moment. Time passes in two steps: the clock moves, then the main
 * loop runs what has come due. The tests cover single and repeating timers, restarting, stopping,
 * and which object keeps which alive.
 */
#include "messaging/chat/KOVATimerHolder.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class CountingDelegate : public KOVATimerHolderDelegate {
  public:
    int fired = 0;
    bool holderRunning = false;
    void onKOVATimerFired(KOVATimerHolder& holder) override {
        ++fired;
        // Read inside the call, because afterwards it could not be told whether the holder went
        // idle before or after the delegate heard.
        holderRunning = holder.isRunning();
    }
};

class KOVATimerHolderTest : public testing::SandboxTest {
  protected:
    void advance(double seconds) {
        clock().advance(seconds);
        MainLoop::main().runPending();
    }

    std::shared_ptr<KOVATimerHolder> holder = std::make_shared<KOVATimerHolder>();
    std::shared_ptr<CountingDelegate> delegate = std::make_shared<CountingDelegate>();
};

TEST_F(KOVATimerHolderTest, AOneShotTimerIsIdleBeforeItsDelegateHears) {
    holder->startTimer_delegate_repeats(5, delegate, false);
    advance(4.9);
    EXPECT_EQ(delegate->fired, 0);
    advance(0.1);
    EXPECT_EQ(delegate->fired, 1);
    EXPECT_FALSE(delegate->holderRunning);
    advance(10);
    EXPECT_EQ(delegate->fired, 1);
}

TEST_F(KOVATimerHolderTest, AGoneDelegateHearsNothingAndTheHolderEndsIdle) {
    holder->startTimer_delegate_repeats(5, delegate, false);
    const std::weak_ptr<CountingDelegate> watch = delegate;
    delegate.reset();
    EXPECT_TRUE(watch.expired()) << "the holder does not keep its delegate";
    advance(5);
    EXPECT_FALSE(holder->isRunning());
}

TEST_F(KOVATimerHolderTest, ARepeatingTimerFiresUntilStoppedAndARestartReplacesIt) {
    holder->startTimer_delegate_repeats(1, delegate, true);
    // Two steps of one second, so the count does not depend on how a timer catches up on missed
    // periods.
    advance(1);
    advance(1);
    EXPECT_EQ(delegate->fired, 2);
    EXPECT_TRUE(delegate->holderRunning);
    holder->startTimer_delegate_repeats(3, delegate, true);
    // The replaced one-second timer would fire now, the new one only after three.
    advance(1);
    EXPECT_EQ(delegate->fired, 2) << "the old timer is gone";
    holder->stopTimer();
    advance(5);
    EXPECT_EQ(delegate->fired, 2);
    EXPECT_FALSE(holder->isRunning());
}

TEST_F(KOVATimerHolderTest, TheOwnerCanDropAHolderWhoseTimerWasStopped) {
    holder->startTimer_delegate_repeats(1, delegate, true);
    holder->stopTimer();
    const std::weak_ptr<KOVATimerHolder> watch = holder;
    holder.reset();
    // A stopped timer must not hold on to its holder, or this reference would not have expired.
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace parlivo
