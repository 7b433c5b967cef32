#include "platform/core/DispatchQueue.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/core/MainLoop.h"
#include "platform/core/Timer.h"

namespace parlivo {

namespace {

using PoolWork = std::function<void()>;

// The queue the calling thread runs work of, and the queues whose threads wait for it.
thread_local const DispatchQueue* tlsCurrent = nullptr;
thread_local std::vector<const DispatchQueue*> tlsWaiting;

// Marks the calling thread as running work of `queue` for its lifetime. The queue is only
// compared, never used, so it may be a serial queue that is already gone.
class QueueScope {
  public:
    QueueScope(const DispatchQueue* queue, std::vector<const DispatchQueue*> waiting)
        : savedCurrent_(tlsCurrent), savedWaiting_(std::move(tlsWaiting)) {
        tlsCurrent = queue;
        tlsWaiting = std::move(waiting);
    }
    ~QueueScope() {
        tlsCurrent = savedCurrent_;
        tlsWaiting = std::move(savedWaiting_);
    }
    QueueScope(const QueueScope&) = delete;
    QueueScope& operator=(const QueueScope&) = delete;

  private:
    const DispatchQueue* savedCurrent_;
    std::vector<const DispatchQueue*> savedWaiting_;
};

const DispatchQueue* currentQueue() {
    if (tlsCurrent != nullptr) {
        return tlsCurrent;
    }
    return MainLoop::main().isMainThread() ? DispatchQueue::main().get() : nullptr;
}

// The threads behind the global queues: the most urgent priority's work is taken first.
// Never destroyed and its threads detached: work may still run while the process exits.
class GlobalPool {
  public:
    static GlobalPool& shared() {
        static GlobalPool* const pool = new GlobalPool();
        return *pool;
    }

    void submit(DispatchQueue::Priority priority, PoolWork work) {
        {
            std::lock_guard lock(mutex_);
            levels_[static_cast<std::size_t>(priority)].push_back(std::move(work));
        }
        ready_.notify_one();
    }

  private:
    GlobalPool() {
        // Work may block on other work, so there are more threads than cores.
        const unsigned threads = std::max(8u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < threads; ++i) {
            std::thread([this] { serve(); }).detach();
        }
    }

    void serve() {
        for (;;) {
            PoolWork work;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] {
                    return std::any_of(levels_.begin(), levels_.end(),
                                       [](const auto& l) { return !l.empty(); });
                });
                auto& level =
                    *std::find_if(levels_.begin(), levels_.end(), [](const auto& l) { return !l.empty(); });
                work = std::move(level.front());
                level.pop_front();
            }
            work();
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::array<std::deque<PoolWork>, 4> levels_;
};

class MainQueue final : public DispatchQueue {
  public:
    MainQueue() : DispatchQueue("main") {}
    bool isCurrent() const override { return MainLoop::main().isMainThread(); }

  protected:
    void enqueue(DispatchQueue::Job job) override {
        MainLoop::main().post([this, job = std::move(job)]() mutable {
            QueueScope scope(this, std::move(job.waiting));
            job.task();
        });
    }
};

class GlobalQueue final : public DispatchQueue {
  public:
    GlobalQueue(std::string label, Priority priority)
        : DispatchQueue(std::move(label)), priority_(priority) {}

  protected:
    void enqueue(DispatchQueue::Job job) override {
        GlobalPool::shared().submit(priority_, [this, job = std::move(job)]() mutable {
            QueueScope scope(this, std::move(job.waiting));
            job.task();
        });
    }
    bool runsSyncOnCaller() const override { return true; }

  private:
    Priority priority_;
};

class SerialQueue final : public DispatchQueue {
  public:
    explicit SerialQueue(std::string label)
        : DispatchQueue(std::move(label)), state_(std::make_shared<State>()) {
        worker_ = std::thread(
            [state = state_, self = static_cast<const DispatchQueue*>(this)] { drain(*state, self); });
    }

    ~SerialQueue() override {
        {
            std::lock_guard lock(state_->mutex);
            state_->stopping = true;
        }
        state_->ready.notify_one();
        // The last owner may be work on this very queue: its worker then finishes on its own.
        if (worker_.get_id() == std::this_thread::get_id()) {
            worker_.detach();
        } else {
            worker_.join();
        }
    }

  protected:
    void enqueue(DispatchQueue::Job job) override {
        {
            std::lock_guard lock(state_->mutex);
            state_->jobs.push_back(std::move(job));
        }
        state_->ready.notify_one();
    }

  private:
    // Shared with the worker, which may outlive the queue object (see the destructor).
    struct State {
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<DispatchQueue::Job> jobs;
        bool stopping = false;
    };

    static void drain(State& state, const DispatchQueue* self) {
        for (;;) {
            DispatchQueue::Job job;
            {
                std::unique_lock lock(state.mutex);
                state.ready.wait(lock, [&state] { return state.stopping || !state.jobs.empty(); });
                if (state.jobs.empty()) {
                    return;
                }
                job = std::move(state.jobs.front());
                state.jobs.pop_front();
            }
            QueueScope scope(self, std::move(job.waiting));
            job.task();
        }
    }

    std::shared_ptr<State> state_;
    std::thread worker_;
};

}  // namespace

DispatchQueue::DispatchQueue(std::string label) : label_(std::move(label)) {}

DispatchQueue::~DispatchQueue() = default;

std::shared_ptr<DispatchQueue> DispatchQueue::main() {
    static const std::shared_ptr<DispatchQueue> queue = std::make_shared<MainQueue>();
    return queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::global(Priority priority) {
    static const std::array<std::shared_ptr<DispatchQueue>, 4> queues = {
        std::make_shared<GlobalQueue>("global.high", Priority::High),
        std::make_shared<GlobalQueue>("global.default", Priority::Default),
        std::make_shared<GlobalQueue>("global.low", Priority::Low),
        std::make_shared<GlobalQueue>("global.background", Priority::Background),
    };
    return queues[static_cast<std::size_t>(priority)];
}

std::shared_ptr<DispatchQueue> DispatchQueue::createSerial(std::string label) {
    return std::make_shared<SerialQueue>(std::move(label));
}

bool DispatchQueue::isCurrent() const {
    return currentQueue() == this;
}

void DispatchQueue::async(Task task) {
    enqueue(Job{std::move(task), {}});
}

void DispatchQueue::runSync(const Task& work) {
    WaitingQueues waiting = tlsWaiting;
    if (const DispatchQueue* current = currentQueue()) {
        waiting.push_back(current);
    }
    // A concurrent queue takes the work on the caller's thread: nothing waits for it.
    if (runsSyncOnCaller()) {
        QueueScope scope(this, std::move(waiting));
        work();
        return;
    }
    // `waiting` holds every queue that waits for this thread, the caller's own included.
    if (std::find(waiting.begin(), waiting.end(), this) != waiting.end()) {
        throw std::logic_error("sync onto the queue \"" + label_ + "\" from work it would have to wait for");
    }
    // Only the job holds the promise: if the job is dropped unrun, the wait ends in an error.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    enqueue(Job{[&work, done] {
                    try {
                        work();
                        done->set_value();
                    } catch (...) {
                        done->set_exception(std::current_exception());
                    }
                },
                std::move(waiting)});
    finished.get();
}

void dispatchAfter(double delaySeconds, std::shared_ptr<DispatchQueue> queue, DispatchQueue::Task task) {
    if (!queue) {
        queue = DispatchQueue::global();
    }
    Timer::scheduled(delaySeconds, false, [queue = std::move(queue), task = std::move(task)](Timer&) {
        // The timer's callback is already a turn of the main loop.
        if (queue == DispatchQueue::main()) {
            task();
        } else {
            queue->async(task);
        }
    });
}

}  // namespace parlivo
