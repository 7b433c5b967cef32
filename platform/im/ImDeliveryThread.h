#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace parlivo {

class DispatchQueue;

// A thread of one client's own on which the service hands over what the platform delivers off
// the main thread (video frames, real-time data), in order. Each piece counts as the
// messaging service's work until it has run, so a wait for idleness covers it. The thread
// starts with the first piece and finishes the queued pieces when the owner goes.
class ImDeliveryThread {
  public:
    explicit ImDeliveryThread(std::string label);
    ~ImDeliveryThread();
    ImDeliveryThread(const ImDeliveryThread&) = delete;
    ImDeliveryThread& operator=(const ImDeliveryThread&) = delete;

    void post(std::function<void()> piece);

  private:
    const std::string label_;
    std::mutex mutex_;
    std::shared_ptr<DispatchQueue> queue_;
};

}  // namespace parlivo
