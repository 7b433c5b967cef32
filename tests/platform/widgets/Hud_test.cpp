/*
 * These tests drive a HUD through its life: shown over a view, filled with an indicator and texts,
 * then hidden at once, after a delay or together with the others of its view. Every test starts
 * from a 320 by 480 view and reads the result from the view tree: superview, frame, alpha, hit
 * testing. Delays run on the sandbox clock, so a test first advances clock() and then pumps the
 * main loop before it looks. Who owns what matters too: a pending hide must not keep its HUD
 * alive, nor fail when the view has gone.
 */
#include "platform/widgets/Hud.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressBar.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class HudTest : public parlivo::testing::SandboxTest {
  protected:
    // Call this after clock().advance(), so that a timer which has just come due runs before the
    // checks.
    void pump() { MainLoop::main().runPending(); }
    std::shared_ptr<ui::View> view_ = ui::View::create({0, 0, 320, 480});
};

TEST_F(HudTest, ShowCoversTheViewAndFollowsItsSize) {
    auto hud = Hud::show(view_, true);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->superview(), view_);
    EXPECT_EQ(hud->frame(), (ui::Rect{0, 0, 320, 480}));
    EXPECT_TRUE(hud->removeFromSuperViewOnHide());
    // No layout call or pump stands between the resize and the check, so the HUD has to follow
    // within setFrame itself.
    view_->setFrame({0, 0, 768, 1024});
    EXPECT_EQ(hud->frame(), (ui::Rect{0, 0, 768, 1024}));
    EXPECT_EQ(Hud::show(nullptr, true), nullptr);
}

TEST_F(HudTest, EachModeShowsItsIndicatorInThePanel) {
    auto hud = Hud::show(view_, false);
    const auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicator>(hud->indicator());
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isAnimating());

    // Set while the spinner is up, the value must outlive the change of mode: the bar made next
    // starts from it, and shows 1.5 as a full 1.0.
    hud->setProgress(1.5F);
    hud->setMode(HudMode::DeterminateHorizontalBar);
    const auto bar = std::dynamic_pointer_cast<ui::ProgressBar>(hud->indicator());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->progress(), 1.0F);
    hud->setProgress(0.25F);
    EXPECT_EQ(bar->progress(), 0.25F);

    auto custom = ui::ImageView::create({0, 0, 37, 37});
    // The mode is chosen before the view is given, so setCustomView has to put the view into the
    // panel by itself when this mode is already on.
    hud->setMode(HudMode::CustomView);
    EXPECT_EQ(hud->indicator(), nullptr);  // no custom view yet
    hud->setCustomView(custom);
    EXPECT_EQ(hud->indicator(), custom);
    EXPECT_EQ(custom->superview(), hud->panel());
    EXPECT_EQ(spinner->superview(), nullptr);

    hud->setMode(HudMode::Text);
    EXPECT_EQ(hud->indicator(), nullptr);
    EXPECT_EQ(custom->superview(), nullptr);
}

TEST_F(HudTest, ThePanelIsCentredAndHoldsTheCustomViewAboveTheText) {
    auto hud = Hud::show(view_, false);
    hud->setCustomView(ui::ImageView::create({0, 0, 37, 37}));
    hud->setMode(HudMode::CustomView);
    hud->setLabelText("成功");
    view_->layoutIfNeeded();
    const ui::Rect panel = hud->panel()->frame();
    // Half of 320 by 480, the size of view_, is (160, 240).
    EXPECT_EQ(panel.center(), (ui::Point{160, 240}));
    const ui::Rect image = hud->indicator()->frame();
    EXPECT_EQ(image.size, (ui::Size{37, 37}));
    // The image's frame is in the panel's coordinates, so it is compared with half the panel's
    // width and not with 160.
    EXPECT_EQ(image.midX(), panel.width() / 2);
    EXPECT_GE(image.minY(), 20);
    // An image 37 high that starts at 20 ends at 57, so the panel must then be at least 57 + 4 +
    // 20 = 81 high.
    EXPECT_LE(image.maxY() + 4 + 20, panel.height());  // the label fits under it
}

TEST_F(HudTest, HideAfterDelayWaitsForTheClock) {
    auto hud = Hud::show(view_, true);
    hud->hideAfterDelay(true, 2.0);
    // Just short of the delay the HUD must still be up; the next 0.001 reaches exactly 2.0, which
    // already counts as due.
    clock().advance(1.999);
    pump();
    EXPECT_EQ(Hud::allForView(view_).size(), 1U);
    clock().advance(0.001);
    pump();
    EXPECT_TRUE(Hud::allForView(view_).empty());
}

TEST_F(HudTest, ALaterHideReplacesTheFormerOne) {
    auto hud = Hud::show(view_, true);
    hud->hideAfterDelay(true, 1.0);
    hud->hideAfterDelay(true, 3.0);
    // The first hide was due at 1.0. A HUD still attached at 2.0 shows that the second call
    // cancelled it, and the second's own 3.0 is reached by the next step.
    clock().advance(2.0);
    pump();
    EXPECT_EQ(hud->superview(), view_);
    clock().advance(1.0);
    pump();
    EXPECT_EQ(hud->superview(), nullptr);
}

TEST_F(HudTest, AHideTimerFiringAfterItsViewWasDestroyedDoesNothing) {
    // A weak pointer watches the HUD without owning it. Once the block ends, anything that still
    // held the HUD, such as its timer, would keep this from expiring.
    std::weak_ptr<Hud> weakHud;
    {
        auto view = ui::View::create({0, 0, 100, 100});
        auto hud = Hud::show(view, true);
        hud->hideAfterDelay(true, 1.0);
        weakHud = hud;
    }
    EXPECT_TRUE(weakHud.expired());
    clock().advance(5);
    EXPECT_EQ(MainLoop::main().runPending(), 0U);  // the timer left with its HUD

    // A HUD kept by someone else outlives its view: the hide finds no view and is harmless.
    auto view = ui::View::create({0, 0, 100, 100});
    auto kept = Hud::show(view, true);
    kept->hideAfterDelay(true, 1.0);
    view.reset();
    clock().advance(1.0);
    pump();
    EXPECT_EQ(kept->superview(), nullptr);
}

TEST_F(HudTest, HideAllHidesOnlyTheHudsOfThatView) {
    // A plain subview beside the HUDs shows that hideAll picks out HUDs and leaves the view's
    // other children in place.
    auto label = ui::Label::create();
    view_->addSubview(label);
    Hud::show(view_, true);
    auto kept = Hud::show(view_, true);
    kept->setRemoveFromSuperViewOnHide(false);  // hideAll removes it anyway
    auto other = ui::View::create();
    Hud::show(other, true);

    EXPECT_EQ(Hud::allForView(view_).size(), 2U);
    // The result is the number of HUDs hidden: 2 for this view, and 0 for a null view further
    // down.
    EXPECT_EQ(Hud::hideAll(view_, true), 2);
    EXPECT_EQ(view_->subviews().size(), 1U);
    EXPECT_EQ(view_->subviews().front(), label);
    EXPECT_EQ(Hud::allForView(other).size(), 1U);
    EXPECT_EQ(Hud::hideAll(nullptr, true), 0);
}

TEST_F(HudTest, AHudNotRemovedOnHideTurnsTransparent) {
    // Built directly and not by Hud::show, which turns removal on hide on. Here it is off, so
    // hiding leaves the HUD attached with alpha 0.
    auto hud = ui::make<Hud>(view_->bounds());
    view_->addSubview(hud);
    hud->hide(false);
    EXPECT_EQ(hud->superview(), view_);
    EXPECT_EQ(hud->alpha(), 0);
}

TEST_F(HudTest, ItBlocksTouchesUnlessInteractionIsOff) {
    auto button = ui::Button::create({10, 10, 100, 40});
    view_->addSubview(button);
    auto hud = Hud::show(view_, true);
    // The point (20, 20) lies inside the button, which spans 10 to 110 across and 10 to 50 down,
    // so the HUD on top is what keeps the touch from it.
    EXPECT_NE(view_->hitTest({20, 20}), button);
    hud->setUserInteractionEnabled(false);
    EXPECT_EQ(view_->hitTest({20, 20}), button);
}

TEST_F(HudTest, DescribeShowsItsTexts) {
    auto hud = Hud::show(view_, true);
    hud->setLabelText("正在加载");
    hud->setDetailsLabelText("请稍候");
    ui::ViewDescription description;
    hud->describe(description);
    // The order counts: the label's text comes before the details text.
    EXPECT_EQ(description.texts, (std::vector<std::string>{"正在加载", "请稍候"}));
    EXPECT_EQ(description.states, std::vector<std::string>{"hud"});
}

}  // namespace
}  // namespace parlivo
