/*
 * Checks a hint label laid over a text view that is visible only while the text is empty. Typing
 * through the focused view updates it automatically, whereas text set in code needs a call to
 * textDidChange. Taps are sent through the window, so focus is gained the way a user would gain
 * it.
 */
#include "platform/widgets/EmptyTextHint.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/ui/TouchDispatch.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class EmptyTextHintTest : public parlivo::testing::SandboxTest {
  protected:
    // The font is set before a test attaches the hint, which takes its font and wrapping from the
    // text view.
    void SetUp() override {
        SandboxTest::SetUp();
        window_->addSubview(input_);
        input_->setFont(ui::Font::systemFontOfSize(15));
    }

    std::shared_ptr<ui::View> window_ = ui::testing::makeWindow();
    std::shared_ptr<ui::TextView> input_ = ui::TextView::create({0, 0, 100, 120});
};

TEST_F(EmptyTextHintTest, ShowsWhileTheTextIsEmptyAndFollowsTyping) {
    const auto hint = EmptyTextHint::attachTo(input_, "请输入通知内容(最多不超过300字)");
    EXPECT_FALSE(hint->isHidden());
    // Where the first line starts, in the view's font, wrapped within the insets.
    EXPECT_EQ(hint->frame().origin, (ui::Point{5, 8}));
    // The view is 100 wide with 5 kept free on each side, which leaves 90.
    EXPECT_EQ(hint->frame().size.width, 90);
    EXPECT_GT(hint->frame().size.height, 18);
    EXPECT_EQ(hint->font().pointSize(), 15);

    ui::TouchDispatch::tap(*window_, {15, 13});  // on the hint, which takes no tap
    // An assertion, because the typing below relies on the tap having reached the text view under
    // the hint.
    ASSERT_TRUE(input_->isFirstResponder());
    input_->typeText("明");
    EXPECT_TRUE(hint->isHidden());
    input_->deleteBackward();
    EXPECT_FALSE(hint->isHidden());

    input_->setText("天");  // set in code: the owner says so
    hint->textDidChange();
    EXPECT_TRUE(hint->isHidden());
}

TEST_F(EmptyTextHintTest, AnotherTextViewsTypingLeavesItAlone) {
    const auto hint = EmptyTextHint::attachTo(input_, "提示");
    const auto other = ui::TextView::create({0, 200, 100, 40});
    window_->addSubview(other);
    // The point (50, 220) lies in the second view, whose frame spans y 200 to 240, so that view
    // gets the focus and the typing. The first view's text is still empty, and its hint must stay.
    ui::TouchDispatch::tap(*window_, {50, 220});
    other->typeText("x");
    EXPECT_FALSE(hint->isHidden());
}

}  // namespace
}  // namespace parlivo
