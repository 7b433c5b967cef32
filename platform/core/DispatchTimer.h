#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>

namespace parlivo {

class DispatchQueue;
class Timer;

// A dispatch timer source: created suspended on a queue, armed with setTimer and started with
// resume. It fires by the Clock through a main-loop timer and runs its handler on its queue
// (straight from the main loop when the queue is main). Fires that come while a handler run
// is still waiting on a busy queue are merged into it. Cancelling it, or letting go of the
// last owner, stops it for good and releases the handler.
class DispatchTimer : public std::enable_shared_from_this<DispatchTimer> {
  public:
    using Handler = std::function<void()>;
    // As the interval: fire once.
    static constexpr std::uint64_t kForever = std::numeric_limits<std::uint64_t>::max();

    // A null queue means the default global queue.
    static std::shared_ptr<DispatchTimer> create(std::shared_ptr<DispatchQueue> queue);
    ~DispatchTimer();
    DispatchTimer(const DispatchTimer&) = delete;
    DispatchTimer& operator=(const DispatchTimer&) = delete;

    // First fire `startAfterSeconds` from now, then every interval. The leeway is how late a
    // fire may come; the clock fires it on time.
    void setTimer(double startAfterSeconds, std::uint64_t intervalNanoseconds,
                  std::uint64_t leewayNanoseconds);
    void setEventHandler(Handler handler);
    void resume();
    void cancel();
    bool isCancelled() const;

    std::uint64_t intervalNanoseconds() const;
    std::uint64_t leewayNanoseconds() const;
    const std::shared_ptr<DispatchQueue>& queue() const { return queue_; }

  private:
    explicit DispatchTimer(std::shared_ptr<DispatchQueue> queue);
    // (Re)creates the main-loop timer once the timer is set and resumed.
    void armLocked();
    void deliver(const Timer& firing);
    void runHandler();

    const std::shared_ptr<DispatchQueue> queue_;
    mutable std::mutex mutex_;
    Handler handler_;
    std::shared_ptr<Timer> timer_;
    double startDate_ = 0;
    std::uint64_t interval_ = kForever;
    std::uint64_t leeway_ = 0;
    bool set_ = false;
    bool resumed_ = false;
    bool cancelled_ = false;
    bool deliveryPending_ = false;
};

}  // namespace parlivo
