#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "platform/core/Data.h"

namespace parlivo {

class Transfer;

// The transfer thread of one HttpClient: one curl multi handle that runs every transfer of
// the client, so no transfer ever runs on the main thread. The first command starts the thread,
// which loads libcurl and makes the handle. Transfers are handed over and controlled by commands
// from any thread; everything else happens on this thread. A transfer that receives nothing for
// its time-out is stopped as timed out (an idle limit: a large download that keeps flowing never
// times out). While ReachabilityMonitor reports no network, every download, running or new, ends
// with kHttpErrorNotConnectedToInternet.
class CurlEngine {
  public:
    // The thread's name, as the system lists it.
    static constexpr const char* kThreadName = "http-transfers";

    CurlEngine();
    // Stops the thread; transfers still running are dropped without callbacks.
    ~CurlEngine();
    CurlEngine(const CurlEngine&) = delete;
    CurlEngine& operator=(const CurlEngine&) = delete;

    void add(std::unique_ptr<Transfer> transfer);
    // Stops the task's transfer: with `onPaused`, keeping what it has as resume data
    // (answered to `onPaused`), else discarding it.
    void cancel(std::uint64_t taskIdentifier, std::function<void(const Data&)> onPaused);

    // Stops the thread of every engine, as their destructors do, for the process's exit: the
    // engines live in clients that are never released. A stopped engine takes no more commands.
    static void stopAll();

  private:
    void stop();
    void post(std::function<void()> command);
    // Ends the thread's wait for its transfers, once it has made its multi handle.
    void wakeUp();
    void run();
    void start(std::unique_ptr<Transfer> transfer);
    void collectFinished();
    void stopStalled();
    // While the network is down, downloads fail as not connected (requests are left alone).
    void stopDownloadsWithoutNetwork();
    void finish(std::uint64_t taskIdentifier);

    CURLM* multi_ = nullptr;  // made by the thread, under `mutex_`
    std::mutex mutex_;
    std::vector<std::function<void()>> commands_;
    std::atomic<bool> stopping_{false};
    bool stopped_ = false;                                          // under `mutex_`
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;  // by task, on the thread only
    std::thread thread_;
};

}  // namespace parlivo
