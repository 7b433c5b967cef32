/*
 * Tests the welcome pictures: which file a display mode selects, paging by swipes, and the
 * hand-over to the tab bar. The fixture shows the controller, swipes its scroll view and can tap a
 * screen position even where no button is visible. A hand-over is recognised by the window's root
 * controller having become the shared tab bar.
 */
#include "app/WelcomeController.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/TabBarMainController.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TouchDispatch.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

using Direction = ui::SwipeGestureRecognizer::Direction;

class WelcomeControllerTest : public testing::ScreenTest {
  protected:
    void showWelcome() { welcome_ = show(std::make_shared<WelcomeController>()); }

    void swipe(Direction direction) { driver.swipe(driver.findByKind("ScrollView"), direction); }

    // Where the hand-over button sits on screen while the third picture is shown.
    ui::Point buttonPlace() const {
        // The button's frame is in the coordinates of the scrolled content, and the third page
        // starts two page widths in. With pages 320 wide, a button centred at x = 800 is tapped at
        // 800 - 640 = 160.
        const ui::Rect frame = welcome_->endWelcomeBtn()->frame();
        const double pageWidth = welcome_->scrollerView()->frame().size.width;
        return {frame.origin.x + frame.size.width / 2 - 2 * pageWidth,
                frame.origin.y + frame.size.height / 2};
    }

    bool handedOver() const {
        return window()->rootViewController() == TabBarMainController::sharedMainTabBar();
    }

    std::shared_ptr<WelcomeController> welcome_;
};

TEST_F(WelcomeControllerTest, PictureNamesFollowTheDisplayMode) {
    struct Case {
        ui::Size mode;
        const char* firstPicture;
    };
    // A mode outside the listed phone sizes gets the largest pictures, and that includes the
    // landscape 1334 x 750 and an empty size. 1125 x 2001 shares the 1242 x 2208 set.
    const Case cases[] = {
        {{320, 480}, "320_480_01.png"},     {{640, 960}, "640_960_01.png"},
        {{640, 1136}, "640_1136_01.png"},   {{750, 1334}, "750_1334_01.png"},
        {{1125, 2001}, "1242_2208_01.png"}, {{1242, 2208}, "1242_2208_01.png"},
        {{1536, 2048}, "1536_2048_01.png"}, {{2048, 2732}, "1536_2048_01.png"},
        {{1334, 750}, "1536_2048_01.png"},  {{0, 0}, "1536_2048_01.png"},
    };
    for (const auto& [mode, firstPicture] : cases) {
        EXPECT_EQ(WelcomeController::welcomeImageNameForMode(mode, 1), firstPicture)
            << mode.width << " x " << mode.height;
    }
    EXPECT_EQ(WelcomeController::welcomeImageNameForMode({750, 1334}, 3), "750_1334_03.png");
}

TEST_F(WelcomeControllerTest, PhoneShowsItsPicturesOnePagePerSwipe) {
    showWelcome();
    EXPECT_NE(driver.snapshot().find("image=640_1136_01.png"), std::string::npos) << driver.snapshot();
    EXPECT_FALSE(driver.existsKind("PageControl"));

    swipe(Direction::Left);
    EXPECT_NE(driver.snapshot().find("image=640_1136_02.png"), std::string::npos) << driver.snapshot();
    EXPECT_EQ(driver.snapshot().find("image=640_1136_01.png"), std::string::npos);
    swipe(Direction::Left);
    EXPECT_NE(driver.snapshot().find("image=640_1136_03.png"), std::string::npos) << driver.snapshot();
    // Pages count from 0, so the third picture is page 2. The control keeps track of the page
    // although no PageControl is on screen.
    EXPECT_EQ(welcome_->control()->currentPage(), 2);
}

TEST_F(WelcomeControllerTest, TabletUsesTheLargestPictures) {
    // Set before the controller is shown, so that its pictures are chosen and laid out for the
    // tablet.
    ui::Screen::mainScreen().setProfile(ui::DeviceProfile::Tablet);
    showWelcome();
    EXPECT_NE(driver.snapshot().find("ImageView (0,0,768,1024) [image=1536_2048_01.png]"), std::string::npos)
        << driver.snapshot();
}

TEST_F(WelcomeControllerTest, ButtonPlaceHandsOverOnlyOnTheThirdPicture) {
    showWelcome();
    // Taps the same place on the first two pages, swiping on after each, so the loop ends with the
    // third picture on screen.
    for (int page = 0; page < 2; ++page) {
        ui::TouchDispatch::tap(*window(), buttonPlace());
        driver.settle();
        EXPECT_FALSE(handedOver()) << "page " << page;
        EXPECT_FALSE(driver.existsId("endWelcomeBtn"));
        swipe(Direction::Left);
    }
    // Neither viewing the pictures nor the ineffective taps may record a launch.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasKey(WelcomeController::kEverLaunchedKey));

    ui::TouchDispatch::tap(*window(), buttonPlace());
    driver.settleMidFlight();

    ASSERT_TRUE(handedOver());
    EXPECT_EQ(welcome_->view()->superview(), nullptr);
    EXPECT_TRUE(driver.exists("学习")) << driver.snapshot();
    EXPECT_TRUE(driver.exists("Brimvale"));
    // The next launch reads it from the stored defaults.
    SingleInstance<UserDefaults>::reset();
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(WelcomeController::kEverLaunchedKey));
}

TEST_F(WelcomeControllerTest, ButtonStaysShownAfterSwipingBack) {
    showWelcome();
    swipe(Direction::Left);
    swipe(Direction::Left);
    ASSERT_TRUE(driver.existsId("endWelcomeBtn"));

    swipe(Direction::Right);
    EXPECT_EQ(welcome_->control()->currentPage(), 1);
    EXPECT_FALSE(welcome_->endWelcomeBtn()->isHidden());
    swipe(Direction::Left);
    driver.tapId("endWelcomeBtn");
    EXPECT_TRUE(handedOver());
}

TEST_F(WelcomeControllerTest, SlidingThePicturesAwayHandsOverAfterwards) {
    showWelcome();
    welcome_->scrollViewDisappear();
    // At rest the centre of a 568 high view is at 284; moved down by a full height it is at 852,
    // which is 1.5 * 568. The position is already final here, while the hand-over waits until the
    // screen has settled.
    EXPECT_EQ(welcome_->scrollerView()->center().y, 1.5 * 568);
    EXPECT_FALSE(handedOver());
    driver.settleMidFlight();
    EXPECT_TRUE(handedOver());
}

}  // namespace
}  // namespace parlivo
