// The login form's sizes on a phone, a tablet and a 640 × 960 screen.
#include "account/views/LoginFormMetrics.h"

#include <gtest/gtest.h>

namespace parlivo {
namespace {

TEST(LoginFormMetricsTest, SizesFollowTheScreenClass) {
    struct Case {
        const char* name;
        // The screen is in points and the mode in pixels, here two pixels to a point. H in the
        // notes below is the form height.
        ui::Size screen, mode;
        double formHeight;
        double top, box, rowHeight, rowGap, rememberHeight, formInset;
        bool tablet;
    };
    // On the phone H is 504, so top is 504 / 20 = 25.2 and box is 378 − 25.2 = 352.8. On the 640 ×
    // 960 screen H is 416, so box is 332.8 − 8 = 324.8 and the row gap shrinks to about 12.7.
    const Case cases[] = {
        // top = H/20, box = 3H/4 − top
        {"phone", {320, 568}, {640, 1136}, 504, 25.2, 352.8, 34, 15, 30, 20, false},
        // top = 8 points, box = 4H/5 − top, the row gap on the shorter screen
        {"640x960", {320, 480}, {640, 960}, 416, 8, 324.8, 34, 480 * 15.0 / 568, 30, 20, false},
        {"tablet", {768, 1024}, {1536, 2048}, 960, 48, 672, 60, 30, 60, 60, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto metrics = LoginFormMetrics::forScreen(c.screen, c.mode, c.formHeight);
        EXPECT_EQ(metrics.tablet, c.tablet);
        EXPECT_DOUBLE_EQ(metrics.pictureBox.origin.y, c.top);
        EXPECT_DOUBLE_EQ(metrics.pictureBox.size.height, c.box);
        // The width follows from the height at 512 to 650, about 277.9 points on the phone, and
        // the box is centred on the screen.
        EXPECT_DOUBLE_EQ(metrics.pictureBox.size.width, c.box * 512 / 650);
        EXPECT_DOUBLE_EQ(metrics.pictureBox.midX(), c.screen.width / 2);
        EXPECT_DOUBLE_EQ(metrics.formArea.origin.x, metrics.pictureBox.origin.x + c.formInset);
        // The form starts three sevenths down the box, on the phone at 25.2 + 151.2 = 176.4.
        EXPECT_DOUBLE_EQ(metrics.formArea.origin.y, c.top + c.box * 3 / 7);
        EXPECT_DOUBLE_EQ(metrics.nameRow.size.height, c.rowHeight);
        EXPECT_DOUBLE_EQ(metrics.passwordRow.origin.y, c.rowHeight + c.rowGap);
        EXPECT_DOUBLE_EQ(metrics.rememberButton.size.height, c.rememberHeight);
        EXPECT_DOUBLE_EQ(metrics.rememberButton.size.width, metrics.formArea.size.width / 2);
        // Rows are placed relative to the form area, with a gap only between name and password: 34
        // + 15 + 34 + 30 = 113 on the phone.
        EXPECT_DOUBLE_EQ(metrics.loginButton.origin.y, 2 * c.rowHeight + c.rowGap + c.rememberHeight);
    }
}

TEST(LoginFormMetricsTest, NarrowLinkTitlesGetTheMinimumWidth) {
    const auto phone = LoginFormMetrics::forScreen({320, 568}, {640, 1136}, 504);
    const auto font = ui::Font::systemFontOfSize(15);
    // Five characters at 15 points take about 75 points, so the minimum of 85 applies.
    EXPECT_DOUBLE_EQ(phone.linkWidth("忘记密码？", font), 85);
    EXPECT_GT(phone.linkWidth("一段比较长的链接文字标题", font), 85);
}

}  // namespace
}  // namespace parlivo
