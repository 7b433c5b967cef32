// The two readings of the clocks: the wall clock for dates, the monotonic one for spans.
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

namespace parlivo {
namespace {

TEST(ClockTest, SettingTheManualWallClockLeavesTheMonotonicReadingWhereItWas) {
    ManualClock clock(1000);
    const double start = clock.monotonicNow();
    clock.advance(30);
    EXPECT_DOUBLE_EQ(clock.now(), 1030);
    EXPECT_DOUBLE_EQ(clock.monotonicNow(), start + 30);

    clock.set(10);  // the user sets the date back
    EXPECT_DOUBLE_EQ(clock.now(), 10);
    EXPECT_DOUBLE_EQ(clock.monotonicNow(), start + 30);
    clock.advance(5);
    EXPECT_DOUBLE_EQ(clock.now(), 15);
    EXPECT_DOUBLE_EQ(clock.monotonicNow(), start + 35);
}

TEST(ClockTest, TheSystemMonotonicReadingNeverGoesBack) {
    const SystemClock clock;
    const double first = clock.monotonicNow();
    EXPECT_GE(clock.monotonicNow(), first);
}

}  // namespace
}  // namespace parlivo
