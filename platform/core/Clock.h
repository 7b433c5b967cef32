#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace parlivo {

// Dates are seconds since 1970 as a double. The platform's distant past and distant future
// (years 1 and 4001): a timer whose fire date is the distant past is firing, one in the
// distant future is parked.
inline constexpr double kDistantPast = -62135769600.0;
inline constexpr double kDistantFuture = 64092211200.0;

// Gives the time to everything: the system clock when the application runs, a manual clock
// in tests. No code reads the system time any other way.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    // Seconds on a clock that only ever moves forward, whatever is done to the wall clock;
    // good for measuring spans, meaningless as a date.
    virtual double monotonicNow() const = 0;

    // The clock in use; the system clock until another one is installed.
    // Whether the readings move as real time passes, so that a wait for a date can sleep until
    // it; a clock moved by hand (from any thread) must be looked at again and again instead.
    virtual bool passesByItself() const { return false; }

    static std::shared_ptr<Clock> current();
    static double currentTime() { return current()->now(); }
    static double currentMonotonicTime() { return current()->monotonicNow(); }
    static void install(std::shared_ptr<Clock> clock);
    static void resetForTesting();

    // Work the main loop runs by the monotonic reading (a display link, whose frames carry it)
    // says so for as long as it runs by holding what this answers, named by `what`: a manual
    // clock then refuses to move its wall reading alone, which would leave that work behind.
    // Dropping the handle ends the wait. The system clock has nothing to refuse (null).
    using MonotonicWait = std::shared_ptr<const void>;
    [[nodiscard]] virtual MonotonicWait waitOnMonotonic(std::string what);
};

class SystemClock final : public Clock {
  public:
    double now() const override;
    // The system's steady clock.
    double monotonicNow() const override;
    bool passesByItself() const override { return true; }
};

// Moves only when it is told to. `advance` moves both readings, as time passing does; `set`
// moves only the wall clock, as a user changing the date does.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(double start = 0) : now_(start) {}
    double now() const override;
    double monotonicNow() const override;
    // Throws std::logic_error, naming what waits and leaving the clock as it was, when the
    // time differs from now() while work waits on the monotonic reading (waitOnMonotonic):
    // a display link's frames would come by the wall clock and tell of no time passed, or stop
    // until the wall clock is back. Time that passes is `advance` (driver.advanceClock).
    void set(double time);
    void advance(double seconds);
    [[nodiscard]] MonotonicWait waitOnMonotonic(std::string what) override;

  private:
    struct Waits {
        std::mutex mutex;
        std::vector<std::pair<std::uint64_t, std::string>> waiting;  // by number, in order
        std::uint64_t next = 0;
    };

    std::atomic<double> now_;
    std::atomic<double> monotonic_{0};
    // Shared with the handles, which may outlive the clock.
    std::shared_ptr<Waits> waits_ = std::make_shared<Waits>();
};

}  // namespace parlivo
