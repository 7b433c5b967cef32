#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace parlivo {

// A timer scheduled on the main loop. The loop keeps it alive while it is valid; invalidating
// it takes it off the loop and releases its callback, so a callback that holds its owner does
// not keep the owner alive. A repeating timer's next fire date is the previous one plus the
// interval, skipping the intervals that were missed, so it never fires in a burst after the
// clock jumps. A non-repeating timer is invalidated once it has fired.
class MainLoop;

class Timer : public std::enable_shared_from_this<Timer> {
  public:
    using Callback = std::function<void(Timer&)>;

    // Scheduled to fire `interval` seconds from now. A repeating interval is at least 0.1 ms.
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Callback callback);
    // Scheduled to fire first at `fireDate`.
    static std::shared_ptr<Timer> scheduledAt(double fireDate, double interval, bool repeats,
                                              Callback callback);

    double fireDate() const { return fireDate_.load(); }
    // kDistantFuture parks the timer; kDistantPast (or any past date) sets it firing at the
    // next turn of the loop.
    void setFireDate(double date);
    double timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }
    bool isValid() const { return valid_.load(); }
    void invalidate();
    // Runs the callback now, leaving the schedule of a repeating timer as it is; a
    // non-repeating timer is invalidated. Does nothing once the timer is invalid.
    void fire();

  private:
    friend class MainLoop;

    Timer(double fireDate, double interval, bool repeats, Callback callback);
    // Called by the loop when the timer is due at `now`.
    void fireFromLoop(double now);
    void runCallback();

    const double interval_;
    const bool repeats_;
    std::atomic<double> fireDate_;
    std::atomic<bool> valid_{true};
    std::mutex callbackMutex_;
    std::shared_ptr<Callback> callback_;
    // The loop it was scheduled on; a timer outliving its loop touches no other one.
    std::weak_ptr<MainLoop> loop_;
};

}  // namespace parlivo
