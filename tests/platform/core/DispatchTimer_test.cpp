#include "platform/core/DispatchTimer.h"

#include <condition_variable>
#include <mutex>

#include "platform/core/DispatchQueue.h"
#include "platform/core/MainLoop.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

constexpr std::uint64_t kSecond = 1'000'000'000;

class DispatchTimerTest : public testing::SandboxTest {
  protected:
    // Moves the clock on and lets the main loop fire what is due.
    void advance(double seconds) {
        clock().advance(seconds);
        MainLoop::main().runPending();
    }
};

TEST_F(DispatchTimerTest, FiresEveryIntervalOnceResumedUntilCancelled) {
    int fired = 0;
    auto timer = DispatchTimer::create(DispatchQueue::main());
    timer->setTimer(1, kSecond, kSecond / 10);
    timer->setEventHandler([&] { ++fired; });
    EXPECT_EQ(timer->intervalNanoseconds(), kSecond);
    EXPECT_EQ(timer->leewayNanoseconds(), kSecond / 10);

    advance(2);
    EXPECT_EQ(fired, 0);  // still suspended

    timer->resume();
    advance(0);  // its start has passed: it fires at once, then every second from its start
    EXPECT_EQ(fired, 1);
    advance(1);
    EXPECT_EQ(fired, 2);

    timer->cancel();
    EXPECT_TRUE(timer->isCancelled());
    advance(5);
    EXPECT_EQ(fired, 2);
}

TEST_F(DispatchTimerTest, AForeverIntervalFiresOnceAndSettingTheTimerAgainReArmsIt) {
    int fired = 0;
    auto timer = DispatchTimer::create(DispatchQueue::main());
    timer->setEventHandler([&] { ++fired; });
    timer->setTimer(5, DispatchTimer::kForever, 0);
    timer->resume();
    timer->setTimer(1, DispatchTimer::kForever, 0);  // replaces the 5-second start

    advance(1);
    EXPECT_EQ(fired, 1);
    advance(10);
    EXPECT_EQ(fired, 1);
}

TEST_F(DispatchTimerTest, LettingGoOfTheLastOwnerStopsIt) {
    int fired = 0;
    auto timer = DispatchTimer::create(DispatchQueue::main());
    timer->setEventHandler([&] { ++fired; });
    timer->setTimer(1, kSecond, 0);
    timer->resume();
    timer.reset();

    advance(3);
    EXPECT_EQ(fired, 0);
}

TEST_F(DispatchTimerTest, RunsItsHandlerOnItsQueueMergingFiresWhileTheQueueIsBusy) {
    auto queue = DispatchQueue::createSerial("parlivo.test.timer");
    int handled = 0;  // touched on the queue, read after a sync onto it
    bool onQueue = false;
    auto timer = DispatchTimer::create(queue);
    timer->setEventHandler([&] {
        ++handled;
        onQueue = queue->isCurrent();
    });
    timer->setTimer(1, kSecond, 0);
    timer->resume();

    // Keep the queue busy while the timer fires three times.
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    queue->async([&] {
        std::unique_lock lock(mutex);
        opened.wait(lock, [&] { return open; });
    });
    advance(1);
    advance(1);
    advance(1);
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    opened.notify_all();

    queue->sync([] {});
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(onQueue);

    advance(1);
    queue->sync([] {});
    EXPECT_EQ(handled, 2);
}

}  // namespace
}  // namespace parlivo
