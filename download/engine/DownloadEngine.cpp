/*
 * Runs downloads by identity through transfer, pause, resume, unpacking and failure, and reports
 * to a weakly held delegate. Two numbers sort out late callbacks: a transfer number tells whether
 * a callback belongs to the transfer now running, and a generation per identity tells whether the
 * data were cleared since. The mutex guards only the delegate and the prompt flag; callbacks from
 * the transport and the extraction queue enter through runStep or runStepNow before they touch the
 * other state. Work sent elsewhere is bracketed by holdStep and releaseStep.
 */
#include "download/engine/DownloadEngine.h"

#include "download/engine/DownloadChecks.h"
#include "download/engine/NetworkOfDownload.h"
#include "download/engine/PackageUnpacker.h"
#include "download/store/Util_RecordOfKindsDownload.h"
#include "library/DownloadTaskState.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/WeakCallback.h"
#include "platform/net/HttpError.h"

namespace parlivo {

namespace {

using Resource = Resource_RecordOfKindsDownload;
using Util = Util_RecordOfKindsDownload;
using downloadchecks::isInterruption;
using downloadchecks::readableResumeData;

}  // namespace

std::shared_ptr<V3_BooksOfDownloadManagerDelegate> DownloadEngine::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void DownloadEngine::setDelegate(const std::shared_ptr<V3_BooksOfDownloadManagerDelegate>& delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = delegate;
}

bool DownloadEngine::isShowTipsOfUseWWan() const {
    std::lock_guard lock(mutex_);
    return isShowTipsOfUseWWan_;
}

void DownloadEngine::setIsShowTipsOfUseWWan(bool show) {
    std::lock_guard lock(mutex_);
    isShowTipsOfUseWWan_ = show;
}

// Empty here. setState, progressArrived and endInFailure call it with the state they reach, while
// clearedAtTheEnd and downloadFailedOfWhichWithIdentity_error write theirs without it.
void DownloadEngine::followState(const std::string&, std::int64_t) {}

std::shared_ptr<NetworkOfDownload> DownloadEngine::transport() const {
    return NetworkOfDownload::sharedDownloadNetworkService();
}

// No value means there is no record at all; an empty string means a record without a file path.
// startTransfer refuses only the first, while transferFailed can store nothing in either case.
std::optional<std::string> DownloadEngine::resumeFileOf(const std::string& identity) const {
    const auto row = Util::recordOfDownloadStateWithIdentity(identity);
    return row ? std::optional(row->tempLocation()) : std::nullopt;
}

// A lost connection gives false and so ends as a failure, but failKeepingWhatArrived still keeps
// its bytes.
bool DownloadEngine::keepsDownloadAfter(int code) const {
    return isInterruption(code);
}

// ---- plumbing

void DownloadEngine::tell(const std::function<void(V3_BooksOfDownloadManagerDelegate&)>& call) const {
    // delegate() has released the mutex by the time the call is made, so the delegate may use the
    // locking accessors, and the local pointer keeps it alive meanwhile.
    if (const auto target = delegate()) {
        call(*target);
    }
}

// The hold is taken before the work is queued and released only after it has run; the captured
// self keeps the engine alive until then.
void DownloadEngine::postToMain(std::function<void()> work) {
    holdStep();
    DispatchQueue::main()->async([self = shared_from_this(), work = std::move(work)] {
        work();
        self->releaseStep();
    });
}

// Covers the gaps between phases too: a stopped transfer is already out of transfers_ but counts
// until its pause is complete.
bool DownloadEngine::isInFlight(const std::string& identity) const {
    return transfers_.contains(identity) || requesting_.contains(identity) || pausing_.contains(identity) ||
           unpacking_.contains(identity);
}

// An identity never cleared has generation 0, and asking does not add an entry.
std::uint64_t DownloadEngine::generationOf(const std::string& identity) const {
    const auto found = generations_.find(identity);
    return found == generations_.end() ? 0 : found->second;
}

void DownloadEngine::dropWhatIsOnTheWay(const std::string& identity) {
    // Work that noted 0 finds 1 after the first call and knows its data are no longer wanted.
    ++generations_[identity];
}

void DownloadEngine::clearData(const std::string& identity) {
    // Raised along with the clearing, so that resume data still on their way are not written back
    // for a cleared download.
    dropWhatIsOnTheWay(identity);
    Util::clearDownloadDataTotally(identity);
}

void DownloadEngine::setState(const std::string& identity, std::int64_t state) {
    Util::updateRecordOfDownloadState_state(identity, state);
    followState(identity, state);
}

// ---- the transfer

void DownloadEngine::startTransfer(const std::string& identity, const std::optional<std::string>& url,
                                   const Data& resumeData, const Value& params) {
    // Without a record, or with a transfer of this identity already running, nothing starts and no
    // callback follows. With resume data the address may be missing; without them it is required.
    const auto resumeFile = resumeFileOf(identity);
    if (!resumeFile || transfers_.contains(identity)) {
        return;
    }
    const auto network = transport();
    // A transfer of this address that is still ending would swallow the new one's callbacks.
    if (resumeData.empty() && (!url || network->downloadTaskWithUrlLoaction(*url))) {
        return;
    }
    if (!resumeData.empty()) {
        Util::deleteFile(*resumeFile);  // the new transfer owns what they kept
    }
    setState(identity, DownloadTaskStateDuring);
    // One counter serves all identities. If transfer 7 is stopped and its successor is 8, a late
    // callback carrying 7 no longer matches.
    const std::uint64_t transfer = ++lastTransfer_;
    const std::uint64_t generation = generationOf(identity);
    transfers_[identity] = transfer;
    // The transport keeps these beyond the transfer, on its own thread: they must not keep the
    // engine, whose last hold could then end there.
    const std::weak_ptr<DownloadEngine> weak = weak_from_this();
    network
        ->downLoadBookWithLocation_zipPath_unZipPath_withIdentity_parameters_resumeData_progress_success_failure(
            url.value_or(""), {}, {}, identity, params, resumeData,
            weakCallback(weak,
                         [this, identity, transfer](const DownloadProgress& progress) {
                             runStep([self = shared_from_this(), identity, transfer, progress] {
                                 self->transferProgress(identity, transfer, progress);
                             });
                         }),
            weakCallback(weak,
                         [this, identity, transfer](const std::string& temporaryPath) {
                             // The finished file must be taken over before this returns.
                             runStepNow([&] { transferEnded(temporaryPath, identity, transfer); });
                         }),
            weakCallback(
                weak, [this, identity, transfer, generation](const Data& data, const HttpError& error) {
                    runStep([self = shared_from_this(), identity, transfer, generation, data, error] {
                        self->transferFailed(identity, transfer, generation, data, error);
                    });
                }));
}

void DownloadEngine::transferProgress(const std::string& identity, std::uint64_t transfer,
                                      const DownloadProgress& progress) {
    const auto found = transfers_.find(identity);
    if (found == transfers_.end() || found->second != transfer) {
        return;
    }
    progressArrived(identity, progress);
}

void DownloadEngine::progressArrived(const std::string& identity, const DownloadProgress& progress) {
    // A report of 40 out of 100 reaches only the delegate; 100 out of 100 is also written to the
    // record, followed by the ending state.
    if (progress.completedUnitCount >= progress.totalUnitCount) {
        Util::updateRecordOfDownloadProgress_progress(identity, progress);
        followState(identity, DownloadTaskStateEnding);
    }
    tell([&](auto& delegate) { delegate.downloadTheProgressOfTheTask_downProgressObj(identity, progress); });
}

// Handles both the running transfer and one already stopped or replaced. Only the running one can
// fail the download; for the other, the resume data are all that is left to settle. They are
// written to the record's file or discarded through the client.
void DownloadEngine::transferFailed(const std::string& identity, std::uint64_t transfer,
                                    std::uint64_t generation, const Data& resumeData,
                                    const HttpError& error) {
    const auto found = transfers_.find(identity);
    const bool isCurrent = found != transfers_.end() && found->second == transfer;
    const auto client = transport()->serviceManagerOfDownLoad();
    if (isCurrent) {
        transfers_.erase(found);
        if (!keepsDownloadAfter(error.code)) {
            failKeepingWhatArrived(identity, error, resumeData);
            return;
        }
    }
    if (resumeData.empty()) {
        return;
    }
    const auto resumeFile = resumeFileOf(identity);
    // With no place to store them, or with the data cleared since the transfer began, the resume
    // data are discarded.
    if (!resumeFile || resumeFile->empty() || generation != generationOf(identity)) {
        client->discardResumeData(resumeData);
        return;
    }
    // A transfer stopped by a pause has its resume data written by the pause, unless the
    // network took it down first; a resumed transfer owns them from then on.
    if (isCurrent || (!transfers_.contains(identity) && !readableResumeData(*resumeFile))) {
        Util::writeResumeDataFile(*resumeFile, resumeData);
    }
}

void DownloadEngine::failKeepingWhatArrived(const std::string& identity, const HttpError& error,
                                            const Data& resumeData) {
    const auto client = transport()->serviceManagerOfDownLoad();
    // A connection the server dropped leaves good bytes: the failed download keeps them, so
    // that loading it again asks only for the rest. Any other failure starts afresh.
    const bool keep = error.code == kHttpErrorNetworkConnectionLost && !resumeData.empty();
    if (!keep) {
        client->discardResumeData(resumeData);
    }
    // endInFailure clears the download's data, so the resume data are written after it; written
    // before, they would be exposed to that clearing.
    endInFailure(identity, error);
    if (!keep) {
        return;
    }
    // Looked up after the clearing, so a record that is gone by then leads to discarding and not
    // to writing.
    const auto resumeFile = resumeFileOf(identity);
    if (resumeFile && !resumeFile->empty()) {
        Util::writeResumeDataFile(*resumeFile, resumeData);
    } else {
        client->discardResumeData(resumeData);
    }
}

void DownloadEngine::transferEnded(const std::string& temporaryPath, const std::string& identity,
                                   std::uint64_t transfer) {
    const auto found = transfers_.find(identity);
    if (found == transfers_.end() || found->second != transfer) {
        return;  // stopped meanwhile: the file is not wanted
    }
    // Taken out first, so finishedFile_ finds the identity no longer transferring.
    transfers_.erase(found);
    finishedFile_(temporaryPath, identity);
}

// ---- pausing and resuming

void DownloadEngine::stopTransfer(const std::string& identity, const std::string& tempLocation,
                                  std::function<void()> then) {
    // Erasing the number first makes later progress, finish or failure callbacks of this transfer
    // count as not current. pausing_ then keeps the identity in flight until the resume data are
    // settled.
    transfers_.erase(identity);
    pausing_.insert(identity);
    const std::uint64_t generation = generationOf(identity);
    holdStep();
    transport()->pauseTransferOf(
        identity, tempLocation,
        weakCallback(weak_from_this(), [this, identity, tempLocation, generation, then = std::move(then)] {
            runStep([self = shared_from_this(), identity, tempLocation, generation, then] {
                // Cleared before the resume further down, because resumeTransfer only queues a
                // resume for an identity that is still pausing.
                self->pausing_.erase(identity);
                if (generation != self->generationOf(identity)) {
                    Util::deleteResumeDataFile(tempLocation);  // deleted or cleared meanwhile
                }
                then();
                // Erasing takes the request out as it is read, so it is honoured once. It comes
                // after then(), which sees the pause completed.
                if (self->resumeAfterPause_.erase(identity) > 0) {
                    self->resume(
                        identity, [] {}, [] {});
                }
            });
            releaseStep();
        }));
}

void DownloadEngine::discardTransfer(const std::string& identity) {
    if (!transfers_.contains(identity)) {
        return;
    }
    // The stop notes, say, generation 3 and the next call makes it 4. When the pause completes,
    // the mismatch deletes the file; raised beforehand, both would be 4 and the file would stay.
    stopTransfer(identity, resumeFileOf(identity).value_or(""), [] {});
    // After the stop took its generation: the resume data it writes are deleted.
    dropWhatIsOnTheWay(identity);
}

void DownloadEngine::resumeTransfer(const std::string& identity, const std::string& resumeFile,
                                    const Callback& success, const std::function<void()>& restart) {
    // Must precede the isInFlight check, which is also true while pausing and would lose the
    // request. Success is reported at once, and the resume itself follows when the pause
    // completes.
    if (pausing_.contains(identity)) {
        resumeAfterPause_.insert(identity);
        success();
        return;
    }
    if (isInFlight(identity)) {
        return;
    }
    // Readable resume data need no address, so none is passed. A missing, empty or unreadable file
    // leaves it to restart to begin afresh.
    if (const auto resumeData = readableResumeData(resumeFile)) {
        startTransfer(identity, std::nullopt, *resumeData, nullptr);
    } else {
        restart();
    }
    success();
}

void DownloadEngine::unpackOffTheQueue(const std::string& identity, std::function<bool()> unpack,
                                       std::function<void(bool unpacked)> ended) {
    // Keeps the identity in flight during extraction, when it is no longer in transfers_.
    unpacking_.insert(identity);
    holdStep();
    // unpack runs on the extraction queue and must not touch the engine's state; ended runs in a
    // step and may. Unlike the transfer callbacks, this work holds the engine strongly until it is
    // done.
    PackageUnpacker::shared()->extractionQueue()->async(
        [self = shared_from_this(), identity, unpack = std::move(unpack), ended = std::move(ended)] {
            const bool unpacked = unpack();
            self->runStep([self, identity, ended, unpacked] {
                self->unpacking_.erase(identity);
                ended(unpacked);
            });
            self->releaseStep();
        });
}

// ---- ends

void DownloadEngine::clearedAtTheEnd(const std::string& identity) {
    clearData(identity);
    Util::updateRecordOfDownloadState_state(identity, DownloadTaskStatePause);
    tell([&](auto& delegate) { delegate.cacheDataIsHasDelete_isDelete(identity, true); });
}

void DownloadEngine::downloadFailedOfWhichWithIdentity_error(const std::string& identity,
                                                             const std::optional<HttpError>& error) {
    Util::updateRecordOfDownloadState_state(identity, DownloadTaskStateFailed);
    clearData(identity);
    tell([&](auto& delegate) { delegate.downloadFailedOfTheTask_response(identity, error); });
}

// followState hears of the failure before the call after it clears the data and tells the
// delegate.
void DownloadEngine::endInFailure(const std::string& identity, const std::optional<HttpError>& error) {
    followState(identity, DownloadTaskStateFailed);
    downloadFailedOfWhichWithIdentity_error(identity, error);
}

void DownloadEngine::cacheDeleteWithDownloadTask(const std::string& identity) {
    // Identities of any other kind are left untouched, and the delegate hears nothing.
    if (Resource::taskKindOfDownload(identity) != DownloadTaskKindBook) {
        return;
    }
    clearData(identity);
    Util::downloadDownTheTaskWithIdentity(identity);
    // The refresh callback is empty; the delegate learns of the deletion from the call below.
    Util::deleteUserShelfBookCombineLocalResourceWithEid_finishRefreshView(
        Resource::bookEidWithIdentity(identity), [] {});
    tell([&](auto& delegate) { delegate.deleteTaskOfCache(identity); });
}

}  // namespace parlivo
