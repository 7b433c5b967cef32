/*
 * Plays a whole tap at once, moving the recogniser to Ended and then resetting it; without a view,
 * with another tap count or when shouldBegin refuses, nothing moves.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include "platform/ui/View.h"

namespace parlivo::ui {

bool TapGestureRecognizer::simulateTap(std::optional<Point> location, std::optional<int> taps) {
    const auto attached = view();
    if (!attached || taps.value_or(tapsRequired_) != tapsRequired_ || !shouldBegin()) {
        return false;
    }
    moveTo(State::Ended, location.value_or(attached->bounds().center()),
           static_cast<std::size_t>(touchesRequired_));
    reset();
    return true;
}

}  // namespace parlivo::ui
