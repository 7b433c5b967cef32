/*
 * Runs a movie export as a file copy on a background queue. A session moves from Unknown to
 * Waiting when started, and run() then takes it through Exporting to its end state before calling
 * the handler. Status, error and the cancel flag are shared between the caller and the export's
 * thread under mutex_; the output address and file type are not, so they must be set before the
 * start. The end state forced by tests is shared by all sessions and has its own mutex.
 */
#include "platform/media/AssetExportSession.h"

#include <filesystem>
#include <utility>

#include "platform/core/BusyRegistry.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/FileIo.h"

namespace parlivo {

namespace {

const BusyCounter& assetExportsCounter() {
    static const BusyCounter counter("AssetExportSession exports");
    return counter;
}

struct AssetExportForcedEnd {
    std::mutex mutex;
    std::optional<AssetExportSession::Status> status;
};

AssetExportForcedEnd& assetExportForcedEnd() {
    static AssetExportForcedEnd forced;
    return forced;
}

}  // namespace

std::shared_ptr<AssetExportSession> AssetExportSession::exportSessionWithAsset_presetName(
    std::string inputURL, std::string presetName) {
    // The constructor is private, which std::make_shared cannot reach. The session must be owned
    // by a shared_ptr, because starting it calls shared_from_this().
    return std::shared_ptr<AssetExportSession>(
        new AssetExportSession(std::move(inputURL), std::move(presetName)));
}

CallLog& AssetExportSession::callLog() {
    static CallLog log("AssetExportSession");
    return log;
}

void AssetExportSession::setEndStateForTesting(std::optional<Status> status) {
    auto& forced = assetExportForcedEnd();
    std::lock_guard lock(forced.mutex);
    forced.status = status;
}

AssetExportSession::Status AssetExportSession::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::string AssetExportSession::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void AssetExportSession::cancelExport() {
    std::lock_guard lock(mutex_);
    // Only raises a flag, which run() reads before and after the copy: a copy under way is
    // finished, and the session then ends Cancelled. After the end it changes nothing.
    cancelled_ = true;
}

void AssetExportSession::exportAsynchronouslyWithCompletionHandler(Handler handler) {
    {
        std::lock_guard lock(mutex_);
        // A second start returns here, and its handler is never called.
        if (status_ != Status::Unknown) {
            return;
        }
        status_ = Status::Waiting;
    }
    callLog().record("export", {presetName_, outputFileType_});
    DispatchQueue::global(DispatchQueue::Priority::Background)
        ->async([self = shared_from_this(), handler = std::move(handler),
                 busy = assetExportsCounter().hold()]() mutable {
            self->run(handler);
            // After the handler, and after letting go of it and of the session: whoever waits for
            // exports waits for them, and finds what they held gone.
            handler = nullptr;
            self.reset();
            busy.reset();
        });
}

void AssetExportSession::run(const Handler& handler) {
    {
        std::lock_guard lock(mutex_);
        status_ = cancelled_ ? Status::Cancelled : Status::Exporting;
    }
    if (status() == Status::Exporting) {
        std::optional<Status> forced;
        {
            auto& end = assetExportForcedEnd();
            std::lock_guard lock(end.mutex);
            // Copied under the lock, so that the mutex is not held during the file copy.
            forced = end.status;
        }
        Status ended = forced.value_or(Status::Completed);
        std::optional<std::string> failure;
        // A forced Failed or Cancelled skips the copy, so no output is written.
        if (ended == Status::Completed) {
            failure = copyToOutput();
            if (failure) {
                ended = Status::Failed;
            }
        } else if (ended == Status::Failed) {
            failure = "the export failed";
        }
        // Status and error change under one lock. It is released before the handler runs, so the
        // handler can call status() and error().
        std::lock_guard lock(mutex_);
        status_ = cancelled_ ? Status::Cancelled : ended;
        error_ = status_ == Status::Failed ? failure.value_or(std::string()) : std::string();
    }
    if (handler) {
        handler();
    }
}

std::optional<std::string> AssetExportSession::copyToOutput() const {
    namespace fs = std::filesystem;
    std::error_code error;
    // The error_code overloads report trouble without throwing, so an unreadable path simply
    // counts as no movie.
    if (!fs::is_regular_file(inputURL_, error)) {
        return "no movie at " + inputURL_;
    }
    // As the platform's export: it never replaces a file at the output.
    if (outputURL_.empty() || fs::exists(outputURL_, error)) {
        return "the output cannot be written: " + outputURL_;
    }
    if (error = fileio::copyFileOwnerOnly(inputURL_, outputURL_, false); error) {
        return "the output cannot be written: " + error.message();
    }
    return std::nullopt;
}

}  // namespace parlivo
