// The display's refresh on the manual clock: frames stamped with the monotonic reading, and a
// wall clock that cannot move alone while a link runs.
#include "platform/ui/DisplayLink.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/ui/Driver.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

class DisplayLinkTest : public parlivo::testing::SandboxTest {
  protected:
    // The monotonic time of each frame the link has shown.
    std::vector<double> frames;
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::shared_ptr<DisplayLink> link = DisplayLink::displayLinkWithTarget(
        owner, [this](DisplayLink& shown) { frames.push_back(shown.timestamp()); });
    Driver driver{testing::makeWindow()};
};

TEST_F(DisplayLinkTest, WhileOnTheLoopTheWallClockCannotMoveAloneAndTimePassingBringsFrames) {
    const double start = parlivo::testing::kTestStartTime;
    clock().set(start + 60);  // before the link is on the loop: nothing waits
    link->addToMainLoop();
    try {
        clock().set(start + 61);
        ADD_FAILURE() << "the wall clock moved alone under a display link";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("(a display link)"), std::string::npos) << error.what();
    }
    EXPECT_DOUBLE_EQ(clock().now(), start + 60);
    EXPECT_TRUE(frames.empty());

    const double monotonic = clock().monotonicNow();
    driver.advanceClock(0.1);  // both readings: frames come and tell of the time passed
    ASSERT_FALSE(frames.empty());
    EXPECT_GT(frames.front(), monotonic);
    EXPECT_NEAR(frames.back(), monotonic + 0.1, 1e-6);  // the steps are taken on the wall clock

    link->invalidate();
    clock().set(start);
    EXPECT_DOUBLE_EQ(clock().now(), start);
}

TEST_F(DisplayLinkTest, ALinkLetGoWithoutInvalidatingEndsItsWaitToo) {
    link->addToMainLoop();
    EXPECT_THROW(clock().set(parlivo::testing::kTestStartTime + 1), std::logic_error);
    link.reset();
    clock().set(parlivo::testing::kTestStartTime + 1);
    EXPECT_DOUBLE_EQ(clock().now(), parlivo::testing::kTestStartTime + 1);
}

}  // namespace
}  // namespace parlivo::ui
