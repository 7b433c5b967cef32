#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <curl/curl.h>

#include "platform/net/DownloadFile.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpTask.h"
#include "platform/net/RedirectRule.h"
#include "platform/net/ResumeData.h"

namespace parlivo {

// How a transfer ended, handed to its owner on the transfer thread.
struct TransferResult {
    std::shared_ptr<HttpTask> task;
    std::optional<HttpResponse> response;  // the final reply, when one arrived
    std::string body;                      // a request's body, or a failed download's error body
    std::optional<HttpError> error;        // transport errors, cancellation, time-out
    bool redirectDeclined = false;
    std::string filePath;  // a download's complete file
    std::function<void(const Data&)> onPaused;
};

// One request or download on one curl easy handle, driven by CurlEngine on its thread.
// Redirects are followed here, not by curl, so the redirect hook can decline each one and a
// download never writes a redirect's body into its file.
class Transfer {
  public:
    using RedirectHook = std::function<bool(const HttpTask&, const HttpResponse&)>;
    using Progress = std::function<void(std::int64_t completed, std::int64_t total)>;
    using Done = std::function<void(TransferResult)>;

    struct Options {
        double timeoutSeconds = 10;
        RedirectHook onRedirect;  // none: follow every redirect the rule allows
        RedirectRule redirects;
        std::optional<std::int64_t> maxBodyBytes;  // none: any size
        Progress onProgress;                       // downloads only
        Done onDone;
    };

    // A request (body kept in memory).
    Transfer(std::shared_ptr<HttpTask> task, HttpRequest request, Options options);
    // A download into `partialPath`; with `resume`, the file already holds `resume->length`
    // good bytes and the rest is asked for with a Range request.
    Transfer(std::shared_ptr<HttpTask> task, HttpRequest request, Options options, std::string partialPath,
             std::optional<ResumeData> resume);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    CURL* easy() const { return easy_; }
    const std::shared_ptr<HttpTask>& task() const { return task_; }
    // False (with the result set) when the handle cannot be set up.
    bool configure();

    enum class Next { Restart, Done };
    // curl finished the handle. Restart: configured again (a redirect to follow, or a
    // resumed file fetched whole); add the handle again.
    Next finished(CURLcode code);
    enum class Abort { Cancel, Pause, TimeOut, NoConnection, Shutdown };
    void abort(Abort reason, std::function<void(const Data&)> onPaused = nullptr);

    // No byte came or went for the time-out, on the application's clock (`now` is its
    // monotonic reading), so a test moves past it without waiting.
    bool stalled(double now) const;
    // Reports progress when bytes arrived since the last report, at most every few
    // milliseconds unless `final`.
    void reportProgress(bool final = false);
    // Called on every turn of the engine: a download that received nothing since the last turn
    // writes out what it buffered, so a process killed while the transfer stalls leaves every
    // byte that arrived on disk.
    void flushWhenIdle();
    void deliver();

  private:
    static size_t headerCallback(char* data, size_t size, size_t count, void* self);
    static size_t writeCallback(char* data, size_t size, size_t count, void* self);
    static int transferInfoCallback(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded);

    bool headersEnded();
    // Whether a body of `bytes` is more than the transfer takes; it is then failed as such.
    bool passesCap(std::int64_t bytes);
    bool openDownloadFile(bool append);
    std::int64_t fileBytes() const { return keptBytes_ + written_; }
    bool closeFile();
    // Closes the file; with resume data wanted and worth having, keeps the file and answers
    // them, else removes it.
    Data closeDownload(bool wantResumeData);
    void fail(int code, std::string description, bool wantResumeData);
    void restartWhole();

    std::shared_ptr<HttpTask> task_;
    HttpRequest request_;
    Options options_;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    curl_mime* mime_ = nullptr;
    std::string currentUrl_;
    int redirects_ = 0;

    HttpResponse incoming_;  // the reply whose headers are being read
    bool inHeaders_ = false;
    enum class Sink { Undecided, Discard, Memory, File } sink_ = Sink::Undecided;
    std::string body_;
    double lastActivity_ = 0;  // the clock's monotonic reading
    curl_off_t uploaded_ = 0;

    // Downloads.
    bool isDownload_ = false;
    std::string partialPath_;
    DownloadFile file_;
    bool writeFailed_ = false;
    bool tooLarge_ = false;
    bool restartWhole_ = false;  // the server's partial reply did not continue the file
    bool restarted_ = false;
    std::int64_t keptBytes_ = 0;  // good bytes the file held before this transfer
    std::int64_t written_ = 0;
    std::int64_t writtenAtLastLook_ = 0;
    std::int64_t total_ = -1;
    std::int64_t reported_ = -1;
    std::chrono::steady_clock::time_point lastReport_;
    std::string validator_;
    bool rangeRequested_ = false;
    bool acceptsRanges_ = true;

    TransferResult result_;
};

}  // namespace parlivo
