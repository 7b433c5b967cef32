#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/DispatchQueue.h"
#include "platform/core/Value.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/HttpTask.h"
#include "platform/net/RedirectRule.h"
#include "platform/net/ReplyListCut.h"
#include "platform/net/ResumeData.h"

namespace parlivo {

class CurlEngine;

struct HttpClientConfiguration {
    // The idle limit: the longest wait to connect, and the longest time without a byte moving
    // either way. Never a limit on a whole transfer, so a long download that keeps flowing
    // does not time out.
    double timeoutSeconds = 10;
    // Reply content types that are decoded as JSON; another type fails the request with
    // kHttpErrorCannotDecodeContentData. Empty: every type is decoded.
    std::set<std::string> acceptableContentTypes = {"application/json", "text/json", "text/javascript",
                                                    "text/html", "application/zip"};
    // Where downloads are written while they run (and partial files are kept for resuming);
    // empty: "HttpDownloads" in the sandbox's tmp folder.
    std::string downloadFolder;
    // The redirects followed once the redirect hook, if any, lets them through.
    RedirectRule redirects;
    // The most bytes a reply's body may hold, a download's file included: one that announces
    // more, or sends more, fails with kHttpErrorDataLengthExceedsMaximum as soon as it does.
    // None: any size.
    std::optional<std::int64_t> maxBodyBytes;
};

// A reply that reached success: the decoded JSON body (null for an empty body), or, for a
// redirect that the redirect hook declined, the redirect's own response.
using HttpReply = std::variant<Value, HttpResponse>;

struct DownloadProgress {
    std::int64_t completedUnitCount = 0;
    std::int64_t totalUnitCount = -1;  // -1 while the length is unknown
};

// HTTP over libcurl. Every transfer runs on the client's own transfer thread.
//
// Requests (get, post, postMultipart): the reply is accepted for a status of 200 to 299 and
// an accepted content type and decoded as JSON; its success or failure callback runs on the
// main thread (through the main loop). A failure carries the failing response, when there
// was one (its status: 404, the content server's 440 and so on).
//
// Downloads: progress and the destination step run on the client's transfer queue, in that
// order; the destination step gets the finished file's path and must copy or move it
// before it returns (or answer another path, to which the client moves the file). Then the
// completion runs on the main thread: without an error after success, with an error
// otherwise. A reply outside 200-299 is a failure, never a finished file. A download that
// is paused or interrupted (time-out, lost connection) keeps its partial file and puts
// resume data into the error; resumeDownload continues it with a Range request, and starts
// over cleanly when the server sends the whole file or the file has changed.
class HttpClient {
  public:
    using Success = std::function<void(const std::shared_ptr<HttpTask>& task, const HttpReply& reply)>;
    using Failure = std::function<void(const std::shared_ptr<HttpTask>& task, const HttpError& error)>;
    // Asked on the transfer thread for every redirect (any 3xx, with or without "Location"):
    // true follows it, false declines it, and the request then succeeds with the redirect's
    // response. Without a hook every redirect the configuration's rule allows is followed; one
    // without "Location" cannot be, and is answered like any other status.
    using RedirectHook = std::function<bool(const HttpTask& task, const HttpResponse& redirect)>;

    struct DownloadHandlers {
        std::function<void(const DownloadProgress&)> progress;
        // (finished file, task) -> destination; empty or the same path: the client keeps
        // nothing and removes the file afterwards.
        std::function<std::string(const std::string& temporaryPath, const std::shared_ptr<HttpTask>& task)>
            destination;
        std::function<void(const std::shared_ptr<HttpTask>& task, const std::optional<HttpError>& error)>
            completion;
    };

    explicit HttpClient(HttpClientConfiguration configuration = {});
    // Running transfers are dropped without callbacks.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const HttpClientConfiguration& configuration() const { return configuration_; }
    // Applies to the transfers started after the call.
    void setOnRedirect(RedirectHook hook);
    RedirectHook onRedirect() const;
    // Where download progress and destination steps run.
    const std::shared_ptr<DispatchQueue>& transferQueue() const { return transferQueue_; }

    // The parameters (a dictionary, or null for none) go into the query, percent-encoded once.
    // A reply list that the caller reads only the head of is cut as `cut` says.
    std::shared_ptr<HttpTask> get(const std::string& url, const Value& parameters, Success success,
                                  Failure failure, ReplyListCut cut = {});
    // The parameters go into an "application/x-www-form-urlencoded" body.
    std::shared_ptr<HttpTask> post(const std::string& url, const Value& parameters, Success success,
                                   Failure failure, ReplyListCut cut = {});
    // A "multipart/form-data" body: the parameters as text fields, then the files in order.
    std::shared_ptr<HttpTask> postMultipart(const std::string& url, const Value& parameters,
                                            std::vector<MultipartFile> files, Success success,
                                            Failure failure);

    // The request as the caller made it: its method token goes out as written ("Post" stays
    // "Post", for a server that expects it), with its header fields and its ready body. The
    // reply is taken as for get and post.
    std::shared_ptr<HttpTask> send(HttpRequest request, Success success, Failure failure);

    std::shared_ptr<HttpTask> download(const std::string& url, DownloadHandlers handlers);
    // Continues from the resume data of an earlier download of this or another client.
    // Resume data that cannot be read fail the task with kHttpErrorCannotResumeDownload; those
    // whose partial file is gone (or lies outside this client's download folder) with
    // kHttpErrorNoSuchFile and their address.
    std::shared_ptr<HttpTask> resumeDownload(const Data& resumeData, DownloadHandlers handlers);
    // Stops the download keeping what has arrived: `onResumeData` gets the resume data (empty
    // when there is nothing to resume) on the transfer queue, then the completion gets
    // kHttpErrorCancelled with the same resume data.
    void pauseDownload(const std::shared_ptr<HttpTask>& task, std::function<void(const Data&)> onResumeData);
    // Resume data that will not be used: removes the partial file they keep, when it lies in
    // this client's download folder (anything else is left alone).
    void discardResumeData(const Data& resumeData) const;
    // A file that a transfer was writing when an earlier run of the process ended without
    // stopping it (killed), as resume data of the address it was loading.
    struct UnfinishedDownload {
        std::string url;
        Data resumeData;
    };
    // The unfinished downloads left in this client's download folder, handed over: the caller
    // resumes each or discards it (discardResumeData). Files of such transfers that cannot be
    // continued (no byte on disk, a torn note) are removed. For the launch, before any download
    // of this run starts, whose file would be taken for one left behind.
    std::vector<UnfinishedDownload> unfinishedDownloadsOfEarlierRuns() const;

    // The downloads not yet completed, in the order they were started.
    std::vector<std::shared_ptr<HttpTask>> runningDownloads() const;

    // How many requests and downloads, of every client, have started and not yet had their
    // last callback run or dropped (a pause's resume-data handler included). They count as
    // busy in BusyRegistry under "HttpClient transfers".
    static int transfersInFlight();

    // Stops the transfer thread of every client, for the process's exit; transfers still
    // running are dropped without callbacks, and the clients take no more.
    static void stopTransferThreads();

  private:
    struct RunningDownloads;

    std::shared_ptr<HttpTask> request(HttpRequest request, Success success, Failure failure,
                                      ReplyListCut cut = {});
    std::shared_ptr<HttpTask> startDownload(const std::string& url, const std::string& partialPath,
                                            std::optional<ResumeData> resume, DownloadHandlers handlers);
    std::shared_ptr<HttpTask> failedDownload(const std::string& url, HttpError error,
                                             DownloadHandlers handlers);
    std::shared_ptr<HttpTask> makeTask(const std::string& method, const std::string& url, bool isDownload);
    std::string downloadFolder() const;

    const HttpClientConfiguration configuration_;
    std::shared_ptr<DispatchQueue> transferQueue_;
    std::shared_ptr<RunningDownloads> runningDownloads_;
    mutable std::mutex mutex_;
    RedirectHook onRedirect_;
    std::uint64_t nextTaskIdentifier_ = 1;
    std::shared_ptr<CurlEngine> engine_;
};

}  // namespace parlivo
