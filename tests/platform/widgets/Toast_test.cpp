#include "platform/widgets/Toast.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class ToastTest : public parlivo::testing::SandboxTest {
  protected:
    std::shared_ptr<ui::View> view_ = ui::View::create({0, 0, 320, 480});
};

TEST_F(ToastTest, ThePositionPlacesThePanelInTheView) {
    struct Case {
        const char* position;
        double top;  // expected minY, with the panel 16 × 1.2 → 20 high plus 2 × 10 padding = 40
    };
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
    const auto toast = Toast::showAt(view_, std::string(60, 'w'), 2.0, "center");
    EXPECT_LE(toast->frame().width(), 256);
    EXPECT_GT(toast->frame().height(), 40);
}

TEST_F(ToastTest, ItLeavesAfterItsDurationAndNotBefore) {
    const auto toast = Toast::showAt(view_, "操作失败", 2.0, "center");
    EXPECT_EQ(toast->superview(), view_);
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
        auto view = ui::View::create({0, 0, 100, 100});
        weakToast = Toast::showAt(view, "下载失败", 2.0, "center");
    }
    EXPECT_TRUE(weakToast.expired());
    clock().advance(3);
    EXPECT_EQ(MainLoop::main().runPending(), 0U);
    EXPECT_EQ(Toast::showAt(nullptr, "x", 2.0, "center"), nullptr);
}

TEST_F(ToastTest, ItTakesNoTouchesAndDescribesItself) {
    const auto toast = Toast::showAt(view_, "消息已删除", 2.0, "center");
    EXPECT_EQ(view_->hitTest(toast->center()), view_);
    ui::ViewDescription description;
    toast->describe(description);
    EXPECT_EQ(description.texts, std::vector<std::string>{"消息已删除"});
    EXPECT_EQ(description.states, std::vector<std::string>{"toast"});
}

}  // namespace
}  // namespace parlivo
