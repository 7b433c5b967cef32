/*
 * Derives the keyboard's visibility from the kind of first responder and announces each change on
 * the default notification centre. firstResponderDidChange compares the focus with the stored flag
 * and runs move when they differ. The functions share one KeyboardState, whose posting flag turns
 * calls made by observers during a move into a request for another comparison. Frames are not
 * stored but computed from the main screen on demand.
 */
#include "platform/ui/Keyboard.h"

#include <memory>

#include "platform/core/NotificationCenter.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Value.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace parlivo::ui {

namespace {

constexpr double kPhoneHeight = 216;
constexpr double kTabletHeight = 264;
constexpr double kAnimationDuration = 0.25;
constexpr int kAnimationCurve = 7;
// Observers that move the focus while the keyboard moves are followed this many times at
// most, so two observers undoing each other cannot loop for ever.
constexpr int kMaximumTransitions = 4;

struct KeyboardState {
    bool visible = false;
    // Set while notifications are being posted; a focus change then only asks for a recheck.
    bool posting = false;
    bool recheck = false;
};

KeyboardState& state() {
    return *SingleInstance<KeyboardState>::get();
}

Rect frameWhen(bool visible) {
    const Rect screen = Screen::mainScreen().bounds();
    const double height =
        Screen::mainScreen().profile() == DeviceProfile::Tablet ? kTabletHeight : kPhoneHeight;
    // On a phone screen whose bottom edge is at 568, the top is at 352 when up and at 568 when
    // down.
    const double top = visible ? screen.maxY() - height : screen.maxY();
    return {screen.minX(), top, screen.width(), height};
}

Value frameValue(const Rect& frame) {
    return Value::array({frame.origin.x, frame.origin.y, frame.size.width, frame.size.height});
}

bool textInputHasFocus() {
    const auto responder = Responder::currentFirstResponder();
    // With no first responder both casts give null, so the answer is false.
    return std::dynamic_pointer_cast<TextField>(responder) || std::dynamic_pointer_cast<TextView>(responder);
}

// Moves the keyboard up or down, telling observers before and after.
void move(bool up) {
    Value info = Value::object();
    info[kKeyboardFrameBeginUserInfoKey] = frameValue(frameWhen(!up));
    info[kKeyboardFrameEndUserInfoKey] = frameValue(frameWhen(up));
    info[kKeyboardAnimationDurationUserInfoKey] = kAnimationDuration;
    info[kKeyboardAnimationCurveUserInfoKey] = kAnimationCurve;
    // Set before posting, so observers that ask isVisible or frame already get the new state.
    state().visible = up;
    auto& center = NotificationCenter::defaultCenter();
    center.post(kKeyboardWillChangeFrameNotification, {}, info);
    center.post(up ? kKeyboardWillShowNotification : kKeyboardWillHideNotification, {}, info);
    center.post(up ? kKeyboardDidShowNotification : kKeyboardDidHideNotification, {}, info);
}

}  // namespace

bool Keyboard::isVisible() {
    return state().visible;
}

Rect Keyboard::frame() {
    return frameWhen(state().visible);
}

void Keyboard::firstResponderDidChange() {
    auto& keyboard = state();
    // A focus change made by an observer inside move ends here; the outer loop picks it up, so one
    // series of notifications is never nested in another.
    if (keyboard.posting) {
        keyboard.recheck = true;
        return;
    }
    keyboard.posting = true;
    try {
        for (int transition = 0; transition < kMaximumTransitions; ++transition) {
            keyboard.recheck = false;
            if (textInputHasFocus() == keyboard.visible) {
                break;
            }
            move(!keyboard.visible);
            if (!keyboard.recheck) {
                break;
            }
        }
    } catch (...) {
        // Without this reset, an exception from an observer would leave posting set, and later
        // focus changes would only ask for a recheck.
        keyboard.posting = false;
        throw;
    }
    keyboard.posting = false;
}

}  // namespace parlivo::ui
