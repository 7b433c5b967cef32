/*
 * Creates timers, registers them with the main loop and carries them through firing to
 * invalidation. When a timer is due, fireFromLoop first moves a repeating date forward and then
 * calls fire, the path a direct call takes too. The date and validity are atomic and the callback
 * pointer is guarded by a mutex.
 */
#include "platform/core/Timer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"

namespace parlivo {

namespace {

// A shorter repeat would keep the loop busy firing one timer.
constexpr double kShortestRepeatInterval = 0.0001;

}  // namespace

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, Callback callback) {
    const double delay = repeats ? std::max(kShortestRepeatInterval, interval) : std::max(0.0, interval);
    return scheduledAt(Clock::currentTime() + delay, interval, repeats, std::move(callback));
}

std::shared_ptr<Timer> Timer::scheduledAt(double fireDate, double interval, bool repeats, Callback callback) {
    std::shared_ptr<Timer> timer(new Timer(fireDate, interval, repeats, std::move(callback)));
    const auto loop = MainLoop::instance();
    // Set before scheduling, so setFireDate and invalidate can reach the loop as soon as it knows
    // the timer.
    timer->loop_ = loop;
    loop->schedule(timer);
    return timer;
}

Timer::Timer(double fireDate, double interval, bool repeats, Callback callback)
    : interval_(repeats ? std::max(kShortestRepeatInterval, interval) : std::max(0.0, interval)),
      repeats_(repeats),
      fireDate_(fireDate),
      callback_(std::make_shared<Callback>(std::move(callback))) {}

void Timer::setFireDate(double date) {
    fireDate_.store(date);
    if (const auto loop = loop_.lock()) {
        loop->wake();
    }
}

void Timer::invalidate() {
    // The exchange lets one caller through, so the release and the unscheduling happen once even
    // when calls race.
    if (!valid_.exchange(false)) {
        return;
    }
    std::shared_ptr<Callback> released;
    {
        std::lock_guard lock(callbackMutex_);
        // Swapped out under the lock but destroyed after it is released, so a captured object's
        // destructor may call back into the timer without deadlock.
        released.swap(callback_);
    }
    if (const auto loop = loop_.lock()) {
        loop->unschedule(this);
    }
}

void Timer::fire() {
    if (!isValid()) {
        return;
    }
    runCallback();
    if (!repeats_) {
        invalidate();
    }
}

void Timer::fireFromLoop(double now) {
    if (repeats_) {
        const double previous = fireDate();
        double next = previous + interval_;
        if (next <= now) {
            // Stays on the original grid: previous 10, interval 1 and now 13.5 give floor(3.5) + 1
            // = 4 steps, so 14.
            next = previous + interval_ * (std::floor((now - previous) / interval_) + 1);
        }
        // Rounding with a very distant date can leave next at or before now, hence the fallback.
        // Storing before fire() lets the callback override the date with setFireDate.
        fireDate_.store(next > now ? next : now + interval_);
    }
    fire();
}

void Timer::runCallback() {
    // A copy, so the callback may invalidate its own timer while it runs.
    std::shared_ptr<Callback> callback;
    {
        std::lock_guard lock(callbackMutex_);
        callback = callback_;
    }
    if (callback && *callback) {
        (*callback)(*this);
    }
}

}  // namespace parlivo
