#include "platform/core/MainLoop.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/core/Clock.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Timer.h"

namespace parlivo {

namespace {

using std::chrono::steady_clock;

// Longest wait between two looks at a clock moved by hand and the timers.
constexpr auto kWaitSlice = std::chrono::milliseconds(10);
// Longest limit runUntil honours, so the deadline arithmetic cannot overflow.
constexpr double kLongestLimitSeconds = 365.0 * 24 * 3600;

}  // namespace

std::shared_ptr<MainLoop> MainLoop::instance() {
    return SingleInstance<MainLoop>::get([] { return std::shared_ptr<MainLoop>(new MainLoop()); });
}

MainLoop& MainLoop::main() {
    return *instance();
}

MainLoop::~MainLoop() {
    // No lock: nothing can reach a loop that is being destroyed. The timers no longer find
    // their loop, so invalidating them does not come back here.
    for (const auto& timer : timers_) {
        timer->invalidate();
    }
}

void MainLoop::bindToCurrentThread() {
    thread_.store(std::this_thread::get_id());
}

bool MainLoop::isMainThread() const {
    return thread_.load() == std::this_thread::get_id();
}

void MainLoop::requireMainThread() {
    std::thread::id bound{};
    if (thread_.compare_exchange_strong(bound, std::this_thread::get_id()) ||
        bound == std::this_thread::get_id()) {
        return;
    }
    throw std::logic_error("the main loop is pumped from a thread that is not the main thread");
}

// The wake-ups notify under the lock: the main thread takes a task under the same lock, so a
// poster is done with the loop before its task can run and the loop be destroyed after it.
void MainLoop::post(Task task) {
    std::lock_guard lock(mutex_);
    tasks_.emplace_back(postCount_++, std::move(task));
    woken_ = true;
    wakeUp_.notify_all();
}

std::size_t MainLoop::runPending() {
    requireMainThread();
    const std::size_t ran = runPostedTasks();
    return ran + fireDueTimers();
}

std::size_t MainLoop::runPostedTasks() {
    std::uint64_t end = 0;
    {
        std::lock_guard lock(mutex_);
        end = postCount_;
    }
    // One task at a time, so a task that throws leaves the ones after it queued, and what a
    // task posts waits for the next pump.
    std::size_t ran = 0;
    for (;;) {
        Task task;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty() || tasks_.front().first >= end) {
                break;
            }
            task = std::move(tasks_.front().second);
            tasks_.pop_front();
        }
        task();
        ++ran;
    }
    return ran;
}

std::size_t MainLoop::fireDueTimers() {
    const double now = Clock::currentTime();
    std::vector<std::pair<double, std::shared_ptr<Timer>>> due;
    {
        std::lock_guard lock(mutex_);
        for (const auto& timer : timers_) {
            const double date = timer->fireDate();
            if (date <= now) {
                due.emplace_back(date, timer);
            }
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t fired = 0;
    for (const auto& [date, timer] : due) {
        // An earlier callback may have invalidated or moved it.
        if (timer->isValid() && timer->fireDate() <= now) {
            timer->fireFromLoop(now);
            ++fired;
        }
    }
    return fired;
}

bool MainLoop::hasReadyWork() const {
    const double now = Clock::currentTime();
    std::lock_guard lock(mutex_);
    return !tasks_.empty() || std::any_of(timers_.begin(), timers_.end(),
                                          [now](const auto& timer) { return timer->fireDate() <= now; });
}

bool MainLoop::runUntil(const std::function<bool()>& condition, double limitSeconds) {
    requireMainThread();
    const double limit = std::min(std::max(0.0, limitSeconds), kLongestLimitSeconds);
    const auto deadline = steady_clock::now() + std::chrono::duration_cast<steady_clock::duration>(
                                                    std::chrono::duration<double>(limit));
    for (;;) {
        if (condition()) {
            return true;
        }
        const std::size_t ran = runPending();
        if (condition()) {
            return true;
        }
        if (steady_clock::now() >= deadline) {
            return false;
        }
        if (ran == 0) {
            waitForWork(deadline);
        }
    }
}

void MainLoop::run() {
    requireMainThread();
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopRequested_) {
                stopRequested_ = false;
                return;
            }
        }
        if (runPending() == 0) {
            waitForWork(steady_clock::time_point::max());
        }
    }
}

void MainLoop::stop() {
    std::lock_guard lock(mutex_);
    stopRequested_ = true;
    wakeUp_.notify_all();
}

void MainLoop::waitForWork(steady_clock::time_point deadline) {
    const auto clock = Clock::current();
    const auto start = steady_clock::now();
    std::unique_lock lock(mutex_);
    double nextFireDate = kDistantFuture;
    for (const auto& timer : timers_) {
        nextFireDate = std::min(nextFireDate, timer->fireDate());
    }
    const double untilNextFire = nextFireDate - clock->now();
    if (untilNextFire <= 0) {
        return;
    }
    // Real time is slept through to the next timer (a post, a timer change or stop() wake the
    // loop sooner); a clock moved by hand is looked at again after a short slice.
    auto until = clock->passesByItself() ? deadline : std::min(deadline, start + kWaitSlice);
    if (untilNextFire < std::chrono::duration<double>(until - start).count()) {
        until = start + std::chrono::duration_cast<steady_clock::duration>(
                            std::chrono::duration<double>(untilNextFire));
    }
    const auto woken = [this] { return woken_ || stopRequested_; };
    if (until == steady_clock::time_point::max()) {
        wakeUp_.wait(lock, woken);
    } else {
        wakeUp_.wait_until(lock, until, woken);
    }
    woken_ = false;
}

void MainLoop::schedule(std::shared_ptr<Timer> timer) {
    std::lock_guard lock(mutex_);
    timers_.push_back(std::move(timer));
    woken_ = true;
    wakeUp_.notify_all();
}

void MainLoop::unschedule(const Timer* timer) {
    std::shared_ptr<Timer> removed;  // released after the lock, in case it is the last owner
    {
        std::lock_guard lock(mutex_);
        const auto found =
            std::find_if(timers_.begin(), timers_.end(), [timer](const auto& t) { return t.get() == timer; });
        if (found == timers_.end()) {
            return;
        }
        removed = std::move(*found);
        timers_.erase(found);
    }
}

void MainLoop::wakeMain() {
    instance()->wake();
}

void MainLoop::wake() {
    std::lock_guard lock(mutex_);
    woken_ = true;
    wakeUp_.notify_all();
}

}  // namespace parlivo
