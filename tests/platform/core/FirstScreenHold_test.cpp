/*
 * Checks that waiting returns at once with nothing held, and otherwise lasts until the last hold
 * object is destroyed.
 */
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
    std::optional<FirstScreenHold> other;
    launch.emplace();
    other.emplace();
    std::thread waiter([&] {
        FirstScreenHold::waitUntilReleased();
        seenByWaiter = holdsReleased.load();
    });
    // The count goes up before each release, so a waiter let through by the last one must read 2.
    holdsReleased = 1;
    launch.reset();
    holdsReleased = 2;
    other.reset();
    waiter.join();
    EXPECT_EQ(seenByWaiter, 2);
}

}  // namespace
}  // namespace parlivo
