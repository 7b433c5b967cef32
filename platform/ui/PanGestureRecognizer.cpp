/*
 * Tracks a drag as a translation and a velocity, both kept in the coordinates of the recogniser's
 * own view and converted when another view asks. simulatePan plays a whole drag through the
 * recogniser's states, updating the translation before each move so that actions read the current
 * value. Without an attached view the stored values are used unconverted.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include <algorithm>

#include "platform/ui/View.h"

namespace parlivo::ui {

namespace {

constexpr double kGestureSeconds = 0.25;

// A movement in the recogniser's view expressed in another view's coordinates (no offset).
Point convertVector(const View& from, Point vector, const View* to) {
    // Subtracting the converted origin removes the distance between the views: if the origin lands
    // on (30, 40) and the vector (5, 0) on (35, 40), the result is (5, 0).
    const Point origin = from.convertPoint_toView({0, 0}, to);
    const Point moved = from.convertPoint_toView(vector, to);
    return moved - origin;
}

}  // namespace

Point PanGestureRecognizer::translationInView(const View* target) const {
    const auto attached = view();
    return attached ? convertVector(*attached, translation_, target) : translation_;
}

void PanGestureRecognizer::setTranslation_inView(Point translation, const View* target) {
    const auto attached = view();
    if (!attached) {
        translation_ = translation;
        return;
    }
    const Point origin = attached->convertPoint_fromView({0, 0}, target);
    translation_ = attached->convertPoint_fromView(translation, target) - origin;
}

Point PanGestureRecognizer::velocityInView(const View* target) const {
    const auto attached = view();
    return attached ? convertVector(*attached, velocity_, target) : velocity_;
}

bool PanGestureRecognizer::simulatePan(Point start, Point translation, int steps,
                                       const std::function<void()>& whileHeld) {
    // A refused begin leaves the earlier translation and velocity untouched.
    if (!shouldBegin(start)) {
        return false;
    }
    steps = std::max(steps, 1);
    translation_ = {0, 0};
    // A drag of (100, 0) has a velocity of (400, 0), whatever the number of steps.
    velocity_ = {translation.x / kGestureSeconds, translation.y / kGestureSeconds};
    const Point step{translation.x / steps, translation.y / steps};
    Point location = start;
    for (int index = 1; index <= steps; ++index) {
        // Added to the stored value rather than computed from the index, so a reset made by an
        // action holds: after a reset to zero, a step of 50 reads as 50. The location is summed
        // separately and is not affected.
        translation_ = translation_ + step;
        location = location + step;
        moveTo(index == 1 ? State::Began : State::Changed, location);
    }
    if (whileHeld) {
        const auto keepAlive = shared_from_this();
        whileHeld();
        // True is still the answer here, because the gesture did begin.
        if (state() != State::Began && state() != State::Changed) {
            velocity_ = {0, 0};
            return true;  // cancelled by the system
        }
    }
    moveTo(State::Ended, location);
    velocity_ = {0, 0};
    reset();
    return true;
}

}  // namespace parlivo::ui
