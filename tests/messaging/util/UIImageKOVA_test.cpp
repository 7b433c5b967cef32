// Preparing pictures for upload: when they are kept, when scaled and to what size.
#include "messaging/util/UIImageKOVA.h"

#include <gtest/gtest.h>

#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using UIImageKOVATest = testing::SandboxTest;

ui::ImagePtr picture(double width, double height) {
    return ui::Image::imageWithSize({width, height}, "photo");
}

TEST_F(UIImageKOVATest, ScalingToAPixelBudgetKeepsTheImageWithinOnePercentAndShrinksBothSidesAlike) {
    struct Case {
        const char* what;
        ui::Size size;
        double maxPixels;
        ui::Size result;  // the same size: the image itself
    };
    // Both sides are multiplied by the square root of budget / pixels, then cut to whole numbers.
    // 1000 x 700 is 700,000 pixels; for 250,000 the factor is about 0.5976, giving 597.6 and
    // 418.3, so 597 x 418. 2000 x 2000 is about 0.25 % over 3,990,000 and is left alone.
    const Case cases[] = {
        {"no budget", {3000, 3000}, 0, {3000, 3000}},
        {"under the budget", {1000, 1000}, 2000000, {1000, 1000}},
        {"within 1 %", {2000, 2000}, 3990000, {2000, 2000}},
        {"four times over", {2000, 2000}, 1000000, {1000, 1000}},
        {"sides rounded down", {1000, 700}, 250000, {597, 418}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto image = picture(c.size.width, c.size.height);
        const auto scaled = UIImageKOVA::scaleWithMaxPixels(image, c.maxPixels);
        ASSERT_NE(scaled, nullptr);
        EXPECT_EQ(scaled->size(), c.result);
        // Compares pointers: an unchanged size must mean the very same image object, not an equal
        // copy.
        EXPECT_EQ(scaled == image, c.result == c.size);
    }
}

TEST_F(UIImageKOVATest, PanoramasKeepUpToFourMillionPixelsForUpload) {
    const auto panorama = picture(4000, 500);  // 2,000,000 pixels, 8 : 1
    EXPECT_EQ(UIImageKOVA::imageForUpload(panorama, 1228800), panorama);
    // 6,000,000 pixels at 6 : 1 are held to 4,000,000 instead of the budget passed in: the factor
    // 0.8165 gives 4898 x 816.
    EXPECT_EQ(UIImageKOVA::imageForUpload(picture(6000, 1000), 1228800)->size(), (ui::Size{4898, 816}));
    // An ordinary 4 : 3 picture follows the budget: 1,228,800 / 3,000,000 has the root 0.64,
    // giving 1280 x 960.
    EXPECT_EQ(UIImageKOVA::imageForUpload(picture(2000, 1500), 1228800)->size(), (ui::Size{1280, 960}));
    EXPECT_EQ(UIImageKOVA::imageForAvatarUpload(picture(2000, 1500))->size(), (ui::Size{1280, 960}));
}

TEST_F(UIImageKOVATest, FittingIntoASizeKeepsTheAspectRatioAndRefusesZeroSides) {
    const auto wide = picture(300, 100);
    EXPECT_EQ(UIImageKOVA::scaleToSize(wide, {300, 100}), wide);
    // The smaller of the two side ratios wins: 150 / 300 = 0.5 against 150 / 100 = 1.5, so 150 x
    // 50.
    EXPECT_EQ(UIImageKOVA::scaleToSize(wide, {150, 150})->size(), (ui::Size{150, 50}));
    EXPECT_EQ(UIImageKOVA::scaleToSize(picture(100, 300), {150, 150})->size(), (ui::Size{50, 150}));
    // A zero side in the target or in the source gives null, which callers have to expect.
    EXPECT_EQ(UIImageKOVA::scaleToSize(wide, {0, 50}), nullptr);
    EXPECT_EQ(UIImageKOVA::scaleToSize(picture(0, 100), {50, 50}), nullptr);
    EXPECT_EQ(UIImageKOVA::fixOrientation(wide), wide);
}

}  // namespace
}  // namespace parlivo
