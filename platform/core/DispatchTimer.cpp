/*
 * Runs a handler on a chosen queue in answer to the fires of a main-loop Timer. setTimer and
 * resume may come in either order: both go to armLocked, which schedules a Timer only once both
 * have happened and cancel has not. A fire passes through deliver, which picks where to run, to
 * runHandler, which calls the handler. One mutex guards the changing state.
 */
#include "platform/core/DispatchTimer.h"

#include "platform/core/Clock.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Timer.h"

namespace parlivo {

std::shared_ptr<DispatchTimer> DispatchTimer::create(std::shared_ptr<DispatchQueue> queue) {
    return std::shared_ptr<DispatchTimer>(
        new DispatchTimer(queue ? std::move(queue) : DispatchQueue::global()));
}

DispatchTimer::DispatchTimer(std::shared_ptr<DispatchQueue> queue) : queue_(std::move(queue)) {}

DispatchTimer::~DispatchTimer() {
    if (timer_) {
        timer_->invalidate();
    }
}

void DispatchTimer::setTimer(double startAfterSeconds, std::uint64_t intervalNanoseconds,
                             std::uint64_t leewayNanoseconds) {
    std::lock_guard lock(mutex_);
    // Counted from this call, not from resume: set at clock 100 with a delay of 2 and resumed at
    // 101, the start date stays 102.
    startDate_ = Clock::currentTime() + startAfterSeconds;
    interval_ = intervalNanoseconds;
    leeway_ = leewayNanoseconds;
    set_ = true;
    armLocked();
}

void DispatchTimer::setEventHandler(Handler handler) {
    std::lock_guard lock(mutex_);
    if (!cancelled_) {
        std::swap(handler_, handler);
    }
    // The handler replaced is released by `handler` going out of scope.
}

void DispatchTimer::resume() {
    std::lock_guard lock(mutex_);
    if (!resumed_) {
        resumed_ = true;
        armLocked();
    }
}

void DispatchTimer::cancel() {
    Handler released;  // released after the lock: it may hold what owns this timer
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    released.swap(handler_);
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

bool DispatchTimer::isCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

std::uint64_t DispatchTimer::intervalNanoseconds() const {
    std::lock_guard lock(mutex_);
    return interval_;
}

std::uint64_t DispatchTimer::leewayNanoseconds() const {
    std::lock_guard lock(mutex_);
    return leeway_;
}

void DispatchTimer::armLocked() {
    if (!set_ || !resumed_ || cancelled_) {
        return;
    }
    if (timer_) {
        timer_->invalidate();
    }
    const bool repeats = interval_ != kForever;
    // kForever means a single fire; otherwise nanoseconds become seconds, so 250000000 gives 0.25.
    const double intervalSeconds = repeats ? static_cast<double>(interval_) / 1e9 : 0;
    // The closure holds only a weak reference, so a pending fire does not keep this object alive.
    timer_ =
        Timer::scheduledAt(startDate_, intervalSeconds, repeats, [weak = weak_from_this()](Timer& timer) {
            if (auto self = weak.lock()) {
                self->deliver(timer);
            }
        });
}

void DispatchTimer::deliver(const Timer& firing) {
    const bool onMain = queue_ == DispatchQueue::main();
    {
        std::lock_guard lock(mutex_);
        // A timer replaced or cancelled while it was firing delivers nothing.
        if (cancelled_ || timer_.get() != &firing || (!onMain && deliveryPending_)) {
            return;
        }
        deliveryPending_ = !onMain;
    }
    if (onMain) {
        runHandler();
    } else {
        queue_->async([self = shared_from_this()] { self->runHandler(); });
    }
}

void DispatchTimer::runHandler() {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        // Cleared before the handler is called, so a fire during a long run can queue one more
        // run.
        deliveryPending_ = false;
        if (cancelled_) {
            return;
        }
        handler = handler_;  // a copy: the handler may replace itself or cancel the timer
    }
    // Called without the lock: the mutex is not recursive, and the handler may call setTimer or
    // cancel.
    if (handler) {
        handler();
    }
}

}  // namespace parlivo
