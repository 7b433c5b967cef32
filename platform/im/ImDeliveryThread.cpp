#include "platform/im/ImDeliveryThread.h"

#include "platform/core/BusyRegistry.h"
#include "platform/core/DispatchQueue.h"

namespace parlivo {

namespace {

const BusyCounter& deliveries() {
    static const BusyCounter counter("messaging deliveries off the main thread");
    return counter;
}

}  // namespace

ImDeliveryThread::ImDeliveryThread(std::string label) : label_(std::move(label)) {}

// The queue's worker is joined after the queued pieces, while the owner's members still live
// (the owner declares this thread last).
ImDeliveryThread::~ImDeliveryThread() = default;

void ImDeliveryThread::post(std::function<void()> piece) {
    std::shared_ptr<DispatchQueue> queue;
    {
        std::lock_guard lock(mutex_);
        if (!queue_) {
            queue_ = DispatchQueue::createSerial(label_);
        }
        queue = queue_;
    }
    // The piece, and what it holds, goes before the count: whoever waits for deliveries to end
    // then finds it gone.
    queue->async([busy = deliveries().hold(), piece = std::move(piece)]() mutable {
        piece();
        piece = nullptr;
    });
}

}  // namespace parlivo
