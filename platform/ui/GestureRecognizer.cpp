/*
 * Gates gestures and tells the targets about their progress. acceptsTouchOn and shouldBegin need
 * an enabled, attached recogniser and ask the delegate last, while moveTo stores a step's state,
 * location and touch count before it sends the actions. Disabling and system cancellation also go
 * through moveTo, so targets hear Cancelled like another step.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"

namespace parlivo::ui {

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addTarget(std::weak_ptr<const void> owner, Action action) {
    targets_.add(std::move(owner), ~0u, std::move(action));
}

void GestureRecognizer::removeTarget(const void* owner) {
    targets_.remove(owner, ~0u);
}

Point GestureRecognizer::locationInView(const View* target) const {
    const auto attached = view();
    // Without a view there is nothing to convert from, so the stored location is returned
    // unchanged.
    if (!attached) {
        return location_;
    }
    return attached->convertPoint_toView(location_, target);
}

bool GestureRecognizer::acceptsTouchOn(View& hitView) {
    if (!enabled_ || !view()) {
        return false;
    }
    const auto owner = delegate();
    return !owner || owner->gestureRecognizer_shouldReceiveTouchInView(*this, hitView);
}

bool GestureRecognizer::shouldBegin(Point location) {
    if (!enabled_ || !view()) {
        return false;
    }
    location_ = location;
    const auto owner = delegate();
    return !owner || owner->gestureRecognizerShouldBegin(*this);
}

void GestureRecognizer::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        cancelBySystem();
    }
}

void GestureRecognizer::cancelBySystem() {
    if (state_ == State::Began || state_ == State::Changed) {
        moveTo(State::Cancelled, location_, touches_);
        reset();
        // Set once Cancelled has been sent: the state is Possible again, but a driver still
        // sending Changed or Ended for this gesture is ignored until the next Began clears the
        // flag.
        cancelled_ = true;
    }
}

void GestureRecognizer::moveTo(State state, Point location, std::size_t touches) {
    if (state == State::Began) {
        cancelled_ = false;
    } else if (cancelled_ && (state == State::Changed || state == State::Ended)) {
        return;  // the rest of a gesture the system cancelled
    }
    // An action may drop the last outside reference to this recogniser; this one keeps it alive
    // until send returns.
    const auto keepAlive = shared_from_this();
    state_ = state;
    location_ = location;
    touches_ = touches;
    targets_.send(~0u, *this);
}

const char* toString(GestureRecognizer::State state) {
    switch (state) {
        case GestureRecognizer::State::Possible:
            return "possible";
        case GestureRecognizer::State::Began:
            return "began";
        case GestureRecognizer::State::Changed:
            return "changed";
        case GestureRecognizer::State::Ended:
            return "ended";
        case GestureRecognizer::State::Cancelled:
            return "cancelled";
        case GestureRecognizer::State::Failed:
            return "failed";
    }
    return "possible";
}

}  // namespace parlivo::ui
