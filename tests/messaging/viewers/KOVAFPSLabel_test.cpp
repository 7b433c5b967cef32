// The frame-rate label: frames counted by the display's refresh, written once a second.
#include "messaging/viewers/KOVAFPSLabel.h"

#include <memory>

#include <gtest/gtest.h>

#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

class KOVAFPSLabelTest : public testing::ScreenTest {
  protected:
    std::shared_ptr<KOVAFPSLabel> showLabel(const ui::Rect& frame) {
        auto label = ui::make<KOVAFPSLabel>(frame);
        show(std::make_shared<ui::ViewController>())->view()->addSubview(label);
        return label;
    }
    // Moves the clock by `seconds` and lets the turn of the main loop that follows run, so
    // the display shows one frame.
    void frameAfter(double seconds) {
        clock().advance(seconds);
        driver.settle();
    }
};

TEST_F(KOVAFPSLabelTest, NothingShowsUntilASecondAfterTheFirstFrameThenTheFramesOfThatSecond) {
    const auto label = showLabel({250, 64, 0, 0});
    // Steps a binary fraction long, so the seconds add up exactly.
    frameAfter(0.125);  // the first frame: only its time is kept
    for (int frame = 1; frame < 8; ++frame) {
        frameAfter(0.125);
        EXPECT_EQ(label->text(), "") << "after " << frame << " frames";
    }
    frameAfter(0.125);
    EXPECT_EQ(label->text(), "8 FPS");

    // A slower display: 3 frames in 1.125 s are 2.67 a second.
    for (int frame = 0; frame < 3; ++frame) {
        frameAfter(0.375);
    }
    EXPECT_EQ(label->text(), "3 FPS");
}

TEST_F(KOVAFPSLabelTest, TheLabelIsSeventyByTwentyWhateverItShows) {
    const auto label = showLabel({250, 64, 0, 0});
    EXPECT_EQ(label->frame(), ui::Rect(250, 64, 70, 20));
    label->setText("1000 FPS and more");
    label->sizeToFit();
    EXPECT_EQ(label->frame().size, ui::Size(70, 20));
    EXPECT_EQ(ui::make<KOVAFPSLabel>(ui::Rect(0, 0, 100, 30))->frame().size, ui::Size(100, 30));
}

}  // namespace
}  // namespace parlivo
