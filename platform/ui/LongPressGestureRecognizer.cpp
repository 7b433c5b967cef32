/*
 * Plays a whole long press in one call, without a clock: Began, an optional callback, Ended, then
 * reset.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include "platform/ui/View.h"

namespace parlivo::ui {

bool LongPressGestureRecognizer::simulateLongPress(std::optional<Point> location,
                                                   std::optional<double> duration,
                                                   const std::function<void()>& whileHeld) {
    const auto attached = view();
    // A hold equal to the minimum counts: with the default 0.5, a duration of 0.5 passes and 0.49
    // returns false before moveTo is called.
    if (!attached || duration.value_or(minimumPressDuration_) < minimumPressDuration_ || !shouldBegin()) {
        return false;
    }
    const Point where = location.value_or(attached->bounds().center());
    moveTo(State::Began, where);
    if (whileHeld) {
        const auto keepAlive = shared_from_this();
        whileHeld();
    }
    moveTo(State::Ended, where);
    reset();
    return true;
}

}  // namespace parlivo::ui
