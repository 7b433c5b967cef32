#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/BusyRegistry.h"

namespace parlivo {

// The one thread that draws video frames, made on first use: work queued from any thread runs
// there one piece after another in arrival order. Queued work counts as busy until it has run.
class KOVAVideoRenderThread {
  public:
    static constexpr const char* kName = "com.tarnwick.video.render.thread";

    static KOVAVideoRenderThread& thread();
    ~KOVAVideoRenderThread();
    KOVAVideoRenderThread(const KOVAVideoRenderThread&) = delete;
    KOVAVideoRenderThread& operator=(const KOVAVideoRenderThread&) = delete;

    // Queues without waiting.
    void perform(std::function<void()> work);
    bool isCurrentThread() const { return std::this_thread::get_id() == worker_.get_id(); }
    const std::string& name() const { return name_; }

  private:
    KOVAVideoRenderThread();
    void run();

    const std::string name_ = kName;
    BusyCounter busy_{"KOVAVideoRenderThread frames"};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace parlivo
