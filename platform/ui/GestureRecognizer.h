#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/TargetActions.h"

namespace parlivo::ui {

class GestureRecognizer;
class View;

// Lets an owner refuse a gesture. Held weakly.
class GestureRecognizerDelegate {
  public:
    virtual ~GestureRecognizerDelegate() = default;
    // Asked before a gesture begins (or, for a discrete gesture, is recognised).
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
        (void)recognizer;
        return true;
    }
    // Asked before a touch on `view` (the view hit) is given to the recogniser.
    virtual bool gestureRecognizer_shouldReceiveTouchInView(GestureRecognizer& recognizer, View& view) {
        (void)recognizer;
        (void)view;
        return true;
    }
};

// Recognises a gesture on the view it is attached to and sends its actions as its state
// changes. Made with std::make_shared; owned by the view it is added to.
//
// There are no real fingers: the driver (or a test) performs a gesture with the recogniser's
// simulate… call, after finding the recogniser by hit testing (TouchDispatch.h). A gesture
// is performed only when the recogniser is enabled, attached to a view and its delegate lets
// it begin; the calls answer whether it was recognised.
//
// Discrete gestures (tap, swipe) go Possible → Ended; continuous ones (long press, pan,
// pinch) go Began → Changed … → Ended. Actions are sent at Ended for discrete gestures and at
// every state for continuous ones; afterwards the state returns to Possible.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
  public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    using Action = std::function<void(GestureRecognizer&)>;

    virtual ~GestureRecognizer();

    // The action runs only while `owner` lives (see TargetActions).
    void addTarget(std::weak_ptr<const void> owner, Action action);
    // Removes the owner's actions; a null owner removes all.
    void removeTarget(const void* owner);

    std::shared_ptr<View> view() const { return view_.lock(); }
    bool isEnabled() const { return enabled_; }
    // Disabling a recogniser in the middle of its gesture cancels the gesture.
    void setEnabled(bool enabled);
    State state() const { return state_; }
    // Whether touches that form the gesture are withheld from the view hit (true by default).
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::size_t numberOfTouches() const { return state_ == State::Possible ? 0 : touches_; }

    // Where the gesture is (its last location) in `view`'s coordinates; null for the window.
    Point locationInView(const View* view) const;

    // "tap", "swipe", "longPress", "pan", "pinch": for snapshots.
    virtual std::string kindName() const = 0;

    // Whether the recogniser would take a touch on `hitView` now: enabled, attached, and its
    // delegate does not refuse the touch.
    bool acceptsTouchOn(View& hitView);
    // The system cancels a continuous gesture in progress (a call comes in, an alert shows):
    // the actions hear Cancelled, then the recogniser is back to Possible. Nothing otherwise.
    void cancelBySystem();

  protected:
    GestureRecognizer() = default;

    // Enabled, attached and the delegate lets the gesture begin; `location` (in the view) is
    // where the delegate finds the touch while it decides.
    bool shouldBegin(Point location);
    bool shouldBegin() { return shouldBegin(location_); }
    // Moves to `state` with the location (in the recogniser's view) and sends the actions.
    void moveTo(State state, Point location, std::size_t touches = 1);
    // Back to Possible at the end of a gesture.
    void reset() { state_ = State::Possible; }

  private:
    friend class View;
    void attach(std::weak_ptr<View> view) { view_ = std::move(view); }

    std::weak_ptr<View> view_;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    State state_ = State::Possible;
    bool cancelled_ = false;  // the gesture in progress was cancelled: its remaining steps are dropped
    Point location_;          // in the view's coordinates
    std::size_t touches_ = 1;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    TargetActions<GestureRecognizer&> targets_;
};

const char* toString(GestureRecognizer::State state);

}  // namespace parlivo::ui
