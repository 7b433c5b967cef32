#pragma once

#include "platform/ui/Geometry.h"

namespace parlivo::ui {

// Notifications the keyboard posts on the default notification centre; their user info holds
// the frames before and after ([x, y, w, h] in screen points) under the Begin and End keys,
// the animation's duration (0.25) and curve (7).
inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* kKeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* kKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* kKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* kKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

// The on-screen keyboard. It is up while a text field or text view is the first responder:
// when one takes the focus and the keyboard was down it posts WillChangeFrame, WillShow and
// DidShow; when the focus leaves every text input it posts WillChangeFrame, WillHide and
// DidHide, also when the focused input is destroyed (then on the next pass of the main
// loop). Moving the focus from one input to another shows and hides nothing. The keyboard
// is 216 points high on a phone and 264 on a tablet, at the bottom of the screen. Main thread
// only.
class Keyboard {
  public:
    static bool isVisible();
    // Where the keyboard is on screen while up; below the screen's bottom edge while down.
    static Rect frame();

    // Called by the responder chain once a change of the first responder is complete
    // (after the new one took the focus, so nothing is hidden in between).
    static void firstResponderDidChange();
};

}  // namespace parlivo::ui
