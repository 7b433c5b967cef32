/*
 * Runs queued work one piece at a time on a single worker thread. perform adds to the queue under
 * the mutex and wakes run, which takes the oldest piece; the destructor sets stopping_ and joins.
 */
#include "messaging/calls/KOVAVideoRenderThread.h"

#include <pthread.h>

namespace parlivo {

KOVAVideoRenderThread& KOVAVideoRenderThread::thread() {
    static KOVAVideoRenderThread renderThread;
    return renderThread;
}

// worker_ is declared last, so the queue, mutex and name that run uses exist before the thread
// starts.
KOVAVideoRenderThread::KOVAVideoRenderThread() : worker_([this] { run(); }) {}

KOVAVideoRenderThread::~KOVAVideoRenderThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void KOVAVideoRenderThread::perform(std::function<void()> work) {
    // Counted before the worker can see the work, so its end cannot come first.
    busy_.begin();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void KOVAVideoRenderThread::run() {
    // The system shows only the first 15 bytes of a thread's name.
    pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
    while (true) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                // At exit nobody waits for a picture any more.
                for (std::size_t left = queue_.size(); left > 0; --left) {
                    busy_.end();
                }
                queue_.clear();
                return;
            }
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        // The lock is released by now, so work may itself call perform.
        work();
        busy_.end();
    }
}

}  // namespace parlivo
