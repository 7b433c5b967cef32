#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/net/HttpResponse.h"

namespace parlivo {

class CurlEngine;

// One request or download of an HttpClient, handed to every callback of it. Readable from
// any thread; its state and counts change on the client's transfer thread.
class HttpTask {
  public:
    enum class State { Running, Canceling, Completed };

    HttpTask(std::uint64_t identifier, std::string method, std::string originalUrl, bool isDownload,
             std::weak_ptr<CurlEngine> engine);

    std::uint64_t taskIdentifier() const { return identifier_; }
    const std::string& method() const { return method_; }
    // The address the task was created with (for a resumed download, the one it first had).
    const std::string& originalUrl() const { return originalUrl_; }
    bool isDownload() const { return isDownload_; }

    State state() const;
    // The last reply received, none before the first one.
    std::optional<HttpResponse> response() const;
    // Body bytes so far and in all; a resumed download counts the bytes it already had.
    // The expected count is -1 while unknown.
    std::int64_t countOfBytesReceived() const;
    std::int64_t countOfBytesExpectedToReceive() const;

    // Stops the task; its failure callback then runs with kHttpErrorCancelled and no resume
    // data. Does nothing once the task has completed.
    void cancel();

  private:
    friend class CurlEngine;
    friend class HttpClient;
    friend class Transfer;

    void setState(State state);
    void setResponse(HttpResponse response);
    void setCounts(std::int64_t received, std::int64_t expected);

    const std::uint64_t identifier_;
    const std::string method_;
    const std::string originalUrl_;
    const bool isDownload_;
    const std::weak_ptr<CurlEngine> engine_;

    mutable std::mutex mutex_;
    State state_ = State::Running;
    std::optional<HttpResponse> response_;
    std::int64_t received_ = 0;
    std::int64_t expected_ = -1;
};

}  // namespace parlivo
