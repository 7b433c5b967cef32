// The two readings of the clocks: the wall clock for dates, the monotonic one for spans.
#include "platform/core/Clock.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace parlivo {
namespace {

TEST(ClockTest, SettingTheManualWallClockLeavesTheMonotonicReadingWhereItWas) {
    ManualClock clock(1000);
    // The starting value of the monotonic reading is not assumed; later checks compare against it.
    const double start = clock.monotonicNow();
    clock.advance(30);
    EXPECT_DOUBLE_EQ(clock.now(), 1030);
    EXPECT_DOUBLE_EQ(clock.monotonicNow(), start + 30);

    // After the jump back, the two readings go on from different points: 5 more seconds make the
    // wall clock 15 and the monotonic span 35.
    clock.set(10);  // the user sets the date back
    EXPECT_DOUBLE_EQ(clock.now(), 10);
    EXPECT_DOUBLE_EQ(clock.monotonicNow(), start + 30);
    clock.advance(5);
    EXPECT_DOUBLE_EQ(clock.now(), 15);
    EXPECT_DOUBLE_EQ(clock.monotonicNow(), start + 35);
}

// The message of the std::logic_error that `set` throws; empty when it throws none.
std::string refusalOf(ManualClock& clock, double time) {
    try {
        clock.set(time);
    } catch (const std::logic_error& error) {
        return error.what();
    }
    return {};
}

TEST(ClockTest, WhileWorkWaitsOnTheMonotonicReadingTheWallClockCannotMoveAlone) {
    ManualClock clock(1000);
    // A wait lasts as long as its handle, so both are kept in variables. The refusal lists the
    // waits in the order they were made.
    auto frames = clock.waitOnMonotonic("a display link");
    auto spans = clock.waitOnMonotonic("a meter");
    for (const double time : {1000.5, 999.0}) {  // forward or back
        SCOPED_TRACE(time);
        // A set that throws must leave the time alone, so both tries start from 1000 and are moves
        // of the wall clock.
        const std::string refusal = refusalOf(clock, time);
        EXPECT_NE(refusal.find("cannot move the wall time alone"), std::string::npos) << refusal;
        EXPECT_NE(refusal.find("(a display link, a meter)"), std::string::npos) << refusal;
        EXPECT_NE(refusal.find("advance moves both"), std::string::npos) << refusal;
        EXPECT_DOUBLE_EQ(clock.now(), 1000) << "the clock stays where it was";
    }
    EXPECT_EQ(refusalOf(clock, 1000), "") << "setting the time it shows moves nothing";
    const double monotonic = clock.monotonicNow();
    // Advancing is allowed during a wait because it moves both readings by the same amount.
    clock.advance(2);
    EXPECT_DOUBLE_EQ(clock.now(), 1002);
    EXPECT_DOUBLE_EQ(clock.monotonicNow(), monotonic + 2);

    frames.reset();
    EXPECT_NE(refusalOf(clock, 10).find("(a meter)"), std::string::npos) << "each wait ends on its own";
    spans.reset();
    // With no wait left the wall clock may go from 1002 back to 10, and the monotonic reading
    // keeps the 2 seconds it gained.
    EXPECT_EQ(refusalOf(clock, 10), "");
    EXPECT_DOUBLE_EQ(clock.now(), 10);
    EXPECT_DOUBLE_EQ(clock.monotonicNow(), monotonic + 2);
}

TEST(ClockTest, AWaitThatIsOverLeavesTheWallClockFreeAndAHandleMayOutliveItsClock) {
    Clock::MonotonicWait outliving;
    {
        ManualClock clock(1000);
        (void)clock.waitOnMonotonic("a display link");  // dropped at once
        // Would throw if the discarded handle above still counted as a wait.
        clock.set(10);
        EXPECT_DOUBLE_EQ(clock.now(), 10);
        // The handle is declared outside this block, so the clock is destroyed while the handle is
        // still held.
        outliving = clock.waitOnMonotonic("a display link");
    }
    outliving.reset();  // its clock is gone: nothing to take it off
    EXPECT_EQ(SystemClock().waitOnMonotonic("a display link"), nullptr) << "the system clock refuses nothing";
}

TEST(ClockTest, TheSystemMonotonicReadingNeverGoesBack) {
    const SystemClock clock;
    const double first = clock.monotonicNow();
    // Two readings in a row may be equal, so the check allows no progress but no step back.
    EXPECT_GE(clock.monotonicNow(), first);
}

}  // namespace
}  // namespace parlivo
