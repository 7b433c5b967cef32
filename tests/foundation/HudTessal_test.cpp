/*
 * Checks the tips that HudTessal puts over a given view or over the application delegate's window:
 * mode, image, text and lifetime. The tests call a static show function, read back what is
 * attached through Hud::allForView, and move the fixture's clock by hand, so nothing waits in real
 * time. A deadline is pinned from both sides, once a millisecond before it and once on it. Error
 * and success tips share HudMode::CustomView, so they are told apart by the name of their image.
 */
#include "foundation/views/HudTessal.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "platform/widgets/Hud.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

// The HUDs of "the window" go to the application delegate's window: ScreenTest's.
class HudTessalTest : public parlivo::testing::ScreenTest {
  protected:
    std::vector<std::shared_ptr<Hud>> windowHuds() const { return Hud::allForView(window()); }
    // Gives an empty string when the custom view is missing, is no image view or holds no image,
    // so a HUD of the wrong kind fails the comparison instead of dereferencing null.
    static std::string imageOf(const Hud& hud) {
        const auto imageView = std::dynamic_pointer_cast<ui::ImageView>(hud.customView());
        return imageView && imageView->image() ? imageView->image()->name() : "";
    }

    std::shared_ptr<ui::View> view_ = ui::View::create({0, 0, 320, 480});
};

TEST_F(HudTessalTest, ErrorAndSuccessTipsShowTheirImageAndText) {
    HudTessal::showErrorHUDAddedToView_errorStr_animated_showTime(view_, "网络异常", true, 2);
    HudTessal::showSuccsessHUDAddedToView_successStr_animated_showTime(view_, "保存成功", true, 2);
    const auto huds = Hud::allForView(view_);
    ASSERT_EQ(huds.size(), 2U);
    EXPECT_EQ(huds[0]->mode(), HudMode::CustomView);
    EXPECT_EQ(imageOf(*huds[0]), "失败");
    EXPECT_EQ(huds[0]->labelText(), "网络异常");
    EXPECT_EQ(huds[1]->mode(), HudMode::CustomView);
    EXPECT_EQ(imageOf(*huds[1]), "成功");
    EXPECT_EQ(huds[1]->labelText(), "保存成功");
}

// Both tips start at the same clock time: the view's must end at 1.5 s (1.499 + 0.001) while the
// window's, with 3 s, needs the last 1.5 s as well.
TEST_F(HudTessalTest, ATipGoesAfterItsShowTimeAndNotBefore) {
    HudTessal::showErrorHUDAddedToView_errorStr_animated_showTime(view_, "失败了", true, 1.5);
    HudTessal::showSuccsessHUDAddedToWindowWithSuccessStr_animated_showTime("好了", true, 3);
    driver.advanceClock(1.499);
    EXPECT_EQ(Hud::allForView(view_).size(), 1U);
    driver.advanceClock(0.001);
    EXPECT_TRUE(Hud::allForView(view_).empty());
    EXPECT_EQ(windowHuds().size(), 1U);
    driver.advanceClock(1.5);
    EXPECT_TRUE(windowHuds().empty());
}

// A show time of 0 means no deadline rather than an immediate end, so the tips outlive an hour and
// need an explicit hide, one for the view and one for the window.
TEST_F(HudTessalTest, AnErrorTipWithShowTimeZeroStaysUntilHidden) {
    HudTessal::showErrorHUDAddedToView_errorStr_animated_showTime(view_, "请重试", true, 0);
    HudTessal::showErrorHUDAddedToWindowWithErrorStr_animated_showTime("请重试", true, 0);
    driver.advanceClock(3600);
    EXPECT_EQ(Hud::allForView(view_).size(), 1U);
    EXPECT_EQ(windowHuds().size(), 1U);
    HudTessal::showTipsHiddenFromView(view_);
    EXPECT_TRUE(Hud::allForView(view_).empty());
    HudTessal::showTipsHiddenFromWindowWithTipStr();
    EXPECT_TRUE(windowHuds().empty());
}

TEST_F(HudTessalTest, ALoadingTipSpinsUntilTheTipsAreHidden) {
    HudTessal::showLoadingHUDAddedToWindowWithTipStr_animated("加载中", true);
    ASSERT_EQ(windowHuds().size(), 1U);
    EXPECT_EQ(windowHuds().front()->mode(), HudMode::Indeterminate);
    EXPECT_EQ(windowHuds().front()->labelText(), "加载中");
    driver.advanceClock(3600);
    EXPECT_EQ(windowHuds().size(), 1U);
    HudTessal::showTipsHiddenFromWindowWithTipStr();
    EXPECT_TRUE(windowHuds().empty());
}

TEST_F(HudTessalTest, TheWindowIsTheDelegatesWindowNotTheKeyWindow) {
    // A second window takes the key status, so the key window and the delegate's window differ and
    // a HUD on the wrong one would show.
    auto keyWindow = ui::Window::create();
    keyWindow->makeKeyAndVisible();
    HudTessal::showLoadingHUDAddedToWindowWithTipStr_animated("加载中", true);
    EXPECT_EQ(windowHuds().size(), 1U);
    EXPECT_TRUE(Hud::allForView(keyWindow).empty());

    // Without a window, or without a delegate, the window calls do nothing.
    appDelegate()->setWindow(nullptr);
    HudTessal::showErrorHUDAddedToWindowWithErrorStr_animated_showTime("x", true, 1);
    HudTessal::showHud("x");
    // A missing delegate is a case of its own, apart from a delegate whose window is null.
    ui::Application::sharedApplication().setDelegate(nullptr);
    HudTessal::showSuccsessHUDAddedToWindowWithSuccessStr_animated_showTime("x", true, 1);
    HudTessal::showTipsHiddenFromWindowWithTipStr();
    HudTessal::showHud("x");
    // Lets whatever the calls above may have scheduled run while there is neither window nor
    // delegate.
    driver.advanceClock(5);
    HudTessal::showLoadingHUDAddedToView_tipStr_animated(nullptr, "x", true);
    EXPECT_TRUE(Hud::allForView(keyWindow).empty());  // never the key window instead
}

TEST_F(HudTessalTest, ShowHudWithoutHudsShowsAPassThroughTipAtOnceForTwoSeconds) {
    HudTessal::showHud("已保存");
    ASSERT_EQ(windowHuds().size(), 1U);
    const auto tip = windowHuds().front();
    EXPECT_EQ(tip->labelText(), "已保存");
    EXPECT_EQ(imageOf(*tip), "成功");
    // With interaction off, touches go to the views beneath while the tip is up.
    EXPECT_FALSE(tip->isUserInteractionEnabled());
    driver.advanceClock(1.999);
    EXPECT_EQ(windowHuds().size(), 1U);
    driver.advanceClock(0.001);
    EXPECT_TRUE(windowHuds().empty());
}

TEST_F(HudTessalTest, ShowHudAfterALoadingHudWaitsASecondThenReplacesIt) {
    HudTessal::showLoadingHUDAddedToWindowWithTipStr_animated("加载中", true);
    // Holding the pointer keeps the loading HUD alive after its removal, so the new tip cannot get
    // the same address and the later inequality is reliable.
    const auto loading = windowHuds().front();
    HudTessal::showHud("完成");
    driver.advanceClock(0.999);
    ASSERT_EQ(windowHuds().size(), 1U);
    EXPECT_EQ(windowHuds().front(), loading);  // nothing changed yet

    driver.advanceClock(0.001);
    // A size of one also proves that the loading HUD is gone and not just covered by the tip.
    ASSERT_EQ(windowHuds().size(), 1U);
    const auto tip = windowHuds().front();
    EXPECT_NE(tip, loading);
    EXPECT_EQ(tip->labelText(), "完成");
    driver.advanceClock(1.999);
    EXPECT_EQ(windowHuds().size(), 1U);
    driver.advanceClock(0.001);
    EXPECT_TRUE(windowHuds().empty());  // 2 s after the tip showed, 3 s after the call
}

}  // namespace
}  // namespace parlivo
