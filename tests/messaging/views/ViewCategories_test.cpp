/*
 * Exercises the small helpers added to the kit's views: geometry setters, responder lookup,
 * presenting a view over the window, action sheets with a handler, scroll directions, colour
 * images and a button with a touch margin. The tests share a screen fixture whose driver moves a
 * test clock, so animations and delays are checked just before and at their end without real
 * waiting. Helpers that keep a record for a view are also checked after that record is dropped or
 * no longer updated.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "messaging/views/KOVAMarginButton.h"
#include "messaging/views/UIActionSheetKOVABlock.h"
#include "messaging/views/UIImageKOVAColor.h"
#include "messaging/views/UIResponderKOVAFirstResponder.h"
#include "messaging/views/UIScrollViewKOVADirection.h"
#include "messaging/views/UIViewKOVA.h"
#include "messaging/views/UIViewKOVAPresent.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

using ViewCategoriesTest = testing::ScreenTest;

// Each setter moves the view and keeps its size. A centre x of 100 with a width of 40 gives x =
// 80, a centre y of 15 with a height of 30 gives y = 0, and a bottom of 100 gives a top of 100 -
// 30 = 70.
TEST_F(ViewCategoriesTest, CentreSettersMoveOneAxisOnly) {
    auto view = ui::View::create({10, 20, 40, 30});
    UIViewKOVA::setCenterX(*view, 100);
    EXPECT_EQ(view->frame(), (ui::Rect{80, 20, 40, 30}));
    UIViewKOVA::setCenterY(*view, 15);
    EXPECT_EQ(view->frame(), (ui::Rect{80, 0, 40, 30}));
    EXPECT_EQ(UIViewKOVA::centerX(*view), 100);
    UIViewKOVA::setBottom(*view, 100);
    EXPECT_EQ(UIViewKOVA::top(*view), 70);
}

TEST_F(ViewCategoriesTest, TheOwningScreenAndTheFirstResponderAreFoundUpTheChain) {
    auto screen = std::make_shared<ui::ViewController>();
    show(screen);
    auto box = ui::View::create({0, 0, 200, 200});
    auto field = ui::TextField::create({10, 10, 100, 30});
    screen->view()->addSubview(box);
    box->addSubview(field);

    EXPECT_EQ(UIViewKOVA::viewController(*field), screen);
    // The window sits above every controller's view, so the walk upwards finds no owner and ends
    // in null.
    EXPECT_EQ(UIViewKOVA::viewController(*window()), nullptr);
    EXPECT_EQ(UIResponderKOVAFirstResponder::currentFirstResponder(), nullptr);

    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(UIResponderKOVAFirstResponder::currentFirstResponder(), field);
    // The second responder is the one directly above the first, here the box that holds the field.
    EXPECT_EQ(UIResponderKOVAFirstResponder::currentSecondResponder(), box);
}

// The cell serves as the anchor: the sheet is linked to it and looked up through it, but is added
// to the window. The sheet's subviews are hidden while it grows, so their earlier state has to be
// remembered to keep keptHidden out of sight afterwards.
TEST_F(ViewCategoriesTest, APresentedViewGrowsOverTheWindowWithItsHiddenSubviewsKeptHidden) {
    auto screen = std::make_shared<ui::ViewController>();
    show(screen);
    auto cell = ui::View::create({20, 300, 100, 40});
    screen->view()->addSubview(cell);
    auto sheet = ui::View::create({0, 0, 200, 100});
    auto shown = ui::View::create({0, 0, 10, 10});
    auto keptHidden = ui::View::create({0, 0, 10, 10});
    keptHidden->setHidden(true);
    sheet->addSubview(shown);
    sheet->addSubview(keptHidden);
    int completions = 0;

    UIViewKOVAPresent::presentView_animated_complete(cell, sheet, true, [&] { ++completions; });
    EXPECT_EQ(sheet->superview(), window());
    EXPECT_EQ(UIViewKOVAPresent::presentedView(cell), sheet);
    EXPECT_EQ(sheet->bounds().size, (ui::Size{1, 1}));  // grows from a point at the cell
    EXPECT_TRUE(shown->isHidden());
    // The whole animation takes a quarter of a second. Only at its end does the sheet have its own
    // size, centred in the window, and the completion has run once.
    driver.advanceClock(0.25);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(sheet->bounds().size, (ui::Size{200, 100}));
    EXPECT_EQ(sheet->center(),
              (ui::Point{window()->bounds().size.width / 2, window()->bounds().size.height / 2}));
    EXPECT_FALSE(shown->isHidden());
    EXPECT_TRUE(keptHidden->isHidden());

    UIViewKOVAPresent::dismissPresentedView_complete(cell, true, [&] { ++completions; });
    // The sheet must stay in the window until the shrinking is over; the removal, the cut link and
    // the completion all come after the clock moves.
    EXPECT_EQ(sheet->superview(), window());  // shrinking back
    driver.advanceClock(0.25);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(sheet->superview(), nullptr);
    EXPECT_EQ(UIViewKOVAPresent::presentedView(cell), nullptr);
    EXPECT_FALSE(keptHidden->isHidden());  // the record went with the links

    auto outside = ui::View::create({0, 0, 10, 10});  // in no window: nothing happens
    UIViewKOVAPresent::presentView_animated_complete(outside, sheet, true, [&] { ++completions; });
    driver.advanceClock(0.25);
    EXPECT_EQ(sheet->superview(), nullptr);
    EXPECT_EQ(UIViewKOVAPresent::presentedView(outside), nullptr);
    // The completion is not called for an anchor outside a window, so a caller cannot count on it
    // to continue.
    EXPECT_EQ(completions, 2);

    // Without animation both steps take effect at once, with no clock to advance, and a null
    // completion is accepted. The sheet is dismissed from its own side here, which still clears
    // the link held for the cell.
    UIViewKOVAPresent::presentView_animated_complete(cell, sheet, false, nullptr);
    UIViewKOVAPresent::hideSelf_complete(sheet, false, nullptr);
    EXPECT_EQ(sheet->superview(), nullptr);
    EXPECT_EQ(UIViewKOVAPresent::presentedView(cell), nullptr);
}

TEST_F(ViewCategoriesTest, AnActionSheetReportsItsButtonOnceAndWaitsASecondForAViewOutsideAWindow) {
    auto screen = std::make_shared<ui::ViewController>();
    show(screen);
    std::vector<int> pressed;
    auto sheet = ui::ActionSheet::create("选择", {}, "取消", std::nullopt, {"拍照", "相册"});
    UIActionSheetKOVABlock::showInView_completionHandler(sheet, screen->view(),
                                                         [&](int index) { pressed.push_back(index); });
    EXPECT_EQ(sheet->shownInView(), screen->view());
    driver.pressAlertButton("相册");
    testing::waitForIdle();
    // The index counts the other buttons from 0, so the second of the two reports 1.
    EXPECT_EQ(pressed, std::vector<int>{1});

    auto outside = ui::View::create({0, 0, 100, 100});
    auto later = ui::ActionSheet::create("选择", {}, "取消");
    UIActionSheetKOVABlock::showInView_completionHandler(later, outside,
                                                         [&](int index) { pressed.push_back(index); });
    EXPECT_EQ(later->shownInView(), nullptr);
    // 0.9 seconds is still too early, and the further 0.1 completes the second. The sheet then
    // appears in the view although that view never joined a window.
    driver.advanceClock(0.9);
    EXPECT_EQ(later->shownInView(), nullptr);
    driver.advanceClock(0.1);
    EXPECT_EQ(later->shownInView(), outside);
    // Showing the second sheet reports nothing; the single entry is still the press on the first
    // one.
    EXPECT_EQ(pressed.size(), 1u);

    EXPECT_EQ(UIActionSheetKOVABlock::tabbarForPresent(), nullptr);  // portrait
    ui::Application::sharedApplication().setStatusBarOrientation(3);
    EXPECT_EQ(UIActionSheetKOVABlock::tabbarForPresent(), nullptr);  // the root is no tab bar controller
    // The orientation stays at 3 from above, so only the new root differs. A tab bar is returned
    // when both conditions hold: an orientation other than portrait and a tab bar controller as
    // root.
    auto tabs = show(std::make_shared<ui::TabBarController>());
    EXPECT_EQ(UIActionSheetKOVABlock::tabbarForPresent(), tabs->tabBar());
}

TEST_F(ViewCategoriesTest, ScrollingRecordsItsDirectionPerAxisWhileObserved) {
    auto scroll = ui::ScrollView::create({0, 0, 100, 100});
    auto other = ui::ScrollView::create({0, 0, 100, 100});
    UIScrollViewKOVADirection::startObservingDirection(*scroll);
    struct Move {
        ui::Point to;
        int horizontal;
        int vertical;
    };
    // Each move is measured from the offset before it. Horizontally 1 means x grew and 2 that it
    // shrank; vertically 4 means y grew and 3 that it shrank; 0 means no change on that axis. From
    // {10, 30} to {5, 20} both shrink, giving 2 and 3.
    for (const auto& move : {Move{{10, 0}, 1, 0}, Move{{10, 30}, 0, 4}, Move{{5, 20}, 2, 3}}) {
        scroll->setContentOffset(move.to);
        EXPECT_EQ(UIScrollViewKOVADirection::horizontalScrollingDirection(*scroll), move.horizontal);
        EXPECT_EQ(UIScrollViewKOVADirection::verticalScrollingDirection(*scroll), move.vertical);
    }
    EXPECT_EQ(UIScrollViewKOVADirection::verticalScrollingDirection(*other), 0);

    UIScrollViewKOVADirection::stopObservingDirection(*scroll);
    scroll->setContentOffset({50, 50});
    // This jump raises x from 5 to 50, which would read 1 if still observed. The 2 of the last
    // observed move stays instead.
    EXPECT_EQ(UIScrollViewKOVADirection::horizontalScrollingDirection(*scroll), 2);
}

TEST_F(ViewCategoriesTest, AColourImageIsOnePointAtTheScreensScaleFilledWithTheColour) {
    struct Case {
        ui::Color color;
        bool opaque;
        // A half component becomes 0.5 * 255 = 127.5, rounded to 128. The half-transparent blue
        // keeps its full 255, so colours are not multiplied by their alpha.
        std::vector<unsigned char> pixel;  // red, green, blue, then alpha where kept
    };
    const Case cases[] = {
        {ui::Color::colorWithRed_green_blue_alpha(1, 0.5, 0, 1), true, {255, 128, 0}},
        {ui::Color::blueColor().colorWithAlphaComponent(0.5), false, {0, 0, 255, 128}},
        {ui::Color::clearColor(), false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color.hexString());
        const auto image = UIImageKOVAColor::imageWithColor(c.color);
        EXPECT_EQ(image->size(), (ui::Size{1, 1}));
        EXPECT_EQ(image->scale(), ui::Screen::mainScreen().scale());
        EXPECT_EQ(image->isOpaque(), c.opaque);
        const auto& pixels = image->drawnPixels();
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->width, 2);
        EXPECT_EQ(pixels->height, 2);
        // One point at scale 2 is 2 x 2 pixels, so the colour is repeated four times. Colour and
        // alpha are kept apart, and for an opaque case the pixel has just three entries, which
        // leaves the expected alpha empty.
        std::vector<unsigned char> rgb, alpha;
        for (int pixel = 0; pixel < 4; ++pixel) {
            rgb.insert(rgb.end(), c.pixel.begin(), c.pixel.begin() + 3);
            alpha.insert(alpha.end(), c.pixel.begin() + 3, c.pixel.end());
        }
        EXPECT_EQ(pixels->rgb, rgb);
        EXPECT_EQ(pixels->alpha, alpha);
    }
}

TEST_F(ViewCategoriesTest, ColourImagesAreMadeOncePerColourAndMarginButtonsTakeNearbyTouches) {
    const auto red = UIImageKOVAColor::imageWithColor(ui::Color::redColor());
    EXPECT_EQ(red->size(), (ui::Size{1, 1}));
    EXPECT_EQ(UIImageKOVAColor::imageWithColor(ui::Color::redColor()), red);
    // The alpha is part of what tells colours apart, so a half-transparent red must not get the
    // stored opaque image.
    EXPECT_NE(UIImageKOVAColor::imageWithColor(ui::Color::redColor().colorWithAlphaComponent(0.5)), red);

    auto button = KOVAMarginButton::create({100, 100, 40, 20});
    // Points are in the button's own coordinates, 40 by 20. {55, 35} lies 15 beyond both the right
    // and bottom edges and hits, while {-25, 10} and {20, 45} lie 25 outside and miss.
    for (const auto& [point, hits] : std::vector<std::pair<ui::Point, bool>>{
             {{-15, 10}, true}, {{55, 35}, true}, {{-25, 10}, false}, {{20, 45}, false}}) {
        EXPECT_EQ(button->hitTest(point) == button, hits) << point.x << "," << point.y;
    }
    button->setHidden(true);  // no other test applies
    // Ordinary hit testing passes over hidden views, but this button answers by its enlarged area
    // alone, so hiding it does not stop it from taking touches.
    EXPECT_EQ(button->hitTest({-15, 10}), button);
}

}  // namespace
}  // namespace parlivo
