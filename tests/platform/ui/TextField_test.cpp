/*
 * Drives a text field through the ways its text and focus can change: typed characters, pastes,
 * code, taps, the return key and the clear button. Each fixture test starts with a field in a
 * window and a delegate that turns digits down. User edits pass through that delegate before they
 * reach the text, and then go out as control events and notifications, while setText skips all of
 * this. Typing needs focus, and focus needs a window and an enabled field, so the window is set up
 * first.
 */
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Image.h"
#include "platform/ui/TouchDispatch.h"
#include "platform/ui/ViewDescription.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

using testing::makeWindow;

// Lets no digit in and records every change it was asked about.
class NoDigits : public TextFieldDelegate {
  public:
    // The answer covers the whole replacement, so a single digit refuses everything in the string.
    // The request is recorded before the answer, which lets tests see refused changes too.
    bool textField_shouldChangeCharactersInRange_replacementString(TextField&, Range range,
                                                                   const std::string& string) override {
        asked.push_back({range, string});
        return string.find_first_of("0123456789") == std::string::npos;
    }
    bool textFieldShouldReturn(TextField&) override { return allowReturn; }
    bool textFieldShouldEndEditing(TextField&) override { return allowEnd; }

    std::vector<std::pair<Range, std::string>> asked;
    // Both answers start as yes, and a test turns one off partway through to see the field held
    // back.
    bool allowReturn = true;
    bool allowEnd = true;
};

class TextFieldTest : public parlivo::testing::SandboxTest {
  protected:
    // The field goes into the window here because a field outside one takes no typing.
    void SetUp() override {
        SandboxTest::SetUp();
        window = makeWindow();
        field = TextField::create({10, 10, 200, 30});
        window->addSubview(field);
        field->setDelegate(delegate);
    }

    std::shared_ptr<testing::TestWindow> window;
    std::shared_ptr<TextField> field;
    std::shared_ptr<NoDigits> delegate = std::make_shared<NoDigits>();
};

TEST_F(TextFieldTest, TheDelegateFiltersTypedCharactersOverUtf16Ranges) {
    // Typing asks once per character, so the refused "1" does not stop the characters after it.
    ASSERT_TRUE(field->typeText("a1😀b"));
    EXPECT_EQ(field->text(), "a😀b");
    using Asked = std::vector<std::pair<Range, std::string>>;
    // Ranges count UTF-16 units. The refused "1" leaves the caret at 1, where the emoji is asked
    // for next, and its two units put "b" at 3.
    EXPECT_EQ(delegate->asked, (Asked{{{0, 0}, "a"}, {{1, 0}, "1"}, {{1, 0}, "😀"}, {{3, 0}, "b"}}));

    delegate->asked.clear();
    field->deleteBackward();
    field->deleteBackward();  // the emoji goes whole: two units
    // A deletion is asked as an empty replacement. In "a😀b" the "b" is {3, 1}, and the emoji
    // before it is {1, 2}.
    EXPECT_EQ(delegate->asked, (Asked{{{3, 1}, ""}, {{1, 2}, ""}}));
    EXPECT_EQ(field->text(), "a");

    // Because the string is judged whole, the harmless "x" is lost along with the "9".
    field->insertText("x9");  // a paste is one change
    EXPECT_EQ(field->text(), "a");
    field->setText("123");  // code is not asked
    EXPECT_EQ(field->text(), "123");
}

TEST_F(TextFieldTest, EditsNotifyAndSendEditingChanged) {
    std::vector<std::string> seen;
    // The int carries no data and serves only as the observer's identity.
    const auto observer = std::make_shared<int>(0);
    NotificationCenter::defaultCenter().addObserver(
        observer, kTextFieldTextDidChangeNotification, field.get(), [&](const Notification& notification) {
            const auto* object = notification.objectAs<std::shared_ptr<TextField>>();
            // A failed ASSERT here leaves only this lambda, not the test, but it does keep the
            // null pointer from being read below.
            ASSERT_NE(object, nullptr);
            seen.push_back("notified " + (*object)->text());
        });
    field->addTarget(field, EditingChanged, [&](Control&) { seen.push_back("changed " + field->text()); });
    // One handler serves both events, because isEditing has already changed by the time each is
    // sent.
    field->addTarget(field, EditingDidBegin | EditingDidEnd,
                     [&](Control&) { seen.push_back(field->isEditing() ? "begin" : "end"); });

    // Typing focuses the field by itself, hence "begin" before the first letter. The refused "7"
    // and the setText leave no trace, and for each accepted letter the control event comes before
    // the notification.
    field->typeText("hi7");
    field->setText("quiet");
    field->resignFirstResponder();
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "changed h", "notified h", "changed hi", "notified hi",
                                              "end"}));
}

TEST_F(TextFieldTest, TappingFocusesAndTheReturnKeyEndsEditingWhenSomeoneListens) {
    // The point lies inside the field, whose frame spans 10 to 210 across and 10 to 40 down.
    TouchDispatch::tap(*window, {50, 20});
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(field->isEditing());

    EXPECT_TRUE(field->pressReturnKey());
    EXPECT_TRUE(field->isFirstResponder());  // nobody listens to the return key
    int returns = 0;
    field->addTarget(field, EditingDidEndOnExit, [&](Control&) { ++returns; });
    // A refusal by the delegate stops the key before the event, so the listener is not called and
    // the focus stays.
    delegate->allowReturn = false;
    EXPECT_FALSE(field->pressReturnKey());
    EXPECT_EQ(returns, 0);
    delegate->allowReturn = true;
    EXPECT_TRUE(field->pressReturnKey());
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(field->isFirstResponder());

    // A delegate can keep the focus; a forced end takes it anyway.
    field->becomeFirstResponder();
    delegate->allowEnd = false;
    EXPECT_FALSE(field->resignFirstResponder());
    EXPECT_TRUE(field->isFirstResponder());
    // True forces the end of editing, so the delegate's refusal, still in force, no longer counts.
    window->endEditing(true);
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(TextFieldTest, NoTypingWithoutAWindowOrWhenDisabled) {
    // This field is in no window, so it cannot take the focus that typing needs, and its text
    // stays empty.
    auto loose = TextField::create({0, 0, 100, 30});
    EXPECT_FALSE(loose->typeText("abc"));
    EXPECT_EQ(loose->text(), "");
    // Disabling blocks both ways in: direct typing and focus by a tap.
    field->setEnabled(false);
    EXPECT_FALSE(field->typeText("abc"));
    TouchDispatch::tap(*window, {50, 20});
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(TextFieldTest, AClearPictureIsNamedOnlyWhileTheClearButtonShows) {
    // Each call fills a new description, so states from an earlier call cannot linger in the
    // result.
    const auto states = [this] {
        ViewDescription description;
        field->describe(description);
        return description.states;
    };
    field->setClearButtonMode(TextField::ViewMode::WhileEditing);
    field->setClearButtonImage(Image::imageNamed("icon_clear"));
    field->setText("ab");
    // Text alone does not bring the button up, since WhileEditing also needs the focus.
    EXPECT_EQ(states(), std::vector<std::string>{});
    field->becomeFirstResponder();
    EXPECT_EQ(states(), (std::vector<std::string>{"editing", "clear=icon_clear"}));
    EXPECT_TRUE(field->pressClearButton());
    // Clearing empties the text, which hides the button, but the field keeps the focus.
    EXPECT_EQ(states(), std::vector<std::string>{"editing"});
}

TEST_F(TextFieldTest, ShowsThePlaceholderDotsAndTheClearButton) {
    field->setPlaceholder("请输入手机号");
    EXPECT_EQ(field->displayedText(), "请输入手机号");
    field->setSecureTextEntry(true);
    field->setText("ab😀");
    // There is one dot per character, not per UTF-16 unit: "ab😀" is four units but shows three
    // dots.
    EXPECT_EQ(field->displayedText(), "•••");

    field->setClearButtonMode(TextField::ViewMode::WhileEditing);
    EXPECT_FALSE(field->isClearButtonShown());
    field->becomeFirstResponder();
    EXPECT_TRUE(field->isClearButtonShown());
    EXPECT_TRUE(field->pressClearButton());
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->isClearButtonShown());

    auto left = View::create({0, 0, 30, 20});
    field->setLeftView(left);
    field->setLeftViewMode(TextField::ViewMode::Always);
    field->setBorderStyle(TextField::BorderStyle::RoundedRect);
    field->layoutIfNeeded();
    EXPECT_EQ(left->superview(), field);
    // The left view keeps its size and is centred vertically: (30 - 20) / 2 = 5.
    EXPECT_EQ(left->frame(), (Rect{0, 5, 30, 20}));
    // The text starts where the left view ends, at 30. Of the 200 points of width, 30 go to that
    // view and 7 stay free at the right end, leaving 163.
    EXPECT_EQ(field->textRectForBounds(field->bounds()), (Rect{30, 0, 163, 30}));
}

}  // namespace
}  // namespace parlivo::ui
