/*
 * Plays a swipe as one step to Ended, followed by a reset.
 */
#include "platform/ui/SwipeGestureRecognizer.h"

#include "platform/ui/View.h"

namespace parlivo::ui {

bool SwipeGestureRecognizer::simulateSwipe(Direction swipe, std::optional<Point> location) {
    const auto attached = view();
    // Directions are bits: with Right | Left allowed (3), Left (2) passes and Up (4) fails.
    if (!attached || (direction_ & swipe) == 0 || !shouldBegin()) {
        return false;
    }
    moveTo(State::Ended, location.value_or(attached->bounds().center()),
           static_cast<std::size_t>(touchesRequired_));
    reset();
    return true;
}

}  // namespace parlivo::ui
