#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace parlivo {

// Dispatch queues: the main queue (runs on the MainLoop), the global queues (one shared pool
// of threads, concurrent) and serial queues (each its own worker thread, first in first out).
// Work that must run once uses std::call_once or a function-local static.
class DispatchQueue {
  public:
    enum class Priority { High, Default, Low, Background };
    using Task = std::function<void()>;

    virtual ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    static std::shared_ptr<DispatchQueue> main();
    static std::shared_ptr<DispatchQueue> global(Priority priority = Priority::Default);
    // Its worker finishes the queued work and is joined when the last owner lets go.
    static std::shared_ptr<DispatchQueue> createSerial(std::string label);

    const std::string& label() const { return label_; }
    // True while the calling code runs on this queue; the main queue is current on the main
    // thread.
    virtual bool isCurrent() const;

    void async(Task task);

    // Runs the work on the queue, waits for it and answers its result (an exception it throws
    // reaches the caller). Onto the queue the caller runs on, or onto one that is waiting for
    // the caller (main onto main from the main thread, a serial queue onto itself, A onto B
    // onto A), it throws std::logic_error at once instead of deadlocking. Onto a global queue
    // the work runs on the calling thread: it is concurrent, so that is always allowed.
    template <class Work>
    std::invoke_result_t<Work&> sync(Work&& work) {
        using Result = std::invoke_result_t<Work&>;
        if constexpr (std::is_void_v<Result>) {
            runSync([&work] { work(); });
        } else {
            std::optional<Result> result;
            runSync([&work, &result] { result.emplace(work()); });
            return std::move(*result);
        }
    }

  protected:
    // The queues the calling thread waits for, handed to work that a sync call sends
    // elsewhere, so that work cannot sync back onto them.
    using WaitingQueues = std::vector<const DispatchQueue*>;
    struct Job {
        Task task;
        WaitingQueues waiting;
    };

    explicit DispatchQueue(std::string label);
    virtual void enqueue(Job job) = 0;
    virtual bool runsSyncOnCaller() const { return false; }

  private:
    void runSync(const Task& work);

    std::string label_;
};

// Runs the task on the queue once the Clock has moved `delaySeconds` on: a main-loop timer
// fires it, so the main loop must be pumped. A null queue means the default global queue.
void dispatchAfter(double delaySeconds, std::shared_ptr<DispatchQueue> queue, DispatchQueue::Task task);

}  // namespace parlivo
