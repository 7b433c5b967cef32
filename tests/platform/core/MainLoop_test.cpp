#include "platform/core/MainLoop.h"

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Timer.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class MainLoopTest : public testing::SandboxTest {
  protected:
    static MainLoop& loop() { return MainLoop::main(); }
};

TEST_F(MainLoopTest, PostedWorkRunsInOrderAndNeverInsideTheCallbackThatPostedIt) {
    std::vector<std::string> ran;
    loop().post([&] {
        ran.push_back("a");
        loop().post([&] { ran.push_back("c"); });
        ran.push_back("a done");
    });
    loop().post([&] { ran.push_back("b"); });

    EXPECT_EQ(loop().runPending(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "a done", "b"}));
    EXPECT_EQ(loop().runPending(), 1u);
    EXPECT_EQ(ran.back(), "c");
    EXPECT_EQ(loop().runPending(), 0u);
}

TEST_F(MainLoopTest, ATaskThatThrowsLeavesTheTasksAfterItQueued) {
    bool secondRan = false;
    loop().post([] { throw std::runtime_error("boom"); });
    loop().post([&] { secondRan = true; });

    EXPECT_THROW(loop().runPending(), std::runtime_error);
    EXPECT_FALSE(secondRan);
    EXPECT_EQ(loop().runPending(), 1u);
    EXPECT_TRUE(secondRan);
}

TEST_F(MainLoopTest, RunUntilAnswersFalseAtItsLimitWhenTheConditionNeverHolds) {
    int pumped = 0;
    loop().post([&] { ++pumped; });
    EXPECT_FALSE(loop().runUntil([] { return false; }, 0.05));
    EXPECT_EQ(pumped, 1);
}

TEST_F(MainLoopTest, RunUntilWakesForWorkPostedFromAnotherThread) {
    bool done = false;  // only touched on the main thread
    std::thread poster([&] { loop().post([&] { done = true; }); });
    EXPECT_TRUE(loop().runUntil([&] { return done; }, 30));
    poster.join();
}

// An idle application must not wake a hundred times a second: on the system clock the loop
// sleeps until its next timer (the fake clock, moved by hand, is looked at every few
// milliseconds instead). Counted in looks at the condition, not timed: a loop waking in 10 ms
// slices looks about 40 times in the 0.2 s before the timer.
TEST_F(MainLoopTest, OnTheSystemClockTheLoopSleepsUntilItsNextTimer) {
    Clock::install(std::make_shared<SystemClock>());
    bool fired = false;
    auto timer = Timer::scheduled(0.2, false, [&](Timer&) { fired = true; });
    int looks = 0;
    EXPECT_TRUE(loop().runUntil(
        [&] {
            ++looks;
            return fired;
        },
        30));
    EXPECT_LT(looks, 10);
}

TEST_F(MainLoopTest, OnlyTheBoundThreadIsTheMainThreadAndMayPumpIt) {
    EXPECT_TRUE(loop().isMainThread());
    bool otherIsMain = true;
    bool pumpRefused = false;
    std::thread other([&] {
        otherIsMain = loop().isMainThread();
        try {
            loop().runPending();
        } catch (const std::logic_error&) {
            pumpRefused = true;
        }
    });
    other.join();
    EXPECT_FALSE(otherIsMain);
    EXPECT_TRUE(pumpRefused);
}

TEST_F(MainLoopTest, RunReturnsOnceStopIsCalled) {
    int ran = 0;
    loop().post([&] {
        ++ran;
        loop().post([&] {
            ++ran;
            loop().stop();
        });
    });
    loop().run();
    EXPECT_EQ(ran, 2);
}

TEST_F(MainLoopTest, ALoopLetGoOfDropsItsTasksAndReleasesItsTimers) {
    bool ran = false;
    auto capture = std::make_shared<int>(0);
    const std::weak_ptr<int> captured = capture;
    loop().post([&] { ran = true; });
    auto timer = Timer::scheduled(1, false, [&ran, capture = std::move(capture)](Timer&) { ran = true; });

    SingleInstance<MainLoop>::reset();
    loop().bindToCurrentThread();
    clock().advance(5);

    EXPECT_EQ(loop().runPending(), 0u);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(timer->isValid());
    EXPECT_TRUE(captured.expired()) << "the callback is released with the loop";
    // The timer belonged to the old loop: nothing reaches the new one.
    timer->setFireDate(kDistantPast);
    timer->invalidate();
    EXPECT_EQ(loop().runPending(), 0u);
}

}  // namespace
}  // namespace parlivo
