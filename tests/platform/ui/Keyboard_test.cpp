/*
 * Checks when the keyboard comes up, stays and goes down as the first responder changes, through
 * the notifications it posts and the frame it reports. The fixture puts two inputs in a window and
 * listens to five keyboard notifications, adding each name to one list and keeping the details of
 * the latest. A test moves the focus, takes the names heard so far and compares them in order.
 * Taking empties the list, so each comparison covers only the steps since the one before.
 */
#include "platform/ui/Keyboard.h"

#include <utility>

#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

using Names = std::vector<std::string>;

class KeyboardTest : public parlivo::testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        window->addSubview(name);
        window->addSubview(notes);
        for (const char* notification :
             {kKeyboardWillChangeFrameNotification, kKeyboardWillShowNotification,
              kKeyboardDidShowNotification, kKeyboardWillHideNotification, kKeyboardDidHideNotification}) {
            NotificationCenter::defaultCenter().addObserver(observer, notification, nullptr,
                                                            [this](const Notification& posted) {
                                                                heard.push_back(posted.name);
                                                                // Overwritten by each post, so a test that reads it
                                                                // after a whole sequence sees the details of the
                                                                // last notification, not of the first.
                                                                info = posted.userInfo;
                                                            });
        }
    }

    // What was heard since the last call.
    Names takeHeard() { return std::exchange(heard, {}); }

    std::shared_ptr<testing::TestWindow> window = testing::makeWindow();
    std::shared_ptr<TextField> name = TextField::create({10, 10, 200, 31});
    std::shared_ptr<TextView> notes = TextView::create({10, 60, 200, 100});
    // The owner the observers are registered under. Its number means nothing; it only has to be an
    // object that the fixture holds for the length of the test.
    std::shared_ptr<int> observer = std::make_shared<int>();
    Names heard;
    Value info;
};

TEST_F(KeyboardTest, ShowsOnFocusStaysWhileTheFocusMovesAndHidesWhenItLeaves) {
    EXPECT_FALSE(Keyboard::isVisible());
    // Hidden, the keyboard lies just below the screen: its top is at 568, the screen's height.
    // Shown, it moves up by its own height: 568 - 216 = 352.
    EXPECT_EQ(Keyboard::frame(), (Rect{0, 568, 320, 216}));

    ASSERT_TRUE(name->becomeFirstResponder());
    EXPECT_EQ(takeHeard(), (Names{"UIKeyboardWillChangeFrameNotification", "UIKeyboardWillShowNotification",
                                  "UIKeyboardDidShowNotification"}));
    EXPECT_TRUE(Keyboard::isVisible());
    EXPECT_EQ(Keyboard::frame(), (Rect{0, 352, 320, 216}));
    EXPECT_EQ(info["UIKeyboardFrameBeginUserInfoKey"], Value::parse("[0, 568, 320, 216]"));
    EXPECT_EQ(info["UIKeyboardFrameEndUserInfoKey"], Value::parse("[0, 352, 320, 216]"));
    EXPECT_EQ(info["UIKeyboardAnimationDurationUserInfoKey"], 0.25);
    EXPECT_EQ(info["UIKeyboardAnimationCurveUserInfoKey"], 7);

    ASSERT_TRUE(notes->becomeFirstResponder());  // from one input to another: nothing moves
    ASSERT_TRUE(name->becomeFirstResponder());
    EXPECT_EQ(takeHeard(), Names{});
    EXPECT_TRUE(Keyboard::isVisible());

    ASSERT_TRUE(window->endEditing(false));
    EXPECT_EQ(takeHeard(), (Names{"UIKeyboardWillChangeFrameNotification", "UIKeyboardWillHideNotification",
                                  "UIKeyboardDidHideNotification"}));
    EXPECT_FALSE(Keyboard::isVisible());
    EXPECT_EQ(info["UIKeyboardFrameEndUserInfoKey"], Value::parse("[0, 568, 320, 216]"));
}

TEST_F(KeyboardTest, HidesWhenTheEditedViewLeavesTheWindowAndSizesForTheTablet) {
    // The profile is set before the focus moves, since the keyboard takes its size as it shows:
    // 264 high on a screen of 768 by 1024, so its top is at 1024 - 264 = 760.
    Screen::mainScreen().setProfile(DeviceProfile::Tablet);
    ASSERT_TRUE(notes->becomeFirstResponder());
    EXPECT_EQ(info["UIKeyboardFrameEndUserInfoKey"], Value::parse("[0, 760, 768, 264]"));
    takeHeard();

    notes->removeFromSuperview();
    EXPECT_EQ(takeHeard(), (Names{"UIKeyboardWillChangeFrameNotification", "UIKeyboardWillHideNotification",
                                  "UIKeyboardDidHideNotification"}));
    EXPECT_FALSE(Keyboard::isVisible());
}

TEST_F(KeyboardTest, GoesDownWhenTheFocusedInputIsDestroyed) {
    ASSERT_TRUE(notes->becomeFirstResponder());
    takeHeard();

    // The window holds the view as well, so both references have to go before the view can die.
    // Nothing resigns the focus here; the main loop has to run before the hiding is checked.
    notes.reset();
    window.reset();
    MainLoop::main().runPending();
    EXPECT_EQ(takeHeard(), (Names{"UIKeyboardWillChangeFrameNotification", "UIKeyboardWillHideNotification",
                                  "UIKeyboardDidHideNotification"}));
    EXPECT_FALSE(Keyboard::isVisible());
    EXPECT_EQ(Responder::currentFirstResponder(), nullptr);
}

TEST_F(KeyboardTest, AnObserverThatEndsEditingWhileTheKeyboardShowsLeavesItDown) {
    const auto blocker = std::make_shared<int>();
    // Ends editing from inside the show sequence. The call that took the focus still returns true,
    // though the field has lost it again by then, and the hide notifications are the last ones
    // heard.
    NotificationCenter::defaultCenter().addObserver(
        blocker, kKeyboardDidShowNotification, nullptr,
        [this](const Notification&) { window->endEditing(true); });
    ASSERT_TRUE(name->becomeFirstResponder());
    EXPECT_FALSE(name->isFirstResponder());
    EXPECT_FALSE(Keyboard::isVisible());
    EXPECT_EQ(takeHeard().back(), "UIKeyboardDidHideNotification");
}

}  // namespace
}  // namespace parlivo::ui
