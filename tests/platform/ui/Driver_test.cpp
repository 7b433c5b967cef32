/*
 * Tests the Driver, which works a screen as a person would: it finds visible views, taps, types,
 * scrolls, presses alert buttons and moves the clock on. What it cannot do it reports as a
 * DriverError, so many tests pass a step to errorOf and look for the reason in the message.
 * DriverTest holds a window and a driver bound to it; TapTest puts a panel with a button on a new
 * window and counts the taps that arrive. Views added later lie in front of earlier ones, and many
 * of the expected results follow from that order.
 */
#include "platform/ui/Driver.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "platform/core/Timer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

using Views = std::vector<std::shared_ptr<View>>;

// Views are found by their text, so this makes the plainest view that can be found.
std::shared_ptr<Label> label(const std::string& text, const Rect& frame) {
    auto view = Label::create(frame);
    view->setText(text);
    return view;
}

// The message of the DriverError that `action` throws (fails the test when none is thrown).
std::string errorOf(const std::function<void()>& action) {
    // An exception of another type is not caught here and fails the test by itself. With no
    // exception the failure is recorded and an empty message returned, so the caller's own checks
    // still run.
    try {
        action();
    } catch (const DriverError& error) {
        return error.what();
    }
    ADD_FAILURE() << "no DriverError";
    return {};
}

class DriverTest : public parlivo::testing::SandboxTest {
  protected:
    std::shared_ptr<testing::TestWindow> window = testing::makeWindow();
    // Declared after the window because members are initialised in the order of their declaration,
    // and the driver is built from the window.
    Driver driver{window};
};

TEST_F(DriverTest, FindsOnlyWhatIsVisibleAndTheFrontMostFirst) {
    auto hello = label("Hello", {10, 10, 100, 20});
    hello->setAccessibilityIdentifier("greeting");
    window->addSubview(hello);
    auto hidden = label("Hidden", {10, 40, 100, 20});
    hidden->setHidden(true);
    window->addSubview(hidden);
    auto clip = View::create({0, 100, 50, 50});
    clip->setClipsToBounds(true);
    window->addSubview(clip);
    // The label starts at x 60 in a parent 50 wide that clips, so no part of it can be seen.
    clip->addSubview(label("Clipped", {60, 0, 40, 20}));
    // Both have the same text and frame, so just the order of adding tells them apart.
    auto back = label("Same", {10, 200, 100, 20});
    auto front = label("Same", {10, 200, 100, 20});
    window->addSubview(back);
    window->addSubview(front);

    EXPECT_EQ(driver.find("Hello"), hello);
    EXPECT_EQ(driver.findContaining("ell"), hello);
    EXPECT_EQ(driver.findById("greeting"), hello);
    // Finding all answers from back to front, while finding one picks the last of these.
    EXPECT_EQ(driver.findAll("Same"), (Views{back, front}));
    EXPECT_EQ(driver.find("Same"), front);
    EXPECT_EQ(driver.findByKind("Label"), front);
    EXPECT_EQ(driver.findAllByKind("Label"), (Views{hello, back, front}));
    EXPECT_FALSE(driver.exists("Hidden"));
    EXPECT_FALSE(driver.exists("Clipped"));
    EXPECT_FALSE(driver.existsContaining("ipp"));
    EXPECT_TRUE(driver.existsId("greeting"));
    EXPECT_FALSE(driver.existsKind("Button"));

    const auto missing = errorOf([&] { driver.find("Hidden"); });
    EXPECT_NE(missing.find("\"Hidden\""), std::string::npos) << missing;
    // The error also names the texts that are visible, which helps to spot a mistyped one; the
    // search by identifier does the same with identifiers.
    EXPECT_NE(missing.find("\"Hello\", \"Same\""), std::string::npos) << missing;
    const auto noId = errorOf([&] { driver.findById("login"); });
    EXPECT_NE(noId.find("#login"), std::string::npos) << noId;
    EXPECT_NE(noId.find("#greeting"), std::string::npos) << noId;
}

TEST_F(DriverTest, TypedFindsAnswerTheFrontMostViewOfTheKindAskedFor) {
    auto caption = label("Go", {10, 10, 100, 20});
    window->addSubview(caption);
    auto go = Button::create({10, 50, 100, 44});
    go->setTitle_forState("Go", ControlStateNormal);
    window->addSubview(go);
    auto list = ScrollView::create({0, 100, 320, 200});
    window->addSubview(list);

    EXPECT_EQ(driver.find("Go"), go->titleLabel());  // the title label lies in front
    // Naming the kind skips the title label in front and answers the button, which shows the same
    // text.
    EXPECT_EQ(driver.find<Button>("Go"), go);
    EXPECT_EQ(driver.find<Label>("Go"), go->titleLabel());
    EXPECT_EQ(driver.findByKind<Button>(), go);
    // The search goes down into the button, so its inner title label counts as a label too.
    EXPECT_EQ(driver.findAllByKind<Label>(),
              (std::vector<std::shared_ptr<Label>>{caption, go->titleLabel()}));
    EXPECT_EQ(driver.findByKind<View>(), list);  // a kind derived from the one asked for

    const auto notAField = errorOf([&] { driver.find<TextField>("Go"); });
    // When the text is on screen but in views of another kind, the message says which ones show
    // it. For a text shown nowhere, as in the next check, it says that instead and leaves the kind
    // out.
    EXPECT_NE(notAField.find("no visible view of kind ui::TextField shows the text \"Go\"; it is shown by "
                             "Label \"Go\", Button \"Go\""),
              std::string::npos)
        << notAField;
    EXPECT_NE(errorOf([&] { driver.find<Button>("Stop"); }).find("no visible view shows the text \"Stop\""),
              std::string::npos);
    const auto noField = errorOf([&] { driver.findByKind<TextField>(); });
    EXPECT_NE(noField.find("no visible view of kind ui::TextField; visible kinds: "), std::string::npos)
        << noField;
    // Finding all answers an empty list where finding one throws.
    EXPECT_TRUE(driver.findAllByKind<TextField>().empty());
}

TEST_F(DriverTest, ByDefaultDrivesTheKeyWindow) {
    // Built without a window, the driver can exist before there is a key window; the error comes
    // with the first search.
    Driver keyWindowDriver;
    EXPECT_NE(errorOf([&] { keyWindowDriver.find("Hello"); }).find("no key window"), std::string::npos);
    auto first = Window::create();
    first->addSubview(label("Hello", {10, 10, 100, 20}));
    first->makeKeyAndVisible();
    EXPECT_TRUE(keyWindowDriver.exists("Hello"));
    // A snapshot has one line for each view, with its kind, frame and text, and indents a subview
    // by two spaces.
    EXPECT_EQ(keyWindowDriver.snapshot(), "Window (0,0,320,568)\n  Label (10,10,100,20) \"Hello\"\n");

    auto second = Window::create();  // the key window is looked up at each step
    second->makeKeyAndVisible();
    EXPECT_FALSE(keyWindowDriver.exists("Hello"));
}

// Supplies the screen for the tap tests. Calling build() again gives a fresh one, so that a table
// of cases can spoil the screen in a different way each time.
class TapTest : public DriverTest {
  protected:
    void SetUp() override {
        DriverTest::SetUp();
        build();
    }

    // A fresh screen: a button "Go" in a panel.
    void build() {
        window = testing::makeWindow();
        // The old driver is bound to the previous window and would go on searching there, so it is
        // replaced together with the window.
        driver = Driver(window);
        panel = View::create({0, 100, 320, 200});
        window->addSubview(panel);
        button = Button::create({10, 10, 100, 44});
        button->setTitle_forState("Go", ControlStateNormal);
        button->addTarget(button, TouchUpInside, [this](Control&) { ++taps; });
        panel->addSubview(button);
        // Starts the count again, so that no tap on an earlier screen is carried over.
        taps = 0;
    }

    std::shared_ptr<View> panel;
    std::shared_ptr<Button> button;
    int taps = 0;
};

TEST_F(TapTest, ATapOnTheTitleReachesTheButtonThroughLabelsInFront) {
    driver.tap("Go");  // finds the title label, which passes the touch to its button
    EXPECT_EQ(taps, 1);
    panel->addSubview(label("over it", {0, 0, 320, 200}));  // labels take no touches
    driver.tap(button);
    EXPECT_EQ(taps, 2);
}

TEST_F(TapTest, RefusesWhatAFingerCouldNotReachAndSaysWhy) {
    // Each case spoils the fresh screen in one way and names the part of the message that must
    // explain it.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"hidden", [this] { button->setHidden(true); }, "Button \"Go\": it is hidden"},
        {"inside a hidden view", [this] { panel->setHidden(true); }, "it is inside hidden View"},
        {"transparent", [this] { panel->setAlpha(0); }, "it is inside transparent View"},
        {"disabled", [this] { button->setEnabled(false); }, "[disabled]: it is disabled"},
        {"a parent that takes no touches", [this] { panel->setUserInteractionEnabled(false); },
         "inside View, which does not take user interaction"},
        {"a button that takes no touches", [this] { button->setUserInteractionEnabled(false); },
         "it does not take user interaction"},
        {"outside its parent",
         [this] {
             // The panel is 200 high, so a button at y 250 lies below it. It is still in the view
             // tree, but touches do not reach it there.
             button->setFrame({10, 250, 100, 44});
         },
         "it lies outside the bounds of View"},
        {"off screen",
         [this] {
             // The whole panel moves, so the button is still inside its parent and the reason must
             // be the screen, not the parent's bounds.
             panel->setFrame({0, 600, 320, 200});
         },
         "it is off screen"},
        {"covered",
         [this] {
             // A plain view takes touches, unlike a label, so it does cover the button. Its
             // identifier is set to appear in the message.
             auto overlay = View::create({0, 0, 320, 568});
             overlay->setAccessibilityIdentifier("overlay");
             window->addSubview(overlay);
         },
         "it is covered by View #overlay"},
        {"not in the window", [this] { button->removeFromSuperview(); }, "it is not on screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases capture the fixture and not the views, so their changes apply to the button
        // and panel that this call has just made.
        build();
        c.arrange();
        const auto message = errorOf([&] { driver.tap(button); });
        EXPECT_NE(message.find("cannot tap Button \"Go\""), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        // A refusal must come before any touch is sent, not after the button has already had it.
        EXPECT_EQ(taps, 0);
    }
}

TEST_F(TapTest, AGestureOnANullViewSaysNoViewWasGivenInsteadOfCrashing) {
    // Typed as a view pointer so that the calls below pick the overloads taking a view, not those
    // taking a text or a point.
    const std::shared_ptr<View> none;
    struct Case {
        const char* action;
        std::function<void()> gesture;
    };
    const std::vector<Case> cases = {
        {"tap", [&] { driver.tap(none); }},
        {"tap", [&] { driver.fingerTap(none); }},
        {"tap",
         [&] {
             driver.tapAt(none, {1, 1});
         }},
        {"pinch", [&] { driver.pinch(none, 2); }},
        {"long-press", [&] { driver.longPress(none, 1); }},
        {"press and hold", [&] { driver.pressAndHold(none, 1); }},
        {"swipe", [&] { driver.swipe(none, SwipeGestureRecognizer::Left); }},
        {"scroll",
         [&] {
             driver.scroll(none, {0, 10});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // The whole message is compared, with the action's word in it, so each gesture has to name
        // itself correctly.
        EXPECT_EQ(errorOf(c.gesture),
                  std::string("cannot ") + c.action + ": no view was given (a null view)");
    }
    EXPECT_EQ(taps, 0);
}

TEST_F(TapTest, ATitleInsideADisabledButtonCannotBeTappedEither) {
    button->setEnabled(false);
    // Searching for the text gives the title label, so the message names the label first and then
    // the button around it that blocks the tap.
    const auto message = errorOf([&] { driver.tap("Go"); });
    EXPECT_NE(message.find("cannot tap Label \"Go\": Button \"Go\" [disabled] around it is disabled"),
              std::string::npos)
        << message;
}

// A row as the lists build it: its label, and a transparent button over the whole row.
TEST_F(TapTest, AFingerTapReachesWhatIsInFrontOfTheTextOrAtThePoint) {
    panel->addSubview(label("Hello!", {10, 60, 200, 20}));
    // In window points the row covers y 155 to 185, as the panel starts at y 100. The label at y
    // 160 to 180 lies wholly under it.
    auto row = Button::create({0, 55, 320, 30});
    int rowTaps = 0;
    row->addTarget(row, TouchUpInside, [&rowTaps](Control&) { ++rowTaps; });
    panel->addSubview(row);

    EXPECT_NE(errorOf([&] { driver.tap("Hello!"); }).find("covered by Button"), std::string::npos)
        << "the strict form still refuses";
    driver.fingerTap(driver.find("Hello!"));
    EXPECT_EQ(rowTaps, 1);
    // This is {300, 70} in the panel: inside the row, but to the right of the label, which ends at
    // x 210.
    driver.fingerTap(Point{300, 170});  // the row's right end, in window points
    EXPECT_EQ(rowTaps, 2);
    // This is {20, 20} in the panel, within the "Go" button's 10 to 110 across and 10 to 54 down.
    driver.fingerTap(Point{20, 120});  // the "Go" button above it
    EXPECT_EQ(taps, 1);
}

TEST_F(TapTest, AFingerTapRefusesHiddenOrOffScreenTextsAndPointsAndTapsNothingWhileAnAlertIsUp) {
    const auto hello = label("Hello!", {10, 60, 200, 20});
    panel->addSubview(hello);
    // The right edge is already outside: in a window 320 wide, x 320 is refused just as -1 is on
    // the left.
    EXPECT_NE(errorOf([&] {
                  driver.fingerTap(Point{320, 10});
              }).find("cannot tap at {320, 10}: it is off screen"),
              std::string::npos);
    EXPECT_NE(errorOf([&] { driver.fingerTap(Point{-1, 10}); }).find("it is off screen"), std::string::npos);

    panel->setFrame({0, 600, 320, 200});
    EXPECT_NE(errorOf([&] { driver.fingerTap(hello); }).find("cannot tap Label \"Hello!\": it is off screen"),
              std::string::npos);
    // The panel is put back first, so that the next refusal can come from the hidden label alone.
    panel->setFrame({0, 100, 320, 200});
    hello->setHidden(true);
    EXPECT_NE(errorOf([&] { driver.fingerTap(hello); }).find("it is hidden"), std::string::npos);

    auto alert = AlertView::create("提示", "网络不可用", {}, "取消", {});
    alert->show();
    // Without the alert both taps would reach the "Go" button, one by its view and one by its
    // position.
    for (const auto& tap : std::vector<std::function<void()>>{[&] { driver.fingerTap(button); },
                                                              [&] {
                                                                  driver.fingerTap(Point{20, 120});
                                                              }}) {
        EXPECT_NE(errorOf(tap).find("an alert is up (AlertView \"提示\")"), std::string::npos);
    }
    EXPECT_EQ(taps, 0);
}

// Keeps the indexes in the order of the clicks, so a button reported twice would show.
class Clicks : public AlertViewDelegate {
  public:
    void alertView_clickedButtonAtIndex(AlertView&, int index) override { clicked.push_back(index); }
    std::vector<int> clicked;
};

TEST_F(TapTest, WhileAnAlertIsUpOnlyItTakesTouches) {
    EXPECT_NE(errorOf([&] { driver.pressAlertButton("OK"); }).find("no alert is up"), std::string::npos);
    const auto clicks = std::make_shared<Clicks>();
    auto alert = AlertView::create("提示", "网络不可用", clicks, "取消", {"重试"});
    alert->setAlertViewStyle(AlertView::Style::PlainTextInput);
    alert->show();  // its field takes the keyboard

    const auto message = errorOf([&] { driver.tap("Go"); });
    EXPECT_NE(message.find("an alert is up (AlertView \"提示\")"), std::string::npos) << message;
    // No field is named, so the text goes to whichever has the keyboard: the alert's own.
    driver.type("ab");
    // Typing into a field adds to what is there, so "ab" and "c" make "abc".
    driver.typeInto(alert->textFieldAtIndex(0), "c");  // the alert's own field can be tapped
    EXPECT_EQ(alert->textFieldAtIndex(0)->text(), "abc");
    const auto screen = driver.snapshot();
    EXPECT_NE(screen.find("AlertView \"提示\" \"网络不可用\" [取消] [重试]\n  TextField \"abc\" [editing]\n"),
              std::string::npos)
        << screen;

    // A wrong title is answered with the titles the alert does have.
    const auto wrong = errorOf([&] { driver.pressAlertButton("确定"); });
    EXPECT_NE(wrong.find("has the buttons \"取消\", \"重试\""), std::string::npos) << wrong;
    driver.pressAlertButton("重试");
    // The cancel button has index 0, so the first other button is reported as 1.
    EXPECT_EQ(clicks->clicked, std::vector<int>{1});
    // Pressing a button also dismisses the alert, which is why the tap on "Go" works again below.
    EXPECT_EQ(driver.snapshot().find("AlertView"), std::string::npos);
    driver.tap("Go");
    EXPECT_EQ(taps, 1);
}

TEST_F(TapTest, AnAlertsTextFieldsAreFoundAndTypedIntoAsAnyOtherAndGoWithIt) {
    auto alert = AlertView::create("登录", "", {}, "取消", {"确认"});
    alert->setAlertViewStyle(AlertView::Style::LoginAndPasswordInput);
    const auto account = alert->textFieldAtIndex(0);
    const auto password = alert->textFieldAtIndex(1);
    account->setPlaceholder("帐号");
    password->setPlaceholder("密码");
    auto under = AlertView::create("提示", "", {}, "好", {});
    under->setAlertViewStyle(AlertView::Style::PlainTextInput);
    // The lower alert's field has the same placeholder as the top one's account field, so that a
    // search has to choose between them.
    under->textFieldAtIndex(0)->setPlaceholder("帐号");
    under->show();
    alert->show();

    EXPECT_EQ(driver.find("帐号"), account) << "the top alert's field is the front-most";
    // Fields of both alerts are found, back to front: the lower alert's first, then the two of the
    // top one.
    EXPECT_EQ(driver.findAllByKind<TextField>(),
              (std::vector{under->textFieldAtIndex(0), account, password}));
    driver.typeInto("密码", "123456");
    // Typed last, so the account field has the keyboard and is the one marked as editing in the
    // snapshot.
    driver.typeInto("帐号", "alice");
    EXPECT_EQ(password->text(), "123456");
    EXPECT_EQ(account->text(), "alice");
    EXPECT_TRUE(driver.exists("alice"));
    const auto screen = driver.snapshot();
    EXPECT_NE(
        screen.find("AlertView \"登录\" \"\" [取消] [确认]\n  TextField \"alice\" [editing]\n  TextField"),
        std::string::npos)
        << screen;
    // The lower alert's field can be found but not typed into, since the alert above it takes the
    // touches.
    const auto covered = errorOf([&] { driver.typeInto(under->textFieldAtIndex(0), "x"); });
    EXPECT_NE(covered.find("an alert is up (AlertView \"登录\")"), std::string::npos) << covered;
    // The alert's own title and buttons are its snapshot line and pressAlertButton's, not views.
    EXPECT_FALSE(driver.exists("登录"));
    EXPECT_FALSE(driver.exists("确认"));
    EXPECT_EQ(driver.findAllByKind("AlertView"), Views{});

    // The alerts are closed from the top down. The lower one's field remains until its own button
    // is pressed.
    driver.pressAlertButton("确认");
    EXPECT_FALSE(driver.exists("alice"));
    driver.pressAlertButton("好");
    EXPECT_FALSE(driver.existsKind("TextField"));
    driver.tap("Go");
    EXPECT_EQ(taps, 1);
}

// Lets digits in only.
class DigitsOnly : public TextFieldDelegate {
  public:
    bool textField_shouldChangeCharactersInRange_replacementString(TextField&, Range,
                                                                   const std::string& string) override {
        // An empty replacement is a deletion, which must be let through for clearing the field to
        // work.
        return string.empty() ||
               std::all_of(string.begin(), string.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
    bool textFieldShouldReturn(TextField& field) override {
        // Gives the keyboard up on return, which is how the test sees that the return key reached
        // the delegate.
        field.resignFirstResponder();
        return true;
    }
};

TEST_F(DriverTest, TypesIntoAFieldThroughItsDelegate) {
    auto phone = TextField::create({10, 10, 200, 31});
    phone->setPlaceholder("手机号");
    const auto digits = std::make_shared<DigitsOnly>();
    phone->setDelegate(digits);
    window->addSubview(phone);

    EXPECT_NE(errorOf([&] { driver.type("1"); }).find("no text field or text view has the keyboard"),
              std::string::npos);
    driver.typeInto("手机号", "13a8 9");  // found by its placeholder
    // The characters are offered to the delegate one at a time, so "a" and the space are refused
    // and the digits stay. Offered in one piece, the whole text would be refused.
    EXPECT_EQ(phone->text(), "1389");
    EXPECT_EQ(driver.find("1389"), phone);
    driver.type("0");
    EXPECT_EQ(phone->text(), "13890");
    driver.clearText();
    EXPECT_EQ(phone->text(), "");
    // Once the field is empty it shows its placeholder again and is found by it, as it was by
    // "1389" before.
    EXPECT_EQ(driver.find("手机号"), phone);
    driver.pressReturn();
    EXPECT_FALSE(phone->isFirstResponder());

    phone->setEnabled(false);
    EXPECT_NE(errorOf([&] { driver.typeInto(phone, "1"); }).find("it is disabled"), std::string::npos);
    auto caption = label("Phone", {10, 60, 100, 20});
    window->addSubview(caption);
    // The label is found by its text, but it is not something to type into, so the driver reports
    // that the keyboard did not come.
    EXPECT_NE(errorOf([&] { driver.typeInto("Phone", "1"); }).find("did not give it the keyboard"),
              std::string::npos);
}

// The delete key takes one character as a person sees it, however many code points make it: in a
// text field at its end, and in a text view before the caret, whatever follows.
TEST_F(DriverTest, TheDeleteKeyTakesOneCharacterAsAPersonSeesIt) {
    struct Case {
        const char* what;
        const char* typed;
        const char* left;
    };
    // Each text ends in one visible character. The flag is two code points and the family five,
    // its joiners included, so deleting by code point would leave a remainder behind.
    const Case cases[] = {
        {"a letter", "ab", "a"},
        {"a thumb with its skin tone", "a\U0001F44D\U0001F3FD", "a"},
        {"a flag of two regional letters", "a\U0001F1E8\U0001F1F3", "a"},
        {"a family joined by zero-width joiners", "a\U0001F468\u200D\U0001F469\u200D\U0001F467", "a"},
        {"a letter with its combining accent", "cafe\u0301", "caf"},
        {"a Chinese character", "你好", "你"},
    };
    auto field = TextField::create({10, 10, 200, 31});
    auto notes = TextView::create({10, 60, 200, 100});
    window->addSubview(field);
    window->addSubview(notes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Typing adds to the field, so the text of the previous case has to go first.
        field->setText("");
        driver.typeInto(field, c.typed);
        driver.deleteBackward();
        EXPECT_EQ(field->text(), c.left);

        // The "!" stands after the caret and must survive, which tells a deletion before the caret
        // from one at the end of the text.
        notes->setText(std::string(c.typed) + "!");
        notes->becomeFirstResponder();
        // Counts on the caret being at the end of the text after setText; one step back puts it
        // before the "!".
        notes->setSelectedRange({notes->selectedRange().location - 1, 0});  // before the "!"
        driver.deleteBackward();
        EXPECT_EQ(notes->text(), std::string(c.left) + "!");
    }
}

// Keeps the ranges of the edits it is asked about.
class EditRanges : public TextViewDelegate {
  public:
    bool textView_shouldChangeTextInRange_replacementText(TextView&, Range range,
                                                          const std::string&) override {
        ranges.push_back({range.location, range.length});
        return true;
    }
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
};

// The delete key takes the character before the caret (an emoji whole) or the selection, and
// stops at an empty text; clear is selecting all and deleting: one edit of the whole text.
TEST_F(DriverTest, DeletesBeforeTheCaretAndClearsInOneEdit) {
    auto field = TextField::create({10, 10, 200, 31});
    window->addSubview(field);
    driver.typeInto(field, "ab😀");
    driver.deleteBackward();
    EXPECT_EQ(field->text(), "ab");
    // Five deletions on two characters: the surplus ones do nothing and raise no error.
    driver.deleteBackward(5);
    EXPECT_EQ(field->text(), "");

    auto notes = TextView::create({10, 60, 200, 100});
    const auto edits = std::make_shared<EditRanges>();
    notes->setDelegate(edits);
    window->addSubview(notes);
    driver.typeInto(notes, "hello world");
    // Selects "hello", so one press of the key removes five characters and leaves " world".
    notes->setSelectedRange({0, 5});
    driver.deleteBackward();
    EXPECT_EQ(notes->text(), " world");
    // Drops the ranges of the typing and of the first deletion, so that what is left comes from
    // clearing alone. The text left is 6 long, hence one range {0, 6}.
    edits->ranges.clear();
    driver.clearText();
    EXPECT_EQ(notes->text(), "");
    EXPECT_EQ(edits->ranges, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 6}}));

    // Both give the keyboard up, since a deletion goes to whichever view has it.
    field->resignFirstResponder();
    notes->resignFirstResponder();
    EXPECT_NE(errorOf([&] { driver.deleteBackward(); }).find("cannot delete: no text field or text view"),
              std::string::npos);
}

TEST_F(DriverTest, AdvancingTheClockMovesItAsAWholeUntilTheConditionOrTheBound) {
    bool fired = false;
    const auto timer = Timer::scheduled(1.0, false, [&](Timer&) { fired = true; });
    bool posted = false;
    MainLoop::main().post([&] { posted = true; });
    const double start = clock().now();
    const double monotonicStart = clock().monotonicNow();

    // Settling runs the posted work but does not bring the clock to the timer, due a second later.
    driver.settle();
    EXPECT_TRUE(posted);
    EXPECT_FALSE(fired);
    // Stops soon after the condition holds and not at the bound: the clock has moved by at least
    // 1.0 but less than 1.1 of the 5 seconds allowed.
    EXPECT_TRUE(driver.advanceClockUntil([&] { return fired; }, 5));
    EXPECT_GE(clock().now() - start, 1.0);
    EXPECT_LT(clock().now() - start, 1.1);

    const double before = clock().now();
    // A condition that stays false uses up the whole bound, exactly 0.5 seconds, and the answer is
    // false.
    EXPECT_FALSE(driver.advanceClockUntil([] { return false; }, 0.5));
    EXPECT_DOUBLE_EQ(clock().now(), before + 0.5);

    int ticks = 0;
    const auto ticker = Timer::scheduled(1.0, true, [&](Timer&) { ++ticks; });
    driver.advanceClock(3);  // in steps: a repeating timer fires once a second, not once in all
    EXPECT_EQ(ticks, 3);
    // Stopped here because a repeating timer would otherwise go on firing.
    ticker->invalidate();
    // Spans measured on the monotonic clock (audio positions, analytics) see the same time.
    EXPECT_DOUBLE_EQ(clock().monotonicNow() - monotonicStart, clock().now() - start);
}

TEST_F(DriverTest, OnlyAManualClockCanBeAdvanced) {
    // The driver was built while the earlier clock was installed, so the kind of clock has to be
    // checked when advancing, not when building.
    Clock::install(std::make_shared<SystemClock>());
    EXPECT_NE(errorOf([&] { driver.advanceClock(1); }).find("not a manual clock"), std::string::npos);
}

// Makes only the rows it shows, as table views do.
class RowsOnDemand : public ScrollView {
  public:
    using ScrollView::ScrollView;
    // Makes the content 100 * 44 = 4400 points high, far more than the 300 that the test shows at
    // once.
    static constexpr int kRows = 100;
    static constexpr double kRowHeight = 44;

    void layoutSubviews() override {
        ScrollView::layoutSubviews();
        // The row at the top edge, kept at 0 or above when the offset is negative.
        const int first = std::max(static_cast<int>(contentOffset().y / kRowHeight), 0);
        // The row at the bottom edge, kept at the last row. At offset 0 and height 300 it is 300 /
        // 44 = 6, so rows 0 to 6 are made.
        const int last =
            std::min(static_cast<int>((contentOffset().y + bounds().size.height) / kRowHeight), kRows - 1);
        // With the range unchanged the labels stay the same objects. Without this check each
        // layout would replace them, and a row found earlier would no longer be the one on screen.
        if (first == shownFirst_ && last == shownLast_) {
            return;
        }
        // Goes through a copy, because removing a row changes the list of subviews.
        for (const auto& row : std::vector(subviews())) {
            row->removeFromSuperview();
        }
        for (int row = first; row <= last; ++row) {
            addSubview(label("Row " + std::to_string(row), {0, row * kRowHeight, 320, kRowHeight}));
        }
        shownFirst_ = first;
        shownLast_ = last;
    }

  protected:
    // Scrolling has to ask for a layout, or the rows for the new offset would not be made.
    void didChangeContentOffset() override { setNeedsLayout(); }

  private:
    // No real row is -1, so the first layout does not match and builds its rows.
    int shownFirst_ = -1;
    int shownLast_ = -1;
};

TEST_F(DriverTest, ScrollsToTextsOffScreenAndToRowsMadeOnDemand) {
    auto list = make<RowsOnDemand>(Rect{0, 100, 320, 300});
    list->setContentSize({320, RowsOnDemand::kRows * RowsOnDemand::kRowHeight});
    window->addSubview(list);

    // Row 80 starts at y 3520 and does not exist yet, so the driver has to scroll and search again
    // until the list has made it.
    const auto far = driver.scrollTo("Row 80");
    EXPECT_TRUE(driver.exists("Row 80"));
    EXPECT_EQ(driver.find("Row 80"), far);
    EXPECT_FALSE(driver.exists("Row 0"));
    driver.scrollTo("Row 3");  // forward to the end first, then back
    EXPECT_TRUE(driver.exists("Row 3"));
    // The rows end at "Row 99", so this search goes through the whole list and must give up with
    // an error.
    EXPECT_NE(errorOf([&] { driver.scrollTo("Row 100"); }).find("did not bring the text \"Row 100\""),
              std::string::npos);

    auto page = ScrollView::create({0, 420, 320, 100});
    page->setContentSize({320, 1000});
    window->addSubview(page);
    auto bottom = label("Bottom", {0, 950, 100, 20});
    page->addSubview(bottom);
    EXPECT_EQ(driver.scrollTo("Bottom"), bottom);  // scrolled just enough to show it
    // The label ends at 950 + 20 = 970 and the view shows 100 points, so an offset of 870 puts it
    // at the bottom edge.
    EXPECT_EQ(page->contentOffset(), (Point{0, 870}));

    // The offset changes by the amount given, 870 - 100 = 770, and the result tells that something
    // moved.
    EXPECT_TRUE(driver.scroll(bottom, {0, -100}));  // the label's scroll view moves
    EXPECT_EQ(page->contentOffset(), (Point{0, 770}));
    // Swiping up moves on through the content, here by 100, the height of the view. That gives
    // 870, still short of the last offset, 1000 - 100 = 900.
    driver.swipe(page, SwipeGestureRecognizer::Up);
    EXPECT_EQ(page->contentOffset(), (Point{0, 870}));
}

TEST_F(DriverTest, LongPressesReachTheRecogniser) {
    auto card = View::create({10, 10, 100, 100});
    window->addSubview(card);
    int pressed = 0;
    auto press = std::make_shared<LongPressGestureRecognizer>();
    press->addTarget(card, [&](GestureRecognizer& recognizer) {
        // The action is also called when the press ends, so without this check one press would
        // count more than once.
        if (recognizer.state() == GestureRecognizer::State::Began) {
            ++pressed;
        }
    });
    card->addGestureRecognizer(press);
    driver.longPress(card);
    EXPECT_EQ(pressed, 1);
    card->setHidden(true);
    EXPECT_NE(errorOf([&] { driver.longPress(card); }).find("cannot long-press View: it is hidden"),
              std::string::npos);
}

TEST_F(DriverTest, ALongPressHeldRunsItsStepsAfterTheRecogniserBeganAndBeforeTheFingerLifts) {
    auto card = View::create({10, 10, 100, 100});
    window->addSubview(card);
    std::vector<std::string> seen;
    auto press = std::make_shared<LongPressGestureRecognizer>();
    press->addTarget(card, [&](GestureRecognizer& recognizer) {
        // Any state other than the beginning is noted as "ended", so an extra report during the
        // hold would show up as an entry too many.
        seen.emplace_back(recognizer.state() == GestureRecognizer::State::Began ? "began" : "ended");
    });
    card->addGestureRecognizer(press);
    driver.longPressAndHold(card, [&] { seen.emplace_back("held"); });
    EXPECT_EQ(seen, (std::vector<std::string>{"began", "held", "ended"}));
}

TEST_F(DriverTest, TapsAtAPointWithTheGivenNumberOfTapsAndPinchesAZoomingScrollView) {
    auto card = View::create({10, 10, 100, 100});
    window->addSubview(card);
    window->addSubview(Button::create({10, 10, 20, 20}));  // over the card's corner
    window->addSubview(View::create({50, 50, 20, 20}));    // over its centre, not over the points tapped
    std::vector<std::pair<Point, int>> taps;
    // Both recognisers sit on the same card, so the number of taps decides which of them answers.
    for (const int required : {1, 2}) {
        auto tap = std::make_shared<TapGestureRecognizer>();
        tap->setNumberOfTapsRequired(required);
        // The card holds its recognisers: a raw pointer back, not a strong one.
        tap->addTarget(card, [&taps, required, target = card.get()](GestureRecognizer& recognizer) {
            taps.emplace_back(recognizer.locationInView(target), required);
        });
        card->addGestureRecognizer(tap);
    }
    driver.tapAt(card, {70, 80}, 2);
    driver.tapAt(card, {30, 40});
    // A double tap sets off the recogniser for two taps and not the one for a single tap as well.
    EXPECT_EQ(taps, (std::vector<std::pair<Point, int>>{{{70, 80}, 2}, {{30, 40}, 1}}));
    // In the window this is {15, 15}, under the button that covers 10 to 30 both ways.
    EXPECT_NE(errorOf([&] { driver.tapAt(card, {5, 5}); }).find("covered by Button"), std::string::npos);

    // Zooming needs a delegate that names the view to scale. It owns that view, which the test
    // also adds to the scroll view.
    struct Zooming : ScrollViewDelegate {
        std::shared_ptr<View> content = View::create({0, 0, 100, 100});
        std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) override { return content; }
    };
    auto zooming = std::make_shared<Zooming>();
    auto scroll = ScrollView::create({0, 200, 100, 100});
    scroll->addSubview(zooming->content);
    // The upper limit is set above the factor pinched, so 1.5 is reached in full.
    scroll->setMaximumZoomScale(2);
    scroll->setDelegate(zooming);
    window->addSubview(scroll);
    driver.pinch(scroll, 1.5);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1.5);
}

}  // namespace
}  // namespace parlivo::ui
