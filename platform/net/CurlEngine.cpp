#include "platform/net/CurlEngine.h"

#include <mutex>
#include <set>

#include <pthread.h>

#include "platform/core/Clock.h"
#include "platform/core/FirstScreenHold.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/net/Transfer.h"

namespace parlivo {

namespace {

// Short enough that an idle limit of a fraction of a second is noticed in time.
constexpr int kPollMilliseconds = 20;
// With nothing to transfer the thread sleeps until a command or the stop wakes it.
constexpr int kIdlePollMilliseconds = 3600 * 1000;

// Every engine alive, for stopAll. Never destroyed: engines may outlive the static objects.
struct Engines {
    std::mutex mutex;
    std::set<CurlEngine*> alive;
};

Engines& engines() {
    static Engines* const shared = new Engines();
    return *shared;
}

}  // namespace

CurlEngine::CurlEngine() {
    std::lock_guard lock(engines().mutex);
    engines().alive.insert(this);
}

CurlEngine::~CurlEngine() {
    {
        std::lock_guard lock(engines().mutex);
        engines().alive.erase(this);
    }
    stop();
}

void CurlEngine::stopAll() {
    std::lock_guard lock(engines().mutex);
    for (CurlEngine* engine : engines().alive) {
        engine->stop();
    }
}

void CurlEngine::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    if (!thread_.joinable()) {
        return;  // never used (libcurl was not needed), or stopped already
    }
    stopping_ = true;
    wakeUp();
    thread_.join();
    for (auto& [identifier, transfer] : transfers_) {
        curlLibrary().curl_multi_remove_handle(multi_, transfer->easy());
        transfer->abort(Transfer::Abort::Shutdown);
    }
    transfers_.clear();
    curlLibrary().curl_multi_cleanup(multi_);
}

void CurlEngine::add(std::unique_ptr<Transfer> transfer) {
    auto shared = std::make_shared<std::unique_ptr<Transfer>>(std::move(transfer));
    post([this, shared] { start(std::move(*shared)); });
}

void CurlEngine::cancel(std::uint64_t taskIdentifier, std::function<void(const Data&)> onPaused) {
    post([this, taskIdentifier, onPaused = std::move(onPaused)] {
        const auto found = transfers_.find(taskIdentifier);
        if (found == transfers_.end()) {
            if (onPaused) {
                onPaused(Data());  // already over: nothing to resume
            }
            return;
        }
        curlLibrary().curl_multi_remove_handle(multi_, found->second->easy());
        found->second->abort(onPaused ? Transfer::Abort::Pause : Transfer::Abort::Cancel, onPaused);
        finish(taskIdentifier);
    });
}

void CurlEngine::post(std::function<void()> command) {
    {
        std::lock_guard lock(mutex_);
        if (stopped_) {
            return;
        }
        commands_.push_back(std::move(command));
        // The first command starts the engine, so a client that never transfers loads nothing.
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { run(); });
            return;
        }
    }
    wakeUp();
}

void CurlEngine::wakeUp() {
    CURLM* multi = nullptr;
    {
        std::lock_guard lock(mutex_);
        multi = multi_;
    }
    // Without its handle the thread has not yet looked at its commands or at `stopping_`.
    if (multi) {
        curlLibrary().curl_multi_wakeup(multi);
    }
}

void CurlEngine::run() {
    pthread_setname_np(pthread_self(), kThreadName);
    {
        // Loaded here, not by the first caller: loading libcurl and the libraries it brings costs
        // hundreds of page faults, which a screen's first request would otherwise wait for. During
        // a launch it waits for the first screen, which would otherwise wait for the loader's lock.
        FirstScreenHold::waitUntilReleased();
        CURLM* multi = curlLibrary().curl_multi_init();
        std::lock_guard lock(mutex_);
        multi_ = multi;
    }
    while (!stopping_) {
        std::vector<std::function<void()>> commands;
        {
            std::lock_guard lock(mutex_);
            commands.swap(commands_);
        }
        for (auto& command : commands) {
            command();
        }
        stopDownloadsWithoutNetwork();
        int running = 0;
        curlLibrary().curl_multi_perform(multi_, &running);
        collectFinished();
        stopStalled();
        for (auto& [identifier, transfer] : transfers_) {
            transfer->reportProgress();
            transfer->flushWhenIdle();
        }
        curlLibrary().curl_multi_poll(
            multi_, nullptr, 0, transfers_.empty() ? kIdlePollMilliseconds : kPollMilliseconds, nullptr);
    }
}

void CurlEngine::start(std::unique_ptr<Transfer> transfer) {
    const auto identifier = transfer->task()->taskIdentifier();
    const bool configured = transfer->configure();
    auto& slot = transfers_[identifier] = std::move(transfer);
    if (!configured || curlLibrary().curl_multi_add_handle(multi_, slot->easy()) != CURLM_OK) {
        finish(identifier);
    }
}

void CurlEngine::collectFinished() {
    int queued = 0;
    while (CURLMsg* message = curlLibrary().curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* transfer = nullptr;
        curlLibrary().curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        const CURLcode code = message->data.result;
        curlLibrary().curl_multi_remove_handle(multi_, transfer->easy());
        const auto identifier = transfer->task()->taskIdentifier();
        if (transfer->finished(code) == Transfer::Next::Restart &&
            curlLibrary().curl_multi_add_handle(multi_, transfer->easy()) == CURLM_OK) {
            continue;
        }
        finish(identifier);
    }
}

void CurlEngine::stopStalled() {
    const auto now = Clock::currentMonotonicTime();
    std::vector<std::uint64_t> stalled;
    for (const auto& [identifier, transfer] : transfers_) {
        if (transfer->stalled(now)) {
            stalled.push_back(identifier);
        }
    }
    for (const auto identifier : stalled) {
        auto& transfer = transfers_.at(identifier);
        curlLibrary().curl_multi_remove_handle(multi_, transfer->easy());
        transfer->abort(Transfer::Abort::TimeOut);
        finish(identifier);
    }
}

void CurlEngine::stopDownloadsWithoutNetwork() {
    if (!ReachabilityMonitor::reportsNoNetwork()) {
        return;
    }
    std::vector<std::uint64_t> downloads;
    for (const auto& [identifier, transfer] : transfers_) {
        if (transfer->task()->isDownload()) {
            downloads.push_back(identifier);
        }
    }
    for (const auto identifier : downloads) {
        auto& transfer = transfers_.at(identifier);
        curlLibrary().curl_multi_remove_handle(multi_, transfer->easy());
        transfer->abort(Transfer::Abort::NoConnection);
        finish(identifier);
    }
}

void CurlEngine::finish(std::uint64_t taskIdentifier) {
    const auto found = transfers_.find(taskIdentifier);
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers_.erase(found);
    transfer->reportProgress(true);
    transfer->deliver();
}

}  // namespace parlivo
