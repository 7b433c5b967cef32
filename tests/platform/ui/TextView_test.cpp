/*
 * Checks a multi-line text view from two sides: how edits reach the text, and how the text sets
 * the size of the scrolled content. Typed text is offered to the delegate first, and only an
 * accepted change is reported to it and to notification observers. The layout test needs no
 * window, since it only sets text and reads sizes.
 */
#include "platform/ui/TextView.h"

#include <gtest/gtest.h>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/TouchDispatch.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

using testing::makeWindow;

// Sends on the return key instead of typing it, as chat inputs do.
class SendOnReturn : public TextViewDelegate {
  public:
    bool textView_shouldChangeTextInRange_replacementText(TextView& textView, Range,
                                                          const std::string& text) override {
        // The text is taken before it is cleared, and returning false keeps the newline out of the
        // emptied view.
        if (text == "\n") {
            sent.push_back(textView.text());
            textView.setText("");
            return false;
        }
        return true;
    }
    void textViewDidChange(TextView& textView) override { changes.push_back(textView.text()); }
    std::vector<std::string> sent;
    std::vector<std::string> changes;
};

class TextViewTest : public parlivo::testing::SandboxTest {};

TEST_F(TextViewTest, TypingGoesThroughTheDelegateAndNotifies) {
    auto window = makeWindow();
    auto input = TextView::create({0, 0, 100, 40});
    window->addSubview(input);
    auto delegate = std::make_shared<SendOnReturn>();
    input->setDelegate(delegate);
    int notified = 0;
    const auto observer = std::make_shared<int>(0);
    NotificationCenter::defaultCenter().addObserver(observer, kTextViewTextDidChangeNotification, input.get(),
                                                    [&](const Notification&) { ++notified; });

    TouchDispatch::tap(*window, {50, 20});
    ASSERT_TRUE(input->isFirstResponder());
    input->typeText("你好");
    input->pressReturnKey();
    EXPECT_EQ(delegate->sent, std::vector<std::string>{"你好"});
    EXPECT_EQ(input->text(), "");
    EXPECT_EQ(delegate->changes, (std::vector<std::string>{"你", "你好"}));
    // Two accepted characters make two notices. The refused return and the delegate's own setText
    // add none.
    EXPECT_EQ(notified, 2);

    // Typing replaces the selection.
    input->setText("abcd");
    // The range {1, 2} covers "bc", so "X" turns "abcd" into "aXd" and leaves an empty selection
    // after it, at 2.
    input->setSelectedRange({1, 2});
    input->typeText("X");
    EXPECT_EQ(input->text(), "aXd");
    EXPECT_EQ(input->selectedRange(), (Range{2, 0}));
    input->deleteBackward();
    EXPECT_EQ(input->text(), "ad");

    // Turning editing off gives up the focus at once, and later typing is refused.
    input->setEditable(false);
    EXPECT_FALSE(input->isFirstResponder());
    EXPECT_FALSE(input->typeText("z"));
}

TEST_F(TextViewTest, TheContentGrowsWithTheText) {
    auto view = TextView::create({0, 0, 100, 40});  // 90 points for text; 12-point lines are 15 high
    // The 31 points are one 15-point line and 16 of insets, although the view itself is 40 high.
    EXPECT_EQ(view->contentSize().height, 31);      // the caret's line and the insets
    view->setText("中文中文中文中文中文中文");      // 144 points: two lines
    EXPECT_EQ(view->contentSize(), (Size{100, 46}));
    // The trailing newline opens a second line for the caret, so the height is 16 + 2 * 15 = 46,
    // as for two full lines.
    view->setText("ab\n");
    EXPECT_EQ(view->contentSize().height, 46);
    EXPECT_TRUE(view->scrollBy({0, 100}));
    // Scrolling stops at the end of the content: 46 - 40 = 6, not the 100 asked for.
    EXPECT_EQ(view->contentOffset().y, 6);
}

}  // namespace
}  // namespace parlivo::ui
