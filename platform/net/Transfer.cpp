/*
 * Carries one HTTP request or file download through a curl easy handle. configure() prepares the
 * handle, then curl's callbacks collect the headers and send the body to memory, to the partial
 * file or nowhere, as headersEnded() decides. When curl is done, finished() either prepares
 * another round, for a redirect or a refused range, or fills result_. abort() ends a transfer from
 * outside curl, and deliver() hands result_ over, so one of those two must have run before it.
 * Flags such as tooLarge_ and writeFailed_ carry the reason for a stop from the callbacks to
 * finished().
 */
#include "platform/net/Transfer.h"

#include <charconv>
#include <filesystem>

#include <spdlog/spdlog.h>

#include "platform/core/Clock.h"
#include "platform/core/Text.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/RedactedUrl.h"

namespace parlivo {

namespace {

constexpr long kDownloadBufferSize = 512 * 1024;
// Often enough for any progress bar; a fast download would otherwise report every read.
constexpr auto kProgressInterval = std::chrono::milliseconds(10);

std::pair<int, std::string> errorOf(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return {kHttpErrorTimedOut, "The request timed out."};
        case CURLE_COULDNT_RESOLVE_HOST:
            return {kHttpErrorCannotFindHost, "A server with the specified hostname could not be found."};
        case CURLE_COULDNT_CONNECT:
            return {kHttpErrorCannotConnectToHost, "Could not connect to the server."};
        case CURLE_URL_MALFORMAT:
            return {kHttpErrorBadUrl, "The address is not valid."};
        case CURLE_UNSUPPORTED_PROTOCOL:
            return {kHttpErrorUnsupportedUrl, "The address is not supported."};
        // These codes share one error, which interrupted() accepts, so a download cut off this way
        // can keep its bytes for a later resume.
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return {kHttpErrorNetworkConnectionLost, "The network connection was lost."};
        default:
            return {kHttpErrorUnknown, curlLibrary().curl_easy_strerror(code)};
    }
}

// Says which curl failures leave a partial file worth continuing; after the others fail() is asked
// for no resume data.
bool interrupted(int code) {
    return code == kHttpErrorTimedOut || code == kHttpErrorNetworkConnectionLost;
}

std::int64_t parseInteger(std::string_view digits) {
    std::int64_t value = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be a number that fits: "12x", "*", an empty text and an overflow give
    // -1.
    return error == std::errc() && end == digits.data() + digits.size() ? value : -1;
}

// "bytes START-END/TOTAL": START and TOTAL (-1 for "*" or unreadable).
std::pair<std::int64_t, std::int64_t> parseContentRange(const std::string& field) {
    const auto space = field.find(' ');
    const auto dash = field.find('-');
    const auto slash = field.find('/');
    if (space == std::string::npos || dash == std::string::npos || slash == std::string::npos ||
        dash < space) {
        return {-1, -1};
    }
    const std::string_view view(field);
    return {parseInteger(view.substr(space + 1, dash - space - 1)), parseInteger(view.substr(slash + 1))};
}

}  // namespace

Transfer::Transfer(std::shared_ptr<HttpTask> task, HttpRequest request, Options options)
    : task_(std::move(task)),
      request_(std::move(request)),
      options_(std::move(options)),
      currentUrl_(request_.url) {}

Transfer::Transfer(std::shared_ptr<HttpTask> task, HttpRequest request, Options options,
                   std::string partialPath, std::optional<ResumeData> resume)
    : Transfer(std::move(task), std::move(request), std::move(options)) {
    isDownload_ = true;
    partialPath_ = std::move(partialPath);
    if (resume) {
        keptBytes_ = resume->length;
        validator_ = resume->validator;
        total_ = resume->totalLength;
        // Resume data of length 0 has nothing to continue, so the file is asked for whole.
        rangeRequested_ = keptBytes_ > 0;
    }
}

Transfer::~Transfer() {
    curlLibrary().curl_slist_free_all(headers_);
    curlLibrary().curl_mime_free(mime_);
    if (easy_) {
        curlLibrary().curl_easy_cleanup(easy_);
    }
}

// Serves the first round and each restart, so it clears what belongs to one reply. The redirect
// count, the kept bytes and the validator survive, because the next round builds on them. On false
// the error is already in result_.
bool Transfer::configure() {
    if (easy_) {
        // A reset drops the options but keeps open connections, which a redirect to the same
        // server can use again.
        curlLibrary().curl_easy_reset(easy_);
    } else {
        easy_ = curlLibrary().curl_easy_init();
    }
    // curl holds only a pointer to this list, so it is freed after the reset has made the handle
    // forget it.
    curlLibrary().curl_slist_free_all(headers_);
    headers_ = nullptr;
    curlLibrary().curl_mime_free(mime_);
    mime_ = nullptr;
    if (!easy_) {
        fail(kHttpErrorUnknown, "The transfer could not be set up.", false);
        return false;
    }
    incoming_ = {};
    inHeaders_ = false;
    sink_ = Sink::Undecided;
    body_.clear();
    // Restarts the count for stalled(), so a new round is not charged for the quiet time of the
    // one before.
    lastActivity_ = Clock::currentMonotonicTime();

    curlLibrary().curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curlLibrary().curl_easy_setopt(easy_, CURLOPT_URL, currentUrl_.c_str());
    // Only the web: a redirect must not lead to a local file or another protocol.
    curlLibrary().curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for its timeouts, which would not suit a process with several
    // threads.
    curlLibrary().curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // finished() follows redirects itself, since the hook and the redirect rule have to be asked
    // first.
    curlLibrary().curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
    // Limits the connection phase, converted from seconds, so 30 becomes 30000. Silence after that
    // is judged by stalled().
    curlLibrary().curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS,
                                   static_cast<long>(options_.timeoutSeconds * 1000));
    curlLibrary().curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Parlivo/1.0");
    curlLibrary().curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::headerCallback);
    curlLibrary().curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curlLibrary().curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::writeCallback);
    curlLibrary().curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    // curl calls the progress function only when this is 0, and uploads depend on that call to
    // count as activity.
    curlLibrary().curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    curlLibrary().curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &Transfer::transferInfoCallback);
    curlLibrary().curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);

    // A header name without a value removes the header curl would add, so a large body is sent
    // without waiting for a "100 Continue".
    headers_ = curlLibrary().curl_slist_append(headers_, "Expect:");
    if (isDownload_) {
        curlLibrary().curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, kDownloadBufferSize);
        // With 1000 bytes kept the header reads "Range: bytes=1000-", the first byte still needed.
        // If-Range makes the server send the whole file when the validator no longer matches, so
        // parts of two versions are not joined.
        if (rangeRequested_) {
            headers_ = curlLibrary().curl_slist_append(
                headers_, text::format("Range: bytes=%lld-", static_cast<long long>(keptBytes_)).c_str());
            if (!validator_.empty()) {
                headers_ = curlLibrary().curl_slist_append(headers_, ("If-Range: " + validator_).c_str());
            }
        }
    } else {
        // Requested for replies held in memory only: a download counts and resumes in bytes as the
        // server sends them.
        curlLibrary().curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
    }

    if (request_.method != "GET") {
        // Any other token goes out as the caller wrote it: a server may expect "Post".
        if (request_.method != "POST") {
            // The body options below would make the request a POST; this changes the method word
            // and leaves their handling of the body as it is.
            curlLibrary().curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, request_.method.c_str());
        }
        if (request_.multipart) {
            mime_ = curlLibrary().curl_mime_init(easy_);
            for (const auto& [name, value] : request_.multipartFields) {
                curl_mimepart* part = curlLibrary().curl_mime_addpart(mime_);
                curlLibrary().curl_mime_name(part, name.c_str());
                // curl copies the bytes, and the explicit size lets a value contain zero bytes.
                curlLibrary().curl_mime_data(part, value.data(), value.size());
            }
            for (const auto& file : request_.multipartFiles) {
                curl_mimepart* part = curlLibrary().curl_mime_addpart(mime_);
                curlLibrary().curl_mime_name(part, file.fieldName.c_str());
                curlLibrary().curl_mime_filename(part, file.fileName.c_str());
                curlLibrary().curl_mime_type(part, file.contentType.c_str());
                curlLibrary().curl_mime_data(part, reinterpret_cast<const char*>(file.data.data()),
                                             file.data.size());
            }
            // curl writes the Content-Type with its boundary itself, so the request's body and
            // contentType are not used here.
            curlLibrary().curl_easy_setopt(easy_, CURLOPT_MIMEPOST, mime_);
        } else {
            // The size must be set before the copy below: without it curl would measure the text
            // and stop at the first zero byte.
            curlLibrary().curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE,
                                           static_cast<curl_off_t>(request_.body.size()));
            curlLibrary().curl_easy_setopt(easy_, CURLOPT_COPYPOSTFIELDS, request_.body.c_str());
            if (!request_.contentType.empty()) {
                headers_ = curlLibrary().curl_slist_append(headers_,
                                                           ("Content-Type: " + request_.contentType).c_str());
            }
        }
    } else {
        curlLibrary().curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    }
    for (const auto& [name, value] : request_.headers) {
        headers_ = curlLibrary().curl_slist_append(headers_, (name + ": " + value).c_str());
    }
    // curl does not copy the list, so headers_ has to stay alive until the transfer is over or the
    // handle is reset.
    curlLibrary().curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    return true;
}

// curl passes one complete header line per call. Each line counts as activity for stalled().
size_t Transfer::headerCallback(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const size_t length = size * count;
    const std::string_view line(data, length);
    transfer.lastActivity_ = Clock::currentMonotonicTime();
    if (line.starts_with("HTTP/")) {
        // A status line begins a new reply, so fields gathered from an interim reply are dropped.
        // In "HTTP/1.1 206 Partial Content" the space is at 8, and the three characters after it
        // give 206.
        transfer.incoming_ = HttpResponse{transfer.currentUrl_, 0, {}};
        const auto space = line.find(' ');
        if (space != std::string_view::npos) {
            transfer.incoming_.statusCode = static_cast<int>(parseInteger(line.substr(space + 1, 3)));
        }
        transfer.inHeaders_ = true;
        transfer.sink_ = Sink::Undecided;
    } else if (line == "\r\n" || line == "\n") {
        // A return value short of the length makes curl stop with CURLE_WRITE_ERROR; the flags set
        // by headersEnded() tell finished() why.
        if (transfer.inHeaders_ && !transfer.headersEnded()) {
            return 0;
        }
    } else if (transfer.inHeaders_) {
        // Splitting at the first colon keeps later ones in the value. Trailers that follow a body
        // are not added, because inHeaders_ is false by then.
        const auto colon = line.find(':');
        if (colon != std::string_view::npos) {
            transfer.incoming_.headerFields.emplace_back(text::trimmed(line.substr(0, colon)),
                                                         text::trimmed(line.substr(colon + 1)));
        }
    }
    return length;
}

// Chooses the sink for the body before its first byte arrives. False ends the transfer, with
// tooLarge_, restartWhole_ or writeFailed_ saying why.
bool Transfer::headersEnded() {
    inHeaders_ = false;
    const int status = incoming_.statusCode;
    if (status < 200) {
        return true;  // an interim reply; the real one follows
    }
    task_->setResponse(incoming_);
    // The body of such a redirect is of no use to anyone. A redirect without "Location" goes on
    // below and is treated like any other status.
    if (incoming_.isRedirect() && incoming_.header("Location")) {
        sink_ = Sink::Discard;
        return true;
    }
    // Refuses a reply by its declared length before its body is read; writeCallback checks again
    // as the bytes arrive.
    if (passesCap(incoming_.expectedContentLength())) {
        return false;
    }
    // The body of a failed download is an error text, so it goes to memory and stays out of the
    // partial file.
    if (!isDownload_ || status > 299) {
        sink_ = Sink::Memory;
        return true;
    }
    validator_ = incoming_.header("ETag").value_or(incoming_.header("Last-Modified").value_or(""));
    acceptsRanges_ = incoming_.header("Accept-Ranges").value_or("") != "none";
    if (status == 206 && rangeRequested_) {
        const auto [start, total] = parseContentRange(incoming_.header("Content-Range").value_or(""));
        // The part must begin where the kept bytes end: with 1000 kept, "bytes 1000-4999/5000"
        // fits. The totals are compared only when both are known.
        if (start != keptBytes_ || (total_ >= 0 && total >= 0 && total != total_)) {
            restartWhole_ = true;  // not the continuation of our file
            return false;
        }
        total_ = total;
        if (!openDownloadFile(true)) {
            return false;
        }
    } else {
        // The whole file: the server ignored the range, or the file changed since.
        keptBytes_ = 0;
        written_ = 0;
        total_ = incoming_.expectedContentLength();
        if (!openDownloadFile(false)) {
            return false;
        }
    }
    sink_ = Sink::File;
    task_->setCounts(fileBytes(), total_);
    // Written after the file is open and its validator and total are known, so a later run can
    // continue it even if this process is killed.
    ResumeData{task_->originalUrl(), partialPath_, 0, validator_, total_}.writeNote();
    return true;
}

bool Transfer::passesCap(std::int64_t bytes) {
    // Keeps the answer in tooLarge_ for finished(). A size equal to the limit passes, and without
    // a limit every size does.
    tooLarge_ = options_.maxBodyBytes && bytes > *options_.maxBodyBytes;
    return tooLarge_;
}

bool Transfer::openDownloadFile(bool append) {
    if (!file_.open(partialPath_, append)) {
        writeFailed_ = true;
        return false;
    }
    return true;
}

size_t Transfer::writeCallback(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const size_t length = size * count;
    transfer.lastActivity_ = Clock::currentMonotonicTime();
    switch (transfer.sink_) {
        case Sink::Discard:
            break;
        case Sink::File:
            // Counts the whole file, bytes kept from an earlier run included, and does so before
            // writing.
            if (transfer.passesCap(transfer.fileBytes() + static_cast<std::int64_t>(length))) {
                return 0;
            }
            if (!transfer.file_.write(data, length)) {
                transfer.writeFailed_ = true;
                return 0;
            }
            transfer.written_ += static_cast<std::int64_t>(length);
            break;
        case Sink::Undecided:
        case Sink::Memory:
            if (transfer.passesCap(static_cast<std::int64_t>(transfer.body_.size() + length))) {
                return 0;
            }
            transfer.body_.append(data, length);
            break;
    }
    return length;
}

int Transfer::transferInfoCallback(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    auto& transfer = *static_cast<Transfer*>(self);
    // Received data already marks activity in the other callbacks. Without this check a long
    // upload, during which nothing comes back, would look stalled. Returning 0 lets curl go on.
    if (uploaded != transfer.uploaded_) {
        transfer.uploaded_ = uploaded;
        transfer.lastActivity_ = Clock::currentMonotonicTime();
    }
    return 0;
}

// Turns curl's result into the next step. Restart means the handle is already configured for
// another round; Done means result_ holds the answer or the error.
Transfer::Next Transfer::finished(CURLcode code) {
    // The server sent a range that does not fit, so the file is fetched whole. restarted_ allows
    // this once, which rules out an endless loop.
    if (code == CURLE_WRITE_ERROR && restartWhole_ && !restarted_ && !writeFailed_) {
        restartWhole();
        return configure() ? Next::Restart : Next::Done;
    }
    if (code != CURLE_OK) {
        // The callbacks' own refusals reach curl as a mere write error, so the flags are read
        // before the code is translated.
        if (tooLarge_) {
            fail(kHttpErrorDataLengthExceedsMaximum,
                 text::format("The reply is larger than %lld bytes.",
                              static_cast<long long>(*options_.maxBodyBytes)),
                 false);
        } else if (writeFailed_) {
            fail(kHttpErrorCannotWriteToFile, "The downloaded file could not be written.", false);
        } else if (restartWhole_) {
            fail(kHttpErrorCannotResumeDownload, "The server did not continue the file.", false);
        } else {
            const auto [error, description] = errorOf(code);
            fail(error, description, interrupted(error));
        }
        return Next::Done;
    }
    const int status = incoming_.statusCode;
    // The hook sees every redirect, with or without "Location", so a caller that declines
    // redirects gets each one as its answer.
    if (incoming_.isRedirect()) {
        // Without a hook redirects are followed, subject to the limit and the rule below.
        const bool follow = !options_.onRedirect || options_.onRedirect(*task_, incoming_);
        // For a plain request the declined redirect is itself the answer, not an error. A download
        // has no file to give for it and fails below.
        if (!follow && !isDownload_) {
            result_.redirectDeclined = true;
            result_.response = incoming_;
            return Next::Done;
        }
        // A followed redirect without "Location" leads nowhere: it is answered like any status.
        if (!follow || incoming_.header("Location")) {
            char* target = nullptr;
            // curl resolves a relative "Location" into an absolute address, which allows() needs.
            // The text belongs to the handle, so it is copied to currentUrl_ before configure()
            // resets it.
            curlLibrary().curl_easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &target);
            if (!follow || !target) {
                fail(kHttpErrorBadServerResponse, "The redirect was not followed.", false);
                return Next::Done;
            }
            // Counted before comparing: with a maximum of 5, the fifth redirect is followed and
            // the sixth fails.
            if (++redirects_ > options_.redirects.maxRedirects) {
                fail(kHttpErrorTooManyRedirects, "Too many redirects.", false);
                return Next::Done;
            }
            // Compared with the address of this hop, not with the first one.
            if (!options_.redirects.allows(currentUrl_, target)) {
                fail(kHttpErrorBadServerResponse, "The redirect leads to another server.", false);
                return Next::Done;
            }
            currentUrl_ = target;
            // The request becomes a GET without its body but with its headers. Other redirects,
            // such as 307 and 308, repeat the method and the body.
            if (status == 303 || ((status == 301 || status == 302) && request_.method == "POST")) {
                request_ = HttpRequest{"GET", request_.url, {}, {}, false, {}, {}, request_.headers};
            }
            spdlog::debug("HTTP redirect {} -> {}", status, redactedUrl(currentUrl_));
            return configure() ? Next::Restart : Next::Done;
        }
    }
    if (isDownload_) {
        if (status < 200 || status > 299) {
            fail(kHttpErrorBadServerResponse, text::format("The server answered %d.", status), false);
            return Next::Done;
        }
        // Closing comes before success is reported, because a failure while closing also means the
        // file is incomplete.
        if (!closeFile()) {
            fail(kHttpErrorCannotWriteToFile, "The downloaded file could not be written.", false);
            return Next::Done;
        }
        result_.filePath = partialPath_;
    }
    result_.response = incoming_;
    result_.body = std::move(body_);
    return Next::Done;
}

// Forgets all that was known of the old file, so the next round sends no range and does not
// compare its total with a stale one.
void Transfer::restartWhole() {
    restarted_ = true;
    rangeRequested_ = false;
    keptBytes_ = 0;
    written_ = 0;
    total_ = -1;
    validator_.clear();
    file_.close();
}

void Transfer::abort(Abort reason, std::function<void(const Data&)> onPaused) {
    switch (reason) {
        case Abort::Cancel:
            fail(kHttpErrorCancelled, "cancelled", false);
            break;
        case Abort::Pause:
            // The caller sees the same code as for a cancel, but the partial file is kept and its
            // resume data go into the error.
            fail(kHttpErrorCancelled, "cancelled", true);
            result_.onPaused = std::move(onPaused);
            break;
        case Abort::TimeOut:
            fail(kHttpErrorTimedOut, "The request timed out.", true);
            break;
        case Abort::NoConnection:
            fail(kHttpErrorNotConnectedToInternet, "The Internet connection appears to be offline.", true);
            break;
        case Abort::Shutdown:
            // Records no error: a download's partial file and note are removed, and a plain
            // request has nothing to clean up.
            closeDownload(false);
            break;
    }
}

void Transfer::fail(int code, std::string description, bool wantResumeData) {
    HttpError error;
    error.code = code;
    error.description = std::move(description);
    // A status below 200 means no final reply has come, so the error carries no response.
    if (incoming_.statusCode >= 200) {
        error.response = incoming_;
    }
    if (sink_ == Sink::Memory) {
        error.responseBody = body_;
    }
    // A download's file is settled here: it lives on through the resume data, or it is deleted.
    if (isDownload_) {
        error.resumeData = closeDownload(wantResumeData);
    }
    result_.error = std::move(error);
}

bool Transfer::closeFile() {
    if (!file_.close()) {
        writeFailed_ = true;
    }
    return !writeFailed_;
}

Data Transfer::closeDownload(bool wantResumeData) {
    if (!isDownload_) {
        return {};
    }
    // Closed first, since a failure here sets writeFailed_, which the decision below reads.
    closeFile();
    // The file is the resume data's from now on, or gone: no transfer writes it any more.
    ResumeData::removeNote(partialPath_);
    // Undecided means no final reply has begun, so the file still holds what an earlier run left.
    // With Memory or Discard the server answered with something other than the file.
    const bool holdsFileBytes = sink_ == Sink::File || sink_ == Sink::Undecided;
    // If one condition fails, the file is deleted and empty data are returned. A server that sent
    // "Accept-Ranges: none" could not continue the file.
    if (wantResumeData && !writeFailed_ && acceptsRanges_ && holdsFileBytes && fileBytes() > 0) {
        return ResumeData{task_->originalUrl(), partialPath_, fileBytes(), validator_, total_}.encode();
    }
    std::error_code ignored;
    std::filesystem::remove(partialPath_, ignored);
    return {};
}

bool Transfer::stalled(double now) const {
    // The time passed in must come from the clock lastActivity_ uses. With a limit of 30 seconds,
    // exactly 30 seconds of quiet is not yet a stall.
    return now - lastActivity_ > options_.timeoutSeconds;
}

void Transfer::flushWhenIdle() {
    // Flushes only if nothing was written since the previous call, so a busy download is not
    // slowed. What has reached the disk is what a later run can continue from.
    if (written_ == writtenAtLastLook_) {
        file_.flush();
    }
    writtenAtLastLook_ = written_;
}

void Transfer::reportProgress(bool final) {
    if (!isDownload_ || sink_ != Sink::File || fileBytes() == reported_) {
        return;
    }
    // A rate limit, not a time anyone reads: the steady clock, so a test's clock that stands
    // still does not hold the reports back.
    const auto now = std::chrono::steady_clock::now();
    // The final report passes the rate limit, so the last count is not lost when it follows
    // closely on another.
    if (!final && now - lastReport_ < kProgressInterval) {
        return;
    }
    lastReport_ = now;
    reported_ = fileBytes();
    task_->setCounts(reported_, total_);
    if (options_.onProgress) {
        options_.onProgress(reported_, total_);
    }
}

void Transfer::deliver() {
    task_->setCounts(fileBytes(), total_);
    // Counts and state are set before onDone runs, so the callback finds the task already
    // completed. result_ is moved out, so this is meant to be called once.
    task_->setState(HttpTask::State::Completed);
    result_.task = task_;
    options_.onDone(std::move(result_));
}

}  // namespace parlivo
