/*
 * Checks toasts against a 320 by 480 view: where the panel lands, how it wraps, when it leaves and
 * what record stays behind. Time moves by hand: a test advances the clock and then runs the main
 * loop's pending work, and a toast that has come due is gone after those two steps.
 */
#include "platform/widgets/Toast.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class ToastTest : public parlivo::testing::SandboxTest {
  protected:
    // The framework builds a new fixture object for each test, so a toast shown in one test cannot
    // sit in the view of the next.
    std::shared_ptr<ui::View> view_ = ui::View::create({0, 0, 320, 480});
};

TEST_F(ToastTest, ThePositionPlacesThePanelInTheView) {
    struct Case {
        const char* position;
        double top;  // expected minY, with the panel 16 × 1.2 → 20 high plus 2 × 10 padding = 40
    };
    // With a panel 40 high in a view 480 high, "center" gives (480 − 40) / 2 = 220 and "bottom"
    // gives 480 − 40 − 10 = 430. "left" is no known place and falls back to the bottom.
    for (const auto& [position, top] :
         {Case{"top", 10}, Case{"center", 220}, Case{"bottom", 430}, Case{"left", 430}}) {
        const auto toast = Toast::showAt(view_, "登录失败", 2.0, position);
        const ui::Rect frame = toast->frame();
        EXPECT_EQ(frame.minY(), top) << position;
        EXPECT_EQ(frame.height(), 40) << position;
        EXPECT_EQ(frame.midX(), 160) << position;
        EXPECT_LE(frame.width(), 320 * 0.8) << position;
    }
}

TEST_F(ToastTest, ALongTextWrapsWithinTheView) {
    // Sixty letters do not fit into 256, which is 80 % of 320, so the panel has to grow beyond the
    // 40 of a single line.
    const auto toast = Toast::showAt(view_, std::string(60, 'w'), 2.0, "center");
    EXPECT_LE(toast->frame().width(), 256);
    EXPECT_GT(toast->frame().height(), 40);
}

TEST_F(ToastTest, ItLeavesAfterItsDurationAndNotBefore) {
    const auto toast = Toast::showAt(view_, "操作失败", 2.0, "center");
    EXPECT_EQ(toast->superview(), view_);
    // The two steps add up to the duration: the toast must still be there at 1.99 and be gone at
    // 2.0 itself.
    clock().advance(1.99);
    MainLoop::main().runPending();
    EXPECT_EQ(toast->superview(), view_);
    clock().advance(0.01);
    MainLoop::main().runPending();
    EXPECT_EQ(toast->superview(), nullptr);
}

TEST_F(ToastTest, NothingHappensWhenTheViewIsGone) {
    std::weak_ptr<Toast> weakToast;
    {
        // The block holds the only strong reference to the view, and the test keeps just a weak
        // one to the toast. Its expiry shows that neither the pending departure nor the record
        // owns the toast.
        auto view = ui::View::create({0, 0, 100, 100});
        weakToast = Toast::showAt(view, "下载失败", 2.0, "center");
    }
    EXPECT_TRUE(weakToast.expired());
    clock().advance(3);
    // The clock is past the duration of 2.0, yet nothing is left to run: the departure went away
    // with the toast.
    EXPECT_EQ(MainLoop::main().runPending(), 0U);
    EXPECT_EQ(Toast::showAt(nullptr, "x", 2.0, "center"), nullptr);
}

TEST_F(ToastTest, EveryToastShownIsRecordedWithItsPlaceAndViewAfterBothHaveGoneUntilTheNextTest) {
    EXPECT_TRUE(Toast::everShown().empty());
    auto screen = ui::View::create({0, 0, 320, 480});
    Toast::showAt(view_, "登录失败", 2.0, "top");
    Toast::showAt(screen, "上传日志成功", 3.0, "center");
    Toast::showAt(view_, "登录失败", 1.5, "left");  // the same text again, at the bottom
    // Without a view there is no toast and no record either, so four calls leave three entries.
    Toast::showAt(nullptr, "无处可放", 2.0, "center");
    clock().advance(3);
    MainLoop::main().runPending();
    EXPECT_TRUE(view_->subviews().empty()) << "all three have left";
    const std::weak_ptr<ui::View> weakScreen = screen;
    screen.reset();

    const auto shown = Toast::everShown();
    ASSERT_EQ(shown.size(), 3U);
    struct Expected {
        const char* text;
        const char* position;
        double duration;
        const ui::View* view;
    };
    const Expected expected[] = {
        {"登录失败", "top", 2.0, view_.get()},
        {"上传日志成功", "center", 3.0, nullptr},  // its view gone, and not kept alive by the record
        {"登录失败", "bottom", 1.5, view_.get()},
    };
    for (std::size_t index = 0; index < shown.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(shown[index].text, expected[index].text);
        // The record holds the place that was used, so the toast asked for at "left" is listed
        // under "bottom".
        EXPECT_EQ(shown[index].position, expected[index].position);
        EXPECT_EQ(shown[index].duration, expected[index].duration);
        EXPECT_EQ(shown[index].view.lock().get(), expected[index].view);
    }
    EXPECT_TRUE(weakScreen.expired());

    TearDown();  // as between two tests
    // SetUp has to follow, because the framework calls TearDown once more when the test ends.
    SetUp();
    EXPECT_TRUE(Toast::everShown().empty());
}

TEST_F(ToastTest, ItTakesNoTouchesAndDescribesItself) {
    const auto toast = Toast::showAt(view_, "消息已删除", 2.0, "center");
    // A hit test at the middle of the toast finds the view behind it, so a toast never blocks the
    // controls it covers.
    EXPECT_EQ(view_->hitTest(toast->center()), view_);
    ui::ViewDescription description;
    toast->describe(description);
    EXPECT_EQ(description.texts, std::vector<std::string>{"消息已删除"});
    EXPECT_EQ(description.states, std::vector<std::string>{"toast"});
}

}  // namespace
}  // namespace parlivo
