#include "platform/core/DispatchQueue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/MainLoop.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

// Generous: only reached when something is broken, so a failing test ends instead of hanging.
constexpr double kLimitSeconds = 30;

class DispatchQueueTest : public testing::SandboxTest {
  protected:
    static MainLoop& loop() { return MainLoop::main(); }
};

TEST_F(DispatchQueueTest, SerialQueueRunsItsWorkInOrderAndSyncAnswersTheResult) {
    auto queue = DispatchQueue::createSerial("parlivo.test.serial");
    std::vector<int> seen;  // only touched on the queue
    for (int i = 0; i < 100; ++i) {
        queue->async([&seen, i] { seen.push_back(i); });
    }
    const std::vector<int> result = queue->sync([&] { return seen; });

    ASSERT_EQ(result.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(result[i], i);
    }
}

TEST_F(DispatchQueueTest, MainQueueWorkRunsInOrderAfterTheCurrentCallback) {
    auto main = DispatchQueue::main();
    std::vector<std::string> ran;
    main->async([&] {
        ran.push_back("a");
        main->async([&] { ran.push_back("c"); });
        ran.push_back("a done");
    });
    main->async([&] { ran.push_back("b"); });
    EXPECT_TRUE(ran.empty());

    loop().runPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "a done", "b"}));
    loop().runPending();
    EXPECT_EQ(ran.back(), "c");
}

TEST_F(DispatchQueueTest, SyncOntoAQueueItWouldWaitForThrowsInsteadOfDeadlocking) {
    auto main = DispatchQueue::main();
    auto serial = DispatchQueue::createSerial("parlivo.test.a");
    auto other = DispatchQueue::createSerial("parlivo.test.b");
    const auto noop = [] {};
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"main onto main from the main thread", [&] { main->sync(noop); }},
        {"serial onto itself", [&] { serial->sync([&] { serial->sync(noop); }); }},
        {"a onto b onto a", [&] { serial->sync([&] { other->sync([&] { serial->sync(noop); }); }); }},
        {"main onto serial onto main", [&] { serial->sync([&] { main->sync(noop); }); }},
        {"main onto global onto main", [&] { DispatchQueue::global()->sync([&] { main->sync(noop); }); }},
    };
    for (const auto& [name, attempt] : cases) {
        EXPECT_THROW(attempt(), std::logic_error) << name;
    }

    // From work already running on the main queue.
    bool threw = false;
    main->async([&] {
        try {
            main->sync(noop);
        } catch (const std::logic_error&) {
            threw = true;
        }
    });
    loop().runPending();
    EXPECT_TRUE(threw);
}

TEST_F(DispatchQueueTest, SyncOntoAnotherQueueRunsThereAndPassesBackResultsAndErrors) {
    auto serial = DispatchQueue::createSerial("parlivo.test.serial");
    EXPECT_EQ(serial->label(), "parlivo.test.serial");
    EXPECT_FALSE(serial->isCurrent());
    EXPECT_TRUE(DispatchQueue::main()->isCurrent());

    EXPECT_TRUE(serial->sync([&] { return serial->isCurrent() && !DispatchQueue::main()->isCurrent(); }));
    EXPECT_EQ(DispatchQueue::global(DispatchQueue::Priority::Low)->sync([] { return std::string("low"); }),
              "low");
    EXPECT_THROW(serial->sync([]() -> int { throw std::runtime_error("failed on the queue"); }),
                 std::runtime_error);
    // A serial queue onto another, and back to the main thread's caller.
    auto other = DispatchQueue::createSerial("parlivo.test.other");
    EXPECT_EQ(serial->sync([&] { return other->sync([] { return 7; }) * 6; }), 42);
    // A concurrent queue can be synced onto from its own work: nothing waits for it.
    auto global = DispatchQueue::global();
    EXPECT_EQ(global->sync([&] { return serial->sync([&] { return global->sync([] { return 1; }); }); }), 1);
}

TEST_F(DispatchQueueTest, GlobalQueuesRunWorkConcurrently) {
    // Each task waits for the other: only concurrent queues let both finish. The tasks own
    // what they share, so a task still unwinding after the test has ended touches nothing gone.
    struct Meeting {
        std::mutex mutex;
        std::condition_variable changed;
        int arrived = 0;
        std::atomic<int> met{0};
    };
    auto meeting = std::make_shared<Meeting>();
    const auto meet = [meeting] {
        std::unique_lock lock(meeting->mutex);
        ++meeting->arrived;
        meeting->changed.notify_all();
        if (meeting->changed.wait_for(lock, std::chrono::seconds(30),
                                      [&] { return meeting->arrived == 2; })) {
            ++meeting->met;
        }
    };
    DispatchQueue::global(DispatchQueue::Priority::High)->async(meet);
    DispatchQueue::global(DispatchQueue::Priority::Background)->async(meet);
    EXPECT_TRUE(loop().runUntil([&] { return meeting->met == 2; }, kLimitSeconds));
}

TEST_F(DispatchQueueTest, ASerialQueueFinishesItsQueuedWorkBeforeItsWorkerIsJoined) {
    std::atomic<int> ran{0};
    auto queue = DispatchQueue::createSerial("parlivo.test.drain");
    for (int i = 0; i < 50; ++i) {
        queue->async([&] { ++ran; });
    }
    queue.reset();
    EXPECT_EQ(ran, 50);
}

TEST_F(DispatchQueueTest, ASerialQueueWhoseLastOwnerIsItsOwnWorkEndsCleanly) {
    std::atomic<bool> ran{false};
    std::promise<void> released;
    auto queue = DispatchQueue::createSerial("parlivo.test.self-owned");
    queue->async([keep = queue, &ran, gate = released.get_future().share()] {
        gate.wait();  // until the test has let go, so this task holds the last reference
        ran = keep->isCurrent();
    });
    queue.reset();
    released.set_value();
    EXPECT_TRUE(loop().runUntil([&] { return ran.load(); }, kLimitSeconds));
}

TEST_F(DispatchQueueTest, DispatchAfterRunsTheTaskOnceTheManualClockHasMoved) {
    auto serial = DispatchQueue::createSerial("parlivo.test.after");
    std::vector<std::string> ran;  // appended on the main thread, and on the serial queue under sync
    bool onSerial = false;
    dispatchAfter(2, DispatchQueue::main(), [&] { ran.push_back("main"); });
    dispatchAfter(3, serial, [&] { onSerial = serial->isCurrent(); });

    clock().advance(1.9);
    loop().runPending();
    EXPECT_TRUE(ran.empty());

    clock().advance(0.1);
    loop().runPending();
    EXPECT_EQ(ran, std::vector<std::string>{"main"});

    clock().advance(1);
    loop().runPending();
    serial->sync([] {});  // the task went to the serial queue before this
    EXPECT_TRUE(onSerial);
}

}  // namespace
}  // namespace parlivo
