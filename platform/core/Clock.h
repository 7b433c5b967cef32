#pragma once

#include <atomic>
#include <memory>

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
    static std::shared_ptr<Clock> current();
    static double currentTime() { return current()->now(); }
    static double currentMonotonicTime() { return current()->monotonicNow(); }
    static void install(std::shared_ptr<Clock> clock);
    static void resetForTesting();
};

class SystemClock final : public Clock {
  public:
    double now() const override;
    // The system's steady clock.
    double monotonicNow() const override;
};

// Moves only when it is told to. `advance` moves both readings, as time passing does; `set`
// moves only the wall clock, as a user changing the date does.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(double start = 0) : now_(start) {}
    double now() const override;
    double monotonicNow() const override;
    void set(double time);
    void advance(double seconds);

  private:
    std::atomic<double> now_;
    std::atomic<double> monotonic_{0};
};

}  // namespace parlivo
