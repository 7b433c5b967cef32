/*
 * Schedules named timers and decides which actions a fire runs. Scheduling finds or creates the
 * timer under the lock, then arms it and installs a handler with the lock released; the handler
 * later comes back through the name to take collected actions or to cancel a one-shot timer. The
 * mutex is not recursive, so actions run outside it, which lets an action schedule or cancel
 * timers itself.
 */
#include "foundation/GCDTimerManager.h"

#include "platform/core/DispatchQueue.h"
#include "platform/core/DispatchTimer.h"
#include "platform/core/SingleInstance.h"

namespace parlivo {

namespace {

constexpr double kNanosecondsPerSecond = 1e9;

// Negative or not-a-number intervals become 0; ones too long for the counter saturate.
std::uint64_t nanoseconds(double seconds) {
    // Written as a negated comparison because a NaN fails every ordering test and so lands here
    // too.
    if (!(seconds > 0)) {
        return 0;
    }
    const double value = seconds * kNanosecondsPerSecond;
    constexpr std::uint64_t longest = DispatchTimer::kForever - 1;
    // The bound is tested in double before the cast, since casting a double beyond the integer's
    // range is undefined. The cap is one below kForever, so a huge interval never equals that
    // value; 0.1 s gives about 100,000,000.
    return value >= static_cast<double>(longest) ? longest : static_cast<std::uint64_t>(value);
}

}  // namespace

GCDTimerManager& GCDTimerManager::sharedInstance() {
    return *SingleInstance<GCDTimerManager>::get(
        [] { return std::shared_ptr<GCDTimerManager>(new GCDTimerManager()); });
}

GCDTimerManager::~GCDTimerManager() {
    cancelAllTimer();
}

void GCDTimerManager::scheduledDispatchTimerWithName_timeInterval_queue_repeats_actionOption_action(
    const std::optional<std::string>& timerName, double interval, std::shared_ptr<DispatchQueue> queue,
    bool repeats, unsigned actionOption, Action action) {
    if (!timerName) {
        return;
    }
    const std::string name = *timerName;
    std::shared_ptr<DispatchTimer> timer;
    bool created = false;
    {
        std::lock_guard lock(mutex_);
        // The lookup inserts a null entry for a new name; it is filled before the lock is
        // released, so two threads scheduling the same name share one timer.
        auto& stored = timerContainer_[name];
        if (!stored) {
            stored = DispatchTimer::create(queue ? std::move(queue) : DispatchQueue::global());
            created = true;
        }
        timer = stored;
    }
    // The timer is resumed once, by the call that created it; later calls under the name go
    // straight to re-arming.
    if (created) {
        timer->resume();
    }
    const std::uint64_t intervalNanoseconds = nanoseconds(interval);
    timer->setTimer(static_cast<double>(intervalNanoseconds) / kNanosecondsPerSecond, intervalNanoseconds,
                    kLeewayNanoseconds);

    if (actionOption == kActionOptionCollect) {
        cacheAction_forTimer(std::move(action), name);
        // Handlers run on the timer's queue, maybe another thread: they hold the manager only
        // while they run.
        timer->setEventHandler([weakSelf = weak_from_this(), name, repeats] {
            // A strong capture would form a cycle from manager to timer to handler and back to the
            // manager.
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            // The list is taken out whole before it runs, so an action collected meanwhile waits
            // for the next fire. Three calls made before a fire run as three actions in call
            // order; a later repeat with nothing new runs none.
            for (const Action& cached : self->takeCachedActions(name)) {
                cached();
            }
            if (!repeats) {
                self->cancelTimerWithName(name);
            }
        });
    } else if (actionOption == kActionOptionReplace) {
        // Drops what earlier collecting calls left, so those actions do not run if the name goes
        // back to collecting.
        removeActionCacheForTimer(name);
        timer->setEventHandler([weakSelf = weak_from_this(), name, repeats, action = std::move(action)] {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            if (action) {
                action();
            }
            if (!repeats) {
                self->cancelTimerWithName(name);
            }
        });
    }
}

void GCDTimerManager::scheduledDispatchTimerWithAction(Action action) {
    scheduledDispatchTimerWithName_timeInterval_queue_repeats_actionOption_action(
        "timer", 0.1, DispatchQueue::main(), true, kActionOptionReplace, std::move(action));
}

void GCDTimerManager::cancelTimerWithName(const std::string& timerName) {
    std::shared_ptr<DispatchTimer> timer;
    // Destroying an action can run the destructors of what it captured; under the lock, one that
    // called the manager would deadlock.
    std::vector<Action> dropped;  // released after the lock, like the timer
    {
        std::lock_guard lock(mutex_);
        const auto found = timerContainer_.find(timerName);
        if (found == timerContainer_.end()) {
            return;
        }
        timer = std::move(found->second);
        timerContainer_.erase(found);
        if (const auto cached = actionBlockCache_.find(timerName); cached != actionBlockCache_.end()) {
            dropped = std::move(cached->second);
            actionBlockCache_.erase(cached);
        }
    }
    timer->cancel();
}

void GCDTimerManager::cancelTimer() {
    cancelTimerWithName("timer");
}

void GCDTimerManager::cancelAllTimer() {
    TimerContainer timers;
    {
        std::lock_guard lock(mutex_);
        timers.swap(timerContainer_);
    }
    for (const auto& [name, timer] : timers) {
        timer->cancel();
    }
}

void GCDTimerManager::cacheAction_forTimer(Action action, const std::string& timerName) {
    // An empty action has nothing to run; it is not kept.
    if (!action) {
        return;
    }
    std::lock_guard lock(mutex_);
    actionBlockCache_[timerName].push_back(std::move(action));
}

void GCDTimerManager::removeActionCacheForTimer(const std::string& timerName) {
    // The returned list is destroyed here, after the lock inside the call has gone.
    takeCachedActions(timerName);
}

GCDTimerManager::TimerContainer GCDTimerManager::timerContainer() const {
    std::lock_guard lock(mutex_);
    return timerContainer_;
}

GCDTimerManager::ActionBlockCache GCDTimerManager::actionBlockCache() const {
    std::lock_guard lock(mutex_);
    return actionBlockCache_;
}

std::vector<GCDTimerManager::Action> GCDTimerManager::takeCachedActions(const std::string& timerName) {
    std::lock_guard lock(mutex_);
    const auto found = actionBlockCache_.find(timerName);
    if (found == actionBlockCache_.end()) {
        return {};
    }
    std::vector<Action> actions = std::move(found->second);
    actionBlockCache_.erase(found);
    return actions;
}

}  // namespace parlivo
