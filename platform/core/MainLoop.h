#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace parlivo {

class Timer;

// The main thread's run loop. The main thread is whichever thread pumps it: the device's
// loop, or a test's own thread. Work posted from any thread runs on the main thread in the
// order it was posted, always after the callback that is running returns, never inside it.
// Timers fire when their fire date is at or before Clock::currentTime().
class MainLoop {
  public:
    using Task = std::function<void()>;

    static MainLoop& main();
    // A loop let go of (a test's reset) leaves nothing behind: its tasks are dropped unrun and
    // its timers invalidated, which releases their callbacks.
    ~MainLoop();

    // Makes the calling thread the main thread. The first thread that pumps an unbound loop
    // binds it; pumping from any other thread is an error.
    void bindToCurrentThread();
    bool isMainThread() const;

    // From any thread.
    void post(Task task);

    // Runs once what is ready: the tasks posted before the call (in order), then the timers
    // that are due (by fire date). Answers how many ran.
    std::size_t runPending();
    // Pumps until the condition holds (true) or the real, steady-clock limit passes (false).
    // It waits in short slices between pumps instead of spinning.
    bool runUntil(const std::function<bool()>& condition, double limitSeconds);
    // Whether a pump would run something now: a posted task, or a timer that is due.
    bool hasReadyWork() const;
    // The device's loop: pumps until stop() is called from any thread.
    void run();
    void stop();
    // From any thread: the main loop looks at what it waits for again. For a change it waits on
    // that arrives without a post (work counted elsewhere ending); a post wakes it by itself.
    static void wakeMain();

  private:
    friend class Timer;

    MainLoop() = default;
    // The instance behind main(), for timers, which remember the loop they are scheduled on.
    static std::shared_ptr<MainLoop> instance();
    void requireMainThread();
    std::size_t runPostedTasks();
    std::size_t fireDueTimers();
    // Waits for a post, a timer change or stop(), at most until `deadline` and the next timer's
    // date; with a clock moved by hand, never longer than a short slice, so a move from another
    // thread is noticed.
    void waitForWork(std::chrono::steady_clock::time_point deadline);
    void schedule(std::shared_ptr<Timer> timer);
    void unschedule(const Timer* timer);
    void wake();

    mutable std::mutex mutex_;
    std::condition_variable wakeUp_;
    std::deque<std::pair<std::uint64_t, Task>> tasks_;  // with the number they were posted under
    std::uint64_t postCount_ = 0;
    std::vector<std::shared_ptr<Timer>> timers_;  // the valid timers, in the order scheduled
    bool woken_ = false;
    bool stopRequested_ = false;
    std::atomic<std::thread::id> thread_{};
};

}  // namespace parlivo
