/*
 * Takes a module from its address through transfer and unpacking to the rows that mark it present,
 * with callbacks from outside brought back as steps on one shared executor. Four collections
 * (transfers_, requesting_, pausing_, unpacking_) tell which stage an identity is in and are
 * touched only in those steps, so they need no lock; the mutex covers just the delegate and the
 * tips flag. Each transfer has its own number, and a callback whose number is no longer the
 * registered one is stale. Removing the entry from transfers_ is therefore how a pause cuts a
 * transfer off.
 */
#include "download/DownloadManager.h"

#include <spdlog/spdlog.h>

#include "api/NetworkService.h"
#include "books/BookFolder.h"
#include "books/BookPackageInstaller.h"
#include "books/UtilBooksOnLocal.h"
#include "download/DownloadChecks.h"
#include "download/ModelBookStoreShare.h"
#include "download/NetworkOfDownload.h"
#include "download/Resource_RecordOfKindsDownload.h"
#include "download/Util_RecordOfKindsDownload.h"
#include "download/V3_BooksOfDownloadManager.h"
#include "download/V3_DBAbountUnitsDownloadDao.h"
#include "platform/core/Clock.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/SingleInstance.h"

namespace parlivo {

namespace {

using Resource = Resource_RecordOfKindsDownload;
using Util = Util_RecordOfKindsDownload;
using Dao = V3_DBAbountUnitsDownloadDao;
using downloadchecks::isInterruption;
using downloadchecks::isUsableAddress;
using downloadchecks::readableResumeData;

std::shared_ptr<NetworkOfDownload> transport() {
    return NetworkOfDownload::sharedDownloadNetworkService();
}

// The executor of every download step.
std::shared_ptr<V3_BooksOfDownloadManager> steps() {
    return V3_BooksOfDownloadManager::shareManagerOfDownloadBook();
}

std::string eidOf(const std::string& identity) {
    return Resource::eidOfUnitsWithIdentity(identity);
}

std::string moduleOf(const std::string& identity) {
    return Resource::moduleOfUnitsWithIdentity(identity);
}

// Writes only the login user's module row, found by splitting the identity into book code and
// module. The download row is separate, so a state change meant for both needs a Util call as
// well.
void setUserState(const std::string& identity, std::int64_t state) {
    Dao::updateRecordOfUserBookUnit_unit_stateDown(eidOf(identity), moduleOf(identity), state);
}

// The book a finished module belongs to: the login user's module row names it; when that user
// signed in or out meanwhile, another user's row or the device's book row does.
std::optional<std::string> bookIdOfModule(const std::string& eid, const std::string& moduleName) {
    // A row with an empty book id counts as no answer, here and in both fallbacks, so the search
    // goes on.
    if (const auto row = Dao::bookUnitOfUserRecordWithEid_unitName(eid, moduleName);
        row && !row->bookId().empty()) {
        return row->bookId();
    }
    for (const auto& row : RecordOfUserUnitOfBookDownload::selectByPropertyMaps(
             {{"bookCode", eid}, {"unitName", moduleName}})) {
        if (!row->bookId().empty()) {
            return row->bookId();
        }
    }
    // The book's own row is matched by code alone, so it can still answer when no module row
    // exists.
    for (const auto& book : ModelBookStoreShare::selectByProperty_propertyValue("bookCode", eid)) {
        if (!book->bookId().empty()) {
            return book->bookId();
        }
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<DownloadManager> DownloadManager::shareManagerOfDownloadBook() {
    // The constructor is private, so the factory is passed in; the object must live in a
    // shared_ptr because the steps call shared_from_this().
    return SingleInstance<DownloadManager>::get(
        [] { return std::shared_ptr<DownloadManager>(new DownloadManager()); });
}

// Gives a strong pointer, or null when no delegate was set or it has been destroyed.
std::shared_ptr<V3_BooksOfDownloadManagerDelegate> DownloadManager::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void DownloadManager::setDelegate(const std::shared_ptr<V3_BooksOfDownloadManagerDelegate>& delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = delegate;
}

bool DownloadManager::isShowTipsOfUseWWan() const {
    std::lock_guard lock(mutex_);
    return isShowTipsOfUseWWan_;
}

void DownloadManager::setIsShowTipsOfUseWWan(bool show) {
    std::lock_guard lock(mutex_);
    isShowTipsOfUseWWan_ = show;
}

// ---- plumbing

void DownloadManager::post(std::function<void()> work) {
    steps()->runStep([self = shared_from_this(), work = std::move(work)] { work(); });
}

// The mutex is free again by the time the delegate is called, so the delegate may call
// setDelegate() from inside the callback. The strong pointer keeps it alive until the call
// returns.
void DownloadManager::tell(const std::function<void(V3_BooksOfDownloadManagerDelegate&)>& call) const {
    if (const auto target = delegate()) {
        call(*target);
    }
}

// resumeAfterPause_ is not consulted: an identity is added there only while it is also in
// pausing_.
bool DownloadManager::isInFlight(const std::string& identity) const {
    return transfers_.contains(identity) || requesting_.contains(identity) || pausing_.contains(identity) ||
           unpacking_.contains(identity);
}

// ---- starting

void DownloadManager::startModule(const std::string& eid, const std::string& moduleName) {
    if (!bookfolder::isSafePathComponent(eid) || !bookfolder::isSafePathComponent(moduleName)) {
        addressFailed(eid, moduleName);
        return;
    }
    const std::string identity = Resource::identityOfUnitWithBookEid_module(eid, moduleName);
    if (isInFlight(identity)) {
        return;
    }
    if (const auto row = Util::recordOfDownloadStateWithIdentity(identity)) {
        if (const auto resumeData = readableResumeData(row->tempLocation())) {
            startTransfer(identity, std::nullopt, *resumeData, nullptr);
            return;
        }
        if (isUsableAddress(row->onlineLocationUrl())) {
            Util::clearDownloadDataTotally(identity);  // a stored address is never reused
        }
    }
    // Also the way for a module without a download row; addressArrived() inserts the row once
    // there is an address to store.
    requestAddress(eid, moduleName);
}

void DownloadManager::requestAddress(const std::string& eid, const std::string& moduleName) {
    // Marked before the work leaves the queue, so a second start in the meantime is ignored.
    // addressArrived() removes the mark for a good and a bad reply alike.
    requesting_.insert(Resource::identityOfUnitWithBookEid_module(eid, moduleName));
    auto self = shared_from_this();
    auto executor = steps();
    executor->holdStep();
    DispatchQueue::main()->async([self, executor, eid, moduleName] {
        NetworkService::sharedNetworkService()->requestGetBookUnitMetaDataWithEid_moduleName_success_failure(
            eid, moduleName,
            [self, eid, moduleName](const std::optional<std::string>& location) {
                self->post(
                    [self, eid, moduleName, location] { self->addressArrived(eid, moduleName, location); });
            },
            [self, eid, moduleName](const HttpError&) {
                // The error is dropped and a missing address passed on instead, so both outcomes
                // meet in addressArrived(); a path that bypassed it would leave the module in
                // flight for good.
                self->post([self, eid, moduleName] { self->addressArrived(eid, moduleName, std::nullopt); });
            });
        // Released once the request is handed over, not when the reply comes; the reply is a
        // posted step of its own.
        executor->releaseStep();
    });
}

void DownloadManager::addressArrived(const std::string& eid, const std::string& moduleName,
                                     const std::optional<std::string>& location) {
    const std::string identity = Resource::identityOfUnitWithBookEid_module(eid, moduleName);
    // Removed before the reply is judged, so that a module whose address failed can be started
    // again.
    requesting_.erase(identity);
    if (!location || !isUsableAddress(*location)) {
        addressFailed(eid, moduleName);
        return;
    }
    // The row has to exist before startTransfer(), which reads its paths from it and does nothing
    // without one.
    Util::insertRecordOfDownloadWithResouce_identity(*location, identity);
    Util::updateRecordOfModulePath_moduleName(eid, moduleName);
    startTransfer(identity, *location, {}, nullptr);
    tell([&](auto& delegate) { delegate.requestTheBookLocationResult_withIdentity(*location, identity); });
}

// Also serves names that startModule() refused, so the user's row is addressed by the names as
// given and not by splitting the identity.
void DownloadManager::addressFailed(const std::string& eid, const std::string& moduleName) {
    const std::string identity = Resource::identityOfUnitWithBookEid_module(eid, moduleName);
    Util::updateRecordOfDownloadState_state(identity, DownloadTaskStateFailed);
    Dao::updateRecordOfUserBookUnit_unit_stateDown(eid, moduleName, DownloadTaskStateFailed);
    tell([&](auto& delegate) {
        delegate.requestTheBookLocationResultFailed_response(identity, std::nullopt);
    });
}

// ---- the transfer

void DownloadManager::startTransfer(const std::string& identity, const std::optional<std::string>& url,
                                    const Data& resumeData, const Value& params) {
    const auto row = Util::recordOfDownloadStateWithIdentity(identity);
    if (!row || transfers_.contains(identity)) {
        return;
    }
    const auto network = transport();
    // A transfer of this address that is still ending would swallow the new one's callbacks.
    if (resumeData.empty() && (!url || network->downloadTaskWithUrlLoaction(*url))) {
        return;
    }
    if (!resumeData.empty()) {
        Util::deleteFile(row->tempLocation());  // the new transfer owns what they kept
    }
    Util::updateRecordOfDownloadState_state(identity, DownloadTaskStateDuring);
    setUserState(identity, DownloadTaskStateDuring);
    // Numbers start at 1 and grow with each transfer. If transfer 1 is paused and the module
    // resumes as 2, late progress from 1 finds 2 in the map and is dropped. The number is
    // registered before the network call so that the first callback already matches.
    const std::uint64_t transfer = ++lastTransfer_;
    transfers_[identity] = transfer;
    auto self = shared_from_this();
    network
        ->downLoadBookWithLocation_zipPath_unZipPath_withIdentity_parameters_resumeData_progress_success_failure(
            url.value_or(""), row->zipLocation(), row->downloadDownLocation(), identity, params, resumeData,
            [self, identity, transfer](const DownloadProgress& progress) {
                self->post([self, identity, transfer, progress] {
                    self->transferProgress(identity, transfer, progress);
                });
            },
            [self, identity, transfer](const std::string& temporaryPath) {
                // The finished file must be copied before this returns.
                steps()->runStepNow([&] {
                    // The captures are references, which works only because this step finishes
                    // before the callback returns; a posted step could find temporaryPath gone.
                    self->downloadEndToUnPackThePath_withIdentity(temporaryPath, identity, transfer);
                });
            },
            [self, identity, transfer](const Data& data, const HttpError& error) {
                self->post([self, identity, transfer, data, error] {
                    self->transferFailed(identity, transfer, data, error);
                });
            });
}

void DownloadManager::transferProgress(const std::string& identity, std::uint64_t transfer,
                                       const DownloadProgress& progress) {
    const auto found = transfers_.find(identity);
    if (found == transfers_.end() || found->second != transfer) {
        return;
    }
    // Only progress that reaches the total is written to the rows: 40 of 100 goes to the delegate
    // alone, 100 of 100 also stores the progress and sets the user's row to the ending state.
    if (progress.completedUnitCount >= progress.totalUnitCount) {
        Util::updateRecordOfDownloadProgress_progress(identity, progress);
        setUserState(identity, DownloadTaskStateEnding);
    }
    tell([&](auto& delegate) { delegate.downloadTheProgressOfTheTask_downProgressObj(identity, progress); });
}

void DownloadManager::transferFailed(const std::string& identity, std::uint64_t transfer,
                                     const Data& resumeData, const HttpError& error) {
    const auto found = transfers_.find(identity);
    const bool isCurrent = found != transfers_.end() && found->second == transfer;
    const auto client = transport()->serviceManagerOfDownLoad();
    if (isCurrent) {
        transfers_.erase(found);
        if (!isInterruption(error.code)) {
            // A real failure gives up the partial data, so the next start asks for a new address.
            // An interruption skips this block and goes on to keep its data below.
            client->discardResumeData(resumeData);
            moduleFailed(identity, error);
            return;
        }
    }
    if (resumeData.empty()) {
        return;
    }
    const auto row = Util::recordOfDownloadStateWithIdentity(identity);
    // A transfer stopped by a pause has its resume data written by the pause, unless the
    // network took it down first.
    if (row && !row->tempLocation().empty() &&
        (isCurrent || (!transfers_.contains(identity) && !readableResumeData(row->tempLocation())))) {
        // If the current transfer loses its connection, its data is written here. If transfer 1
        // was paused and the module already runs as 2, the late data of 1 is discarded, as it is
        // when the pause has left a readable file.
        Util::writeResumeDataFile(row->tempLocation(), resumeData);
    } else {
        client->discardResumeData(resumeData);
    }
}

// ---- the finished file and unpacking

void DownloadManager::downloadEndToUnPackThePath_withIdentity(const std::string& path,
                                                              const std::string& identity,
                                                              std::uint64_t transfer) {
    const auto found = transfers_.find(identity);
    if (found == transfers_.end() || found->second != transfer) {
        return;  // stopped meanwhile: the file is not wanted
    }
    // The transfer is over whatever follows. Until unpacking_ takes the identity it is in no
    // collection, which goes unnoticed because both changes happen within one step.
    transfers_.erase(found);
    const auto row = Util::recordOfDownloadStateWithIdentity(identity);
    if (!row || row->downloadState() == DownloadTaskStateDeletePending) {
        return;
    }
    if (row->downloadState() == DownloadTaskStateCleared) {
        clearedAtTheEnd(identity);
    } else if (transport()->downloadEndToZip_zipPath(path, row->zipLocation())) {
        resumeUnPackOperationOfToUnZipPathWithIdentity_pathOfZip_unZipPath(identity, row->zipLocation(),
                                                                           row->downloadDownLocation());
    } else {
        downloadFailedOfWhichWithIdentity_error(identity, std::nullopt);
    }
}

void DownloadManager::resumeUnPackOperationOfToUnZipPathWithIdentity_pathOfZip_unZipPath(
    const std::string& identity, const std::string& zipPath, const std::string& unZipPath) {
    // Keeps the module in flight while the archive is unpacked on a global queue. The work there
    // touches no member collection; it only brings its result back through post().
    unpacking_.insert(identity);
    auto self = shared_from_this();
    auto executor = steps();
    executor->holdStep();
    DispatchQueue::global(DispatchQueue::Priority::High)
        ->async([self, executor, identity, zipPath, unZipPath] {
            Unpacked result = Unpacked::ZipMissing;
            if (Resource::pathIsExistInLocal(zipPath)) {
                result = BookPackageInstaller::unpackModule(zipPath, unZipPath) ? Unpacked::Whole
                                                                                : Unpacked::Broken;
            }
            self->post([self, identity, result] { self->unpackingEnded(identity, result); });
            executor->releaseStep();
        });
}

void DownloadManager::unpackingEnded(const std::string& identity, Unpacked result) {
    unpacking_.erase(identity);
    // Read afresh, because the row may have been deleted, or marked for deletion or clearing,
    // while the unpacking ran outside the queue.
    const auto row = Util::recordOfDownloadStateWithIdentity(identity);
    if (!row || row->downloadState() == DownloadTaskStateDeletePending) {
        return;
    }
    // The archive's own failures are judged before the cleared state, so a broken archive is
    // reported as failed even if the row was cleared meanwhile.
    if (result == Unpacked::ZipMissing) {
        downloadFailedOfWhichWithIdentity_error(identity, std::nullopt);
    } else if (result == Unpacked::Broken) {
        moduleFailed(identity, std::nullopt);
    } else if (row->downloadState() == DownloadTaskStateCleared) {
        clearedAtTheEnd(identity);
    } else if (cacheSuccessWithDownloadTask(identity)) {
        tell([&](auto& delegate) { delegate.cacheSuccessOfTheTask_response(identity, std::nullopt); });
    } else {
        downloadFailedOfWhichWithIdentity_error(identity, std::nullopt);
    }
}

// Ends a download whose row was set to cleared while it was still running, found either when the
// file arrives or after unpacking. The delegate hears of a deletion, neither a success nor a
// failure.
void DownloadManager::clearedAtTheEnd(const std::string& identity) {
    Util::clearDownloadDataTotally(identity);
    Util::updateRecordOfDownloadState_state(identity, DownloadTaskStatePause);
    tell([&](auto& delegate) { delegate.cacheDataIsHasDelete_isDelete(identity, true); });
}

bool DownloadManager::cacheSuccessWithDownloadTask(const std::string& identity) {
    const std::string eid = eidOf(identity);
    const std::string moduleName = moduleOf(identity);
    const auto bookId = bookIdOfModule(eid, moduleName);
    if (!bookId) {
        spdlog::warn("module {} of book {} has no book id: not recorded as present", moduleName, eid);
        // Returns before any row is written, so nothing is half recorded; unpackingEnded() turns
        // the false into a failed download.
        return false;
    }
    Util::downloadDownTheTaskWithIdentity(identity);
    const double now = Clock::currentTime();
    UtilBooksOnLocal::insertBookStoreUnitDownloadWithId_unitName_downloadTime(*bookId, moduleName, now);
    UtilBooksOnLocal::insertBookStoreDownloadRecordWithId_moduleName_downloadTime(*bookId, moduleName, now);
    UtilBooksOnLocal::insertBookOnLocalRecordWithId_moduleName_downloadTime(*bookId, moduleName, now);
    Dao::downLoadTheBookCode_unit(eid, moduleName);
    return true;
}

void DownloadManager::downloadFailedOfWhichWithIdentity_error(const std::string& identity,
                                                              const std::optional<HttpError>& error) {
    // The delegate is told last, so it finds the failed state written and the data cleared.
    Util::updateRecordOfDownloadState_state(identity, DownloadTaskStateFailed);
    Util::clearDownloadDataTotally(identity);
    tell([&](auto& delegate) { delegate.downloadFailedOfTheTask_response(identity, error); });
}

void DownloadManager::moduleFailed(const std::string& identity, const std::optional<HttpError>& error) {
    setUserState(identity, DownloadTaskStateFailed);
    downloadFailedOfWhichWithIdentity_error(identity, error);
}

// ---- pausing and resuming

void DownloadManager::pause(const std::string& identity, const std::string& bookId, bool refuseEnding,
                            Callback success, Callback fail) {
    const auto row = Util::recordOfDownloadStateWithIdentity(identity);
    if (!row || (refuseEnding && isEndingState(row->downloadState())) || pausing_.contains(identity)) {
        fail();
        return;
    }
    const std::string eid = eidOf(identity);
    const std::string moduleName = moduleOf(identity);
    if (Dao::bookUnitIsInLocal_eid_unitName(bookId, eid, moduleName)) {
        Util::downloadDownTheTaskWithIdentity(identity);
        Dao::downLoadTheBookCode_unit(eid, moduleName);
        fail();
        return;
    }
    // From here the transfer is stale: its progress is dropped, a file that still finishes is not
    // unpacked, and the error from stopping it does not mark the module failed. pausing_ takes
    // over at once, so no new start slips in before the pause is done.
    transfers_.erase(identity);
    pausing_.insert(identity);
    auto self = shared_from_this();
    auto executor = steps();
    executor->holdStep();
    transport()->pauseTheDownloadTask_cachePath_withSuccessPause_isFailPause(
        row->onlineLocationUrl(), row->tempLocation(),
        [self, executor, identity, success = std::move(success)] {
            self->post([self, identity, success] {
                // Must come before the resume below, which would otherwise see a pause under way,
                // queue itself again and never start.
                self->pausing_.erase(identity);
                Util::updateRecordOfDownloadState_state(identity, DownloadTaskStatePause);
                setUserState(identity, DownloadTaskStatePause);
                success();
                // A resume that came during the pause was already answered with success, hence the
                // empty callbacks. However many came, the set holds one entry and one restart
                // follows.
                if (self->resumeAfterPause_.erase(identity) > 0) {
                    self->resume(
                        identity, [] {}, [] {});
                }
            });
            executor->releaseStep();
        },
        nullptr);
}

void DownloadManager::resume(const std::string& identity, Callback success, Callback fail) {
    const auto row = Util::recordOfDownloadStateWithIdentity(identity);
    if (!row) {
        setUserState(identity, DownloadTaskStateFailed);
        fail();
        return;
    }
    // Has to precede the in-flight check, which also covers pausing_ and would drop the request
    // without an answer.
    if (pausing_.contains(identity)) {
        resumeAfterPause_.insert(identity);
        success();
        return;
    }
    if (isInFlight(identity)) {
        return;
    }
    if (const auto resumeData = readableResumeData(row->tempLocation())) {
        startTransfer(identity, std::nullopt, *resumeData, nullptr);
    } else {
        startModule(eidOf(identity), moduleOf(identity));
    }
    success();
}

}  // namespace parlivo
