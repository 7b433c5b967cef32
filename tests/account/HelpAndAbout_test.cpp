/*
 * Shows the help and about screens in a navigation stack and checks that help loads the page from
 * the app bundle without bouncing, and that the about text fits the width of the device and
 * scrolls only where the screen is too short for it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/screens/AbountViewController.h"
#include "account/screens/HelpViewController.h"
#include "foundation/store/DirectoryUtil.h"
#include "platform/ui/Screen.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

class HelpAndAboutTest : public ScreenTest {};

TEST_F(HelpAndAboutTest, HelpShowsTheBundledPage) {
    const auto help = std::make_shared<HelpViewController>();
    showInNavigation(help);
    EXPECT_EQ(help->title(), "使用帮助");
    const auto load = help->webView()->currentLoad();
    // Fatal, since the load is dereferenced on the next line.
    ASSERT_TRUE(load);
    EXPECT_EQ(load->url, "file://" + DirectoryUtil::bundlePath() + "/index.html");
    EXPECT_FALSE(help->webView()->scrollView()->bounces());
}

TEST_F(HelpAndAboutTest, TheAboutPageWrapsItsParagraphsAndScrollsToTheMakersProfile) {
    // The tablet shows the whole page at once.
    for (const auto& [device, scrolls] :
         {std::pair{ui::DeviceProfile::Phone, true}, std::pair{ui::DeviceProfile::Tablet, false}}) {
        useDevice(device);
        const double width = ui::Screen::mainScreen().bounds().size.width;
        const auto about = std::make_shared<AbountViewController>();
        showInNavigation(about);
        const auto& page = *about->aboutView()->scrollView();
        // A heading below the visible part does not count as existing, so the phone finds it only
        // after the scroll.
        EXPECT_EQ(driver.exists("Parlivo教育科技简介 :"), !scrolls);
        // The distance is far more than the page needs, so it reaches the end. The result tells
        // whether anything moved, which on the tablet it must not.
        EXPECT_EQ(driver.scroll(about->aboutView()->scrollView(), {0, 10000}), scrolls);
        EXPECT_TRUE(driver.exists("Parlivo教育科技简介 :"));
        const auto maker = driver.findContaining("Parlivo教育科技致力于");
        EXPECT_EQ(maker->frame().size.width, width - 40);
        if (scrolls) {
            EXPECT_GT(maker->frame().size.height, 16);  // wrapped
        }
        // The content ends 74 points below the last paragraph.
        EXPECT_DOUBLE_EQ(page.contentSize().height, maker->frame().maxY() + 10 + 64);
    }
}

}  // namespace
}  // namespace parlivo::testing
