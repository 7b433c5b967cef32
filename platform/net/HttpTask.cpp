/*
 * Holds the state, last response and byte counts of one transfer, guarded by a mutex so that
 * callers can read them while the transfer updates them; cancelling is passed on to the engine by
 * identifier.
 */
#include "platform/net/HttpTask.h"

#include "platform/net/CurlEngine.h"

namespace parlivo {

HttpTask::HttpTask(std::uint64_t identifier, std::string method, std::string originalUrl, bool isDownload,
                   std::weak_ptr<CurlEngine> engine)
    : identifier_(identifier),
      method_(std::move(method)),
      originalUrl_(std::move(originalUrl)),
      isDownload_(isDownload),
      engine_(std::move(engine)) {}

HttpTask::State HttpTask::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::optional<HttpResponse> HttpTask::response() const {
    std::lock_guard lock(mutex_);
    return response_;
}

std::int64_t HttpTask::countOfBytesReceived() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::int64_t HttpTask::countOfBytesExpectedToReceive() const {
    std::lock_guard lock(mutex_);
    return expected_;
}

void HttpTask::cancel() {
    // The task holds the engine weakly, so once the engine is gone this leaves the state
    // unchanged. setState releases the mutex before the engine is called.
    if (const auto engine = engine_.lock()) {
        setState(State::Canceling);
        engine->cancel(identifier_, nullptr);
    }
}

void HttpTask::setState(State state) {
    std::lock_guard lock(mutex_);
    // Completed is final: a cancel that arrives late cannot turn it back into Canceling.
    if (state_ != State::Completed) {
        state_ = state;
    }
}

void HttpTask::setResponse(HttpResponse response) {
    std::lock_guard lock(mutex_);
    response_ = std::move(response);
}

void HttpTask::setCounts(std::int64_t received, std::int64_t expected) {
    std::lock_guard lock(mutex_);
    received_ = received;
    expected_ = expected;
}

}  // namespace parlivo
