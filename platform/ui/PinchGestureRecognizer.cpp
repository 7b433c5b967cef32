#include "platform/ui/PinchGestureRecognizer.h"

#include <cmath>

#include "platform/ui/View.h"

namespace parlivo::ui {

bool PinchGestureRecognizer::simulatePinch(double scale, std::optional<Point> center) {
    const auto attached = view();
    if (!attached || scale <= 0 || !shouldBegin()) {
        return false;
    }
    const Point where = center.value_or(attached->bounds().center());
    // Two equal steps of the fingers' distance; each multiplies the scale, so an action that
    // resets the scale to 1 reads the change of its step.
    const double step = std::sqrt(scale);
    scale_ = 1;
    velocity_ = (scale - 1) / 0.25;
    scale_ *= step;
    moveTo(State::Began, where, 2);
    scale_ *= step;
    moveTo(State::Changed, where, 2);
    moveTo(State::Ended, where, 2);
    velocity_ = 0;
    reset();
    return true;
}

}  // namespace parlivo::ui
