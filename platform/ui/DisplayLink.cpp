/*
 * Calls a tick repeatedly from a timer at the frame interval. After addToMainLoop starts it, each
 * firing runs frame, which stamps the monotonic time before calling the tick; invalidate stops the
 * timer and drops the tick.
 */
#include "platform/ui/DisplayLink.h"

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "platform/core/WeakCallback.h"

namespace parlivo::ui {

std::shared_ptr<DisplayLink> DisplayLink::displayLinkWithTarget(std::weak_ptr<const void> owner, Tick tick) {
    return std::shared_ptr<DisplayLink>(new DisplayLink(weakCallback(std::move(owner), std::move(tick))));
}

DisplayLink::~DisplayLink() {
    invalidate();
}

void DisplayLink::addToMainLoop() {
    // A second call changes nothing, and an invalidated link cannot restart because its tick is
    // gone.
    if (timer_ || !tick_) {
        return;
    }
    timer_ =
        Timer::scheduled(kFrameDuration, true, weakCallback(weak_from_this(), [this](Timer&) { frame(); }));
    monotonicWait_ = Clock::current()->waitOnMonotonic("a display link");
}

void DisplayLink::frame() {
    timestamp_ = Clock::currentMonotonicTime();
    // A copy: the tick may invalidate the link.
    const auto tick = tick_;
    if (tick) {
        tick(*this);
    }
}

void DisplayLink::invalidate() {
    if (timer_) {
        timer_->invalidate();
    }
    tick_ = nullptr;
    monotonicWait_.reset();
}

}  // namespace parlivo::ui
