#include "platform/core/FirstScreenHold.h"

#include <atomic>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace parlivo {
namespace {

TEST(FirstScreenHoldTest, WaitersPassOnceEveryHoldIsReleased) {
    // Nothing held: waiting returns at once.
    FirstScreenHold::waitUntilReleased();

    std::atomic<int> holdsReleased{0};
    std::atomic<int> seenByWaiter{-1};
    std::optional<FirstScreenHold> launch;
    launch.emplace();
    FirstScreenHold other;
    std::thread waiter([&] {
        FirstScreenHold::waitUntilReleased();
        seenByWaiter = holdsReleased.load();
    });
    holdsReleased = 1;
    launch->release();
    // A second release of the same hold must not release another.
    launch->release();
    launch.reset();
    holdsReleased = 2;
    other.release();
    waiter.join();
    EXPECT_EQ(seenByWaiter, 2);
}

}  // namespace
}  // namespace parlivo
