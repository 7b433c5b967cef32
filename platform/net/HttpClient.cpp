/*
 * Runs one client's HTTP requests and downloads and brings each outcome back to its handlers. A
 * call makes a task and a Transfer whose onDone closure owns the handlers, and gives the Transfer
 * to the client's engine. Replies are decoded before the hop to the main queue; downloads pass
 * through the client's serial queue, for progress and the destination step, and complete on the
 * main queue. The closures share one counted object, so the network counts as busy until the last
 * of them is gone.
 */
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <spdlog/spdlog.h>
#include <unistd.h>

#include "platform/core/BusyRegistry.h"
#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/net/CurlEngine.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/RedactedUrl.h"
#include "platform/net/ReplyDecoding.h"
#include "platform/net/Transfer.h"

namespace parlivo {

namespace fs = std::filesystem;

// Shared by the client and the onDone closures of its downloads, so a closure can still take its
// task off the list after the client is gone.
struct HttpClient::RunningDownloads {
    std::mutex mutex;
    std::vector<std::shared_ptr<HttpTask>> tasks;

    void add(std::shared_ptr<HttpTask> task) {
        std::lock_guard lock(mutex);
        tasks.push_back(std::move(task));
    }
    void remove(const HttpTask& task) {
        std::lock_guard lock(mutex);
        std::erase_if(tasks, [&task](const auto& running) { return running.get() == &task; });
    }
};

namespace {

// Every client's transfers, for whoever waits until the network is quiet.
const BusyCounter& transfersCounter() {
    static const BusyCounter counter("HttpClient transfers");
    return counter;
}

// Held by every step of one transfer up to its last callback on the main thread; the count
// drops when the last holder lets go, whether the callback ran or the client dropped it.
using InFlightToken = std::shared_ptr<const void>;

// A transfer's handlers with its count. The count is the first member, so it is let go last:
// whoever waits for the network to be quiet finds the handlers, and what they hold (a screen),
// already gone, whichever thread lets go of them last.
template <typename Handlers>
struct Counted {
    InFlightToken inFlight;
    Handlers handlers;
};

template <typename Handlers>
std::shared_ptr<const Counted<Handlers>> beginTransfer(Handlers handlers) {
    // The count is taken here, before the engine gets the transfer, so whoever asks right after
    // the call already sees it.
    return std::make_shared<const Counted<Handlers>>(
        Counted<Handlers>{transfersCounter().hold(), std::move(handlers)});
}

struct ReplyHandlers {
    std::set<std::string> acceptableContentTypes;
    ReplyListCut cut;
    HttpClient::Success success;
    HttpClient::Failure failure;
};
using CountedReply = std::shared_ptr<const Counted<ReplyHandlers>>;
using CountedDownload = std::shared_ptr<const Counted<HttpClient::DownloadHandlers>>;

HttpError makeError(int code, std::string description) {
    HttpError error;
    error.code = code;
    error.description = std::move(description);
    return error;
}

// An error wins over a response, a declined redirect counts as success with the undecoded
// response, and any other response goes through the JSON decoder. With neither error nor response,
// the preset unknown error stands. Decoding happens before the hop to the main queue, which spares
// the main thread the parsing.
void deliverReply(TransferResult result, const CountedReply& reply) {
    const auto& task = result.task;
    spdlog::debug("HTTP {} {} -> {}", task->method(), redactedUrl(task->originalUrl()),
                  result.response ? result.response->statusCode : 0);
    std::variant<Value, HttpError> outcome =
        makeError(kHttpErrorUnknown, "The request ended without a reply.");
    if (result.error) {
        outcome = std::move(*result.error);
    } else if (result.redirectDeclined && result.response) {
        DispatchQueue::main()->async([reply, task, response = std::move(*result.response)] {
            if (const auto& success = reply->handlers.success) {
                success(task, HttpReply(response));
            }
        });
        return;
    } else if (result.response) {
        outcome = decodeJsonReply(*result.response, result.body, reply->handlers.acceptableContentTypes,
                                  reply->handlers.cut);
    }
    // The reply is handed over, not copied: a list reply's tree is large.
    DispatchQueue::main()->async([reply, task, outcome = std::move(outcome)]() mutable {
        const auto& success = reply->handlers.success;
        const auto& failure = reply->handlers.failure;
        if (auto* value = std::get_if<Value>(&outcome)) {
            if (success) {
                success(task, HttpReply(std::move(*value)));
            }
        } else if (failure) {
            failure(task, std::get<HttpError>(outcome));
        }
    });
}

// Hands the finished file to the destination step, then leaves nothing behind.
std::optional<HttpError> placeDownloadedFile(const TransferResult& result,
                                             const HttpClient::DownloadHandlers& handlers) {
    const std::string& path = result.filePath;
    const std::string destination =
        handlers.destination ? handlers.destination(path, result.task) : std::string();
    std::optional<HttpError> error;
    std::error_code missing;
    // The destination handler may have moved the file itself; then nothing exists at the old path,
    // and that is no error. A true result from moveFileReplacing means failure. Whatever still
    // lies at the temporary path is removed below, after a failed move too.
    if (!destination.empty() && destination != path && fs::exists(path, missing) &&
        fileio::moveFileReplacing(path, destination)) {
        error = makeError(kHttpErrorCannotWriteToFile, "The file could not be moved to its destination.");
    }
    std::error_code ignored;
    fs::remove(path, ignored);
    ResumeData::removeNote(path);
    return error;
}

// Runs on the client's serial queue, for downloads that ran and for those refused before they
// started. A paused one answers onPaused first, with empty data if there is no error, and then
// goes on to the completion handler as well. A result with neither error nor file becomes an
// unknown error, so the file step gets a non-empty path.
void deliverDownload(const TransferResult& result, const CountedDownload& download) {
    const auto& handlers = download->handlers;
    spdlog::debug("HTTP download {} -> {}", redactedUrl(result.task->originalUrl()),
                  result.response ? result.response->statusCode
                  : result.error  ? result.error->statusCode()
                                  : 0);
    if (result.onPaused) {
        result.onPaused(result.error ? result.error->resumeData : Data());
    }
    std::optional<HttpError> error = result.error;
    if (!error && result.filePath.empty()) {
        error = makeError(kHttpErrorUnknown, "The download ended without a file.");
    }
    if (!error) {
        error = placeDownloadedFile(result, handlers);
    }
    DispatchQueue::main()->async([download, task = result.task, error = std::move(error)] {
        if (const auto& completion = download->handlers.completion) {
            completion(task, error);
        }
    });
}

// mkstemp fills in the six X and creates the file, so two downloads cannot draw the same name. The
// empty file stays as a reservation; an empty answer means the folder cannot be written.
std::string makeTemporaryFile(const std::string& folder) {
    std::string pattern = folder + "/download-XXXXXX";
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        return {};
    }
    close(descriptor);
    return pattern;
}

// Compares real folders, not spellings: with the folder /d, the path /d/../e/part has the parent
// /e and gives false. Only the parent is resolved, so callers check separately whether the file
// itself is a link. The error code is tested after each canonical call because each call
// overwrites it.
bool isInFolder(const std::string& path, const std::string& folder) {
    std::error_code failed;
    const auto fileFolder = fs::canonical(fs::path(path).parent_path(), failed);
    return !failed && fileFolder == fs::canonical(folder, failed) && !failed;
}

// Resume data come back from the caller's storage: only a partial file of our own download
// folder is continued, and it is taken over (renamed to `path`) so it cannot be continued
// twice. It must hold at least the bytes the resume data count; the rest is cut off.
bool takeOverPartialFile(const ResumeData& resume, const std::string& folder, const std::string& path) {
    std::error_code failed;
    // symlink_status does not follow links, so a link is refused even when it leads to a regular
    // file. After a false answer the caller removes `path` and its note, and with them a partial
    // file already renamed to it.
    if (!isInFolder(resume.partialPath, folder) ||
        !fs::is_regular_file(fs::symlink_status(resume.partialPath, failed))) {
        return false;
    }
    // The note first: a process killed at any moment leaves the file with the note of its
    // transfer or under its old name, where the resume data find it.
    ResumeData{resume.url, path, 0, resume.validator, resume.totalLength}.writeNote();
    fs::rename(resume.partialPath, path, failed);
    if (failed) {
        return false;
    }
    // With 5,000 bytes counted, a file of 8,192 is cut to 5,000, and one of 4,096 is refused
    // because bytes counted as received are missing.
    const auto size = fs::file_size(path, failed);
    if (failed || size < static_cast<std::uintmax_t>(resume.length)) {
        return false;
    }
    fs::resize_file(path, static_cast<std::uintmax_t>(resume.length), failed);
    return !failed;
}

}  // namespace

HttpClient::HttpClient(HttpClientConfiguration configuration)
    : configuration_(std::move(configuration)),
      transferQueue_(DispatchQueue::createSerial("HttpClient.transfer")),
      runningDownloads_(std::make_shared<RunningDownloads>()),
      engine_(std::make_shared<CurlEngine>()) {}

HttpClient::~HttpClient() = default;

// A transfer copies the hook when it is created, so a new hook affects later requests only.
// onRedirect returns a copy made under the lock, which can be called without holding the mutex.
void HttpClient::setOnRedirect(RedirectHook hook) {
    std::lock_guard lock(mutex_);
    onRedirect_ = std::move(hook);
}

HttpClient::RedirectHook HttpClient::onRedirect() const {
    std::lock_guard lock(mutex_);
    return onRedirect_;
}

std::shared_ptr<HttpTask> HttpClient::get(const std::string& url, const Value& parameters, Success success,
                                          Failure failure, ReplyListCut cut) {
    HttpRequest request;
    request.url = formencoding::urlWithQuery(url, parameters);
    return this->request(std::move(request), std::move(success), std::move(failure), std::move(cut));
}

std::shared_ptr<HttpTask> HttpClient::post(const std::string& url, const Value& parameters, Success success,
                                           Failure failure, ReplyListCut cut) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = formencoding::queryString(parameters);
    request.contentType = "application/x-www-form-urlencoded";
    return this->request(std::move(request), std::move(success), std::move(failure), std::move(cut));
}

std::shared_ptr<HttpTask> HttpClient::postMultipart(const std::string& url, const Value& parameters,
                                                    std::vector<MultipartFile> files, Success success,
                                                    Failure failure) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.multipart = true;
    // Unlike in a form body, names and values are not percent-escaped here, and a nested value is
    // written as one description text instead of bracketed names. Parameters that are not a
    // dictionary give no fields.
    if (parameters.is_object()) {
        for (const auto& [name, value] : parameters.items()) {
            request.multipartFields.emplace_back(name,
                                                 value.is_null() ? std::string() : valueDescription(value));
        }
    }
    request.multipartFiles = std::move(files);
    return this->request(std::move(request), std::move(success), std::move(failure));
}

std::shared_ptr<HttpTask> HttpClient::send(HttpRequest request, Success success, Failure failure) {
    return this->request(std::move(request), std::move(success), std::move(failure));
}

std::shared_ptr<HttpTask> HttpClient::request(HttpRequest request, Success success, Failure failure,
                                              ReplyListCut cut) {
    auto task = makeTask(request.method, request.url, false);
    spdlog::debug("HTTP {} {}", request.method, redactedUrl(request.url));
    Transfer::Options options;
    options.timeoutSeconds = configuration_.timeoutSeconds;
    options.onRedirect = onRedirect();
    options.redirects = configuration_.redirects;
    options.maxBodyBytes = configuration_.maxBodyBytes;
    options.onDone = [reply =
                          beginTransfer(ReplyHandlers{configuration_.acceptableContentTypes, std::move(cut),
                                                      std::move(success), std::move(failure)})](
                         TransferResult result) { deliverReply(std::move(result), reply); };
    engine_->add(std::make_unique<Transfer>(task, std::move(request), std::move(options)));
    return task;
}

std::shared_ptr<HttpTask> HttpClient::download(const std::string& url, DownloadHandlers handlers) {
    return startDownload(url, makeTemporaryFile(downloadFolder()), std::nullopt, std::move(handlers));
}

std::shared_ptr<HttpTask> HttpClient::resumeDownload(const Data& resumeData, DownloadHandlers handlers) {
    auto resume = ResumeData::decode(resumeData);
    if (!resume) {
        return failedDownload("",
                              makeError(kHttpErrorCannotResumeDownload, "The resume data cannot be read."),
                              std::move(handlers));
    }
    const std::string folder = downloadFolder();
    const std::string path = makeTemporaryFile(folder);
    // Without a temporary name the partial file is left alone, and startDownload reports the
    // unwritable folder. When the takeover fails, the download ends as failed instead of starting
    // again from zero.
    if (!path.empty() && !takeOverPartialFile(*resume, folder, path)) {
        std::error_code ignored;
        fs::remove(path, ignored);
        ResumeData::removeNote(path);
        return failedDownload(resume->url,
                              makeError(kHttpErrorNoSuchFile, "The partial file of the resume data is gone."),
                              std::move(handlers));
    }
    // A copy, because startDownload takes the address by reference while `resume` is moved into
    // another argument of the same call, which could empty the string referred to.
    const std::string url = resume->url;
    return startDownload(url, path, std::move(resume), std::move(handlers));
}

std::shared_ptr<HttpTask> HttpClient::startDownload(const std::string& url, const std::string& partialPath,
                                                    std::optional<ResumeData> resume,
                                                    DownloadHandlers handlers) {
    if (partialPath.empty()) {
        return failedDownload(
            url, makeError(kHttpErrorCannotWriteToFile, "The download folder cannot be written."),
            std::move(handlers));
    }
    auto task = makeTask("GET", url, true);
    spdlog::debug("HTTP download {}", redactedUrl(url));
    // Listed before the engine gets the transfer; in the other order, one that ends at once could
    // be removed first and then stay listed for good.
    runningDownloads_->add(task);
    Transfer::Options options;
    options.timeoutSeconds = configuration_.timeoutSeconds;
    options.onRedirect = onRedirect();
    options.redirects = configuration_.redirects;
    options.maxBodyBytes = configuration_.maxBodyBytes;
    const auto download = beginTransfer(std::move(handlers));
    // Progress runs on the client's serial queue, not on the main thread. The queue keeps posting
    // order, so a report posted before the end is handled before the destination step.
    options.onProgress = [queue = transferQueue_, download](std::int64_t completed, std::int64_t total) {
        if (download->handlers.progress) {
            queue->async([download, completed, total] {
                download->handlers.progress(DownloadProgress{completed, total});
            });
        }
    };
    options.onDone = [queue = transferQueue_, running = runningDownloads_, download](TransferResult result) {
        // Off the list before delivery is queued, so runningDownloads no longer names this task
        // when its destination or completion handler runs. It must also come before the result is
        // moved on the next line.
        running->remove(*result.task);
        queue->async([result = std::move(result), download] { deliverDownload(result, download); });
    };
    HttpRequest request;
    request.url = url;
    engine_->add(std::make_unique<Transfer>(task, std::move(request), std::move(options), partialPath,
                                            std::move(resume)));
    return task;
}

std::shared_ptr<HttpTask> HttpClient::failedDownload(const std::string& url, HttpError error,
                                                     DownloadHandlers handlers) {
    // Gives a download that cannot start the same course as a real one: a task to return, already
    // completed, and an error that travels through the serial and main queues. The engine is not
    // involved, and the task never joins the running downloads.
    auto task = makeTask("GET", url, true);
    task->setState(HttpTask::State::Completed);
    TransferResult result;
    result.task = task;
    result.error = std::move(error);
    transferQueue_->async([result = std::move(result), download = beginTransfer(std::move(handlers))] {
        deliverDownload(result, download);
    });
    return task;
}

void HttpClient::pauseDownload(const std::shared_ptr<HttpTask>& task,
                               std::function<void(const Data&)> onResumeData) {
    if (!task) {
        return;
    }
    auto onPaused = [queue = transferQueue_, onResumeData = std::move(onResumeData)](const Data& resumeData) {
        // The handler counts as part of the transfer until it has run, so whoever waits for the
        // network to settle also waits for what it hands on. The count is taken here, while the
        // ending transfer still holds its own, and not when the pause is asked: a handler the
        // engine never calls must not keep the network busy.
        if (onResumeData) {
            queue->async(
                [resumeData, handler = beginTransfer(onResumeData)] { handler->handlers(resumeData); });
        }
    };
    task->setState(HttpTask::State::Canceling);
    // The closure is non-empty even when onResumeData is empty, so the engine takes its pausing
    // path, not the discarding one. If the transfer is already over, the engine answers with empty
    // data.
    engine_->cancel(task->taskIdentifier(), std::move(onPaused));
}

void HttpClient::discardResumeData(const Data& resumeData) const {
    // The same tests as for taking a partial file over: unreadable data, a path outside the
    // download folder and a link are silently ignored.
    const auto resume = ResumeData::decode(resumeData);
    std::error_code failed;
    if (resume && isInFolder(resume->partialPath, downloadFolder()) &&
        fs::is_regular_file(fs::symlink_status(resume->partialPath, failed))) {
        fs::remove(resume->partialPath, failed);
        ResumeData::removeNote(resume->partialPath);
    }
}

// Call this before starting downloads: files of running transfers in the same folder are not told
// apart from older ones, and an empty file without a note is removed.
std::vector<HttpClient::UnfinishedDownload> HttpClient::unfinishedDownloadsOfEarlierRuns() const {
    const std::string folder = downloadFolder();
    // Collected first, because the loop below deletes files and a directory iterator need not
    // reflect changes made while it runs.
    std::vector<fs::path> files;
    std::error_code failed;
    for (const auto& entry : fs::directory_iterator(folder, failed)) {
        if (entry.is_regular_file(failed)) {
            files.push_back(entry.path());
        }
    }
    std::vector<UnfinishedDownload> unfinished;
    for (const auto& file : files) {
        const std::string path = file.string();
        const std::string note = ResumeData::notePath(path);
        // A note is known by its name: without its last extension it must name a file whose note
        // path is this very path. A note whose partial file exists is left for that file's own
        // turn, in whichever order the folder lists them.
        if (const auto partial = file.parent_path() / file.stem(); ResumeData::notePath(partial) == path) {
            if (!fs::exists(partial, failed)) {
                fs::remove(file, failed);  // the note of a file that is gone
            }
            continue;
        }
        if (const auto resume = ResumeData::fromNote(path)) {
            unfinished.push_back({resume->url, resume->encode()});
            ResumeData::removeNote(path);  // the caller's resume data own the file now
        } else if (fs::exists(note, failed) || fs::file_size(file, failed) == 0) {
            // A torn note, or a file no byte reached: nothing to continue.
            fs::remove(file, failed);
            ResumeData::removeNote(path);
        }
        // A file without a note belongs to resume data handed out earlier: their holder resumes
        // or discards it.
    }
    return unfinished;
}

int HttpClient::transfersInFlight() {
    // Counts the transfers of every client in the process, including those whose last callback
    // still waits on the main queue.
    return transfersCounter().count();
}

void HttpClient::stopTransferThreads() {
    CurlEngine::stopAll();
}

std::vector<std::shared_ptr<HttpTask>> HttpClient::runningDownloads() const {
    std::lock_guard lock(runningDownloads_->mutex);
    return runningDownloads_->tasks;
}

std::shared_ptr<HttpTask> HttpClient::makeTask(const std::string& method, const std::string& url,
                                               bool isDownload) {
    // The lock keeps two threads from drawing the same number. Numbers repeat between clients, but
    // each client has its own engine, which finds transfers by them.
    std::lock_guard lock(mutex_);
    return std::make_shared<HttpTask>(nextTaskIdentifier_++, method, url, isDownload, engine_);
}

std::string HttpClient::downloadFolder() const {
    const std::string folder = configuration_.downloadFolder.empty()
                                   ? Sandbox::current().tmpPath() + "HttpDownloads"
                                   : configuration_.downloadFolder;
    // A failure here shows up later: makeTemporaryFile returns an empty path, and the search for
    // unfinished downloads finds no files.
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder;
}

}  // namespace parlivo
