/*
 * Downloads whole books: it asks the content server for a package address, transfers the package,
 * unpacks it into the book's folder and records the book as present. Calls that start, pause or
 * resume a download queue a step on the queue of V3_BooksOfDownloadManager, while the base engine
 * runs the transfers and calls back through the hooks. The running-download row carries address,
 * progress and state from step to step and is deleted once the book is recorded. Outcomes go to a
 * weakly held delegate, and for pausing and resuming also to callbacks.
 */
#include "download/engine/NetWorkServiceOfDownload.h"

#include <filesystem>

#include "api/ContentServerRequest.h"
#include "api/EndpointPaths.h"
#include "download/engine/DownloadChecks.h"
#include "download/engine/NetworkOfDownload.h"
#include "download/engine/V3_BooksOfDownloadManager.h"
#include "download/store/ModuleRows.h"
#include "download/store/Util_RecordOfKindsDownload.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ServerSettings.h"
#include "foundation/text/UtilMethod.h"
#include "library/BookFolder.h"
#include "library/BookPackageInstaller.h"
#include "library/DownloadTaskState.h"
#include "library/ModelBookStoreShare.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/Clock.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Text.h"

namespace parlivo {

namespace {

namespace fs = std::filesystem;
using Util = Util_RecordOfKindsDownload;
using downloadchecks::isUsableAddress;
using downloadchecks::readableResumeData;

// A pause is refused from this fraction on: a row at 0.90 can still be paused, one at 0.99 cannot.
constexpr float kUnpausableProgress = 0.98f;

// Selects by book id alone, so rows of other users count too. The lookups that concern only the
// login user filter by userId themselves.
UserDownloadRunningRecord::Records rowsOfBook(const std::string& bookId) {
    return UserDownloadRunningRecord::selectByProperty_propertyValue("bookId", bookId);
}

// The book's resume file, package and folder; empty for a book id that cannot name a folder.
std::string resumeFile(const std::string& bookId) {
    return bookfolder::isSafePathComponent(bookId)
               ? UtilBooksOnLocal::bookCacheDirectoryOfLocalWithBookId(bookId)
               : std::string();
}

std::string packageFile(const std::string& bookId) {
    return bookfolder::entryInBooksFolder(bookId, ".zip");
}

std::string bookFolder(const std::string& bookId) {
    return bookfolder::pathInBooksFolder(bookId).value_or("");
}

Value previewParameters(const std::string& id) {
    Value parameters = contentserver::timedParameters();
    parameters["id"] = id;
    parameters["mode"] = "preview";
    return parameters;
}

// Without a login (user id 0) the preview form is sent whatever mode was asked for. With a login,
// any mode but "preview" asks for "all" and adds the user and the device.
Value metaParameters(const std::string& eid, const std::string& mode) {
    const std::int32_t userId = ConfigGlobal::loginUserId();
    if (mode == "preview" || userId == 0) {
        return previewParameters(eid);
    }
    Value parameters = contentserver::timedParameters();
    parameters["id"] = eid;
    parameters["mode"] = "all";
    parameters["user_eid"] = userId;
    parameters["device_type"] = UtilMethod::deviceIsIphone() ? "mobile" : "pad";
    parameters["device"] = UtilMethod::deviceUUId();
    return parameters;
}

// The stored address is the book's whole package on the package host, whatever its query.
bool isPackageAddressOfBook(const std::string& stored, const std::string& bookCode) {
    // Only the part before the first '?' is compared, so an address that differs from the package
    // address just in its query still matches. Without a '?' the whole string is compared.
    return stored.substr(0, stored.find('?')) == ServerSettings::wholeBookPackageUrl(bookCode);
}

}  // namespace

std::shared_ptr<NetWorkServiceOfDownload> NetWorkServiceOfDownload::sharedNetworkServiceOfDownload() {
    return SingleInstance<NetWorkServiceOfDownload>::get();
}

NetWorkServiceOfDownload::NetWorkServiceOfDownload()
    : DownloadEngine([this](const std::string& temporaryPath, const std::string& bookId) {
          // Capturing plain `this` is enough, since the engine holding the callback is the base
          // part of this same object.
          downloadDownWithPath_withBook(temporaryPath, bookId);
      }),
      transport_(std::make_shared<NetworkOfDownload>()) {}

std::shared_ptr<DownloadBooksDelegate> NetWorkServiceOfDownload::delegate() const {
    std::lock_guard lock(delegateMutex_);
    return delegate_.lock();
}

void NetWorkServiceOfDownload::setDelegate(const std::shared_ptr<DownloadBooksDelegate>& delegate) {
    std::lock_guard lock(delegateMutex_);
    delegate_ = delegate;
}

std::shared_ptr<HttpClient> NetWorkServiceOfDownload::serviceDownloadManager() const {
    return transport_->serviceManagerOfDownLoad();
}

// delegate() returns a strong pointer and has released its lock by then. The delegate therefore
// stays alive during the call and may call setDelegate without a deadlock.
void NetWorkServiceOfDownload::tellBooks(const std::function<void(DownloadBooksDelegate&)>& call) const {
    if (const auto target = delegate()) {
        call(*target);
    }
}

// ---- the engine's hooks

void NetWorkServiceOfDownload::runStep(std::function<void()> work) {
    // The queued step holds a strong reference, so the service outlives work that uses plain
    // `this`. Steps share the book manager's queue, which is why its count of pending steps covers
    // this service too.
    V3_BooksOfDownloadManager::shareManagerOfDownloadBook()->runStep(
        [self = shared_from_this(), work = std::move(work)] { work(); });
}

void NetWorkServiceOfDownload::runStepNow(const std::function<void()>& work) {
    V3_BooksOfDownloadManager::shareManagerOfDownloadBook()->runStepNow(work);
}

void NetWorkServiceOfDownload::holdStep() {
    V3_BooksOfDownloadManager::shareManagerOfDownloadBook()->holdStep();
}

void NetWorkServiceOfDownload::releaseStep() {
    V3_BooksOfDownloadManager::shareManagerOfDownloadBook()->releaseStep();
}

std::shared_ptr<NetworkOfDownload> NetWorkServiceOfDownload::transport() const {
    return transport_;
}

// No row gives no value at all, while a row whose book id cannot name a folder gives an empty
// path. Callers can tell the two apart.
std::optional<std::string> NetWorkServiceOfDownload::resumeFileOf(const std::string& bookId) const {
    return rowsOfBook(bookId).empty() ? std::nullopt : std::optional(resumeFile(bookId));
}

void NetWorkServiceOfDownload::setState(const std::string& bookId, std::int64_t state) {
    updateDownloadBookState_state(bookId, state);
}

void NetWorkServiceOfDownload::progressArrived(const std::string& bookId, const DownloadProgress& progress) {
    // An unknown or zero total counts as no progress and avoids a division by zero. 50 of 200
    // units give 0.25.
    const float ratio = progress.totalUnitCount >= 1 ? static_cast<float>(progress.completedUnitCount) /
                                                           static_cast<float>(progress.totalUnitCount)
                                                     : 0.0f;
    // A complete transfer moves the row to the unzip state before the delegate hears of the
    // progress, so a delegate that reads the row sees the new state.
    if (ratio >= 1) {
        updateDownloadBookState_state(bookId, DownloadTaskStateUnZip);
    }
    updateDownloadBookProgress_progress(bookId, ratio);
    tellBooks([&](auto& delegate) {
        delegate.downloadTheProgressOfBook_progress_downProgressObj(bookId, ratio, progress);
    });
}

bool NetWorkServiceOfDownload::keepsDownloadAfter(int code) const {
    return downloadchecks::keepsWhatArrived(code);
}

// Drops what is still on the way first, then marks the row and removes the resume file, the
// package and the folder. The row itself stays, in the failed state, and the delegate is told
// last, when the clean-up is done.
void NetWorkServiceOfDownload::endInFailure(const std::string& bookId,
                                            const std::optional<HttpError>& error) {
    dropWhatIsOnTheWay(bookId);
    updateDownloadBookState_state(bookId, DownloadTaskStateFailed);
    Util::deleteResumeDataFile(resumeFile(bookId));
    bookfolder::removeInBooksFolder(packageFile(bookId));
    bookfolder::removeInBooksFolder(bookFolder(bookId));
    tellBooks([&](auto& delegate) { delegate.downloadFailedOfBook_response(bookId, error); });
}

// ---- the address

void NetWorkServiceOfDownload::requestGetBookMetaDataWithBookId_withEid_withMode(const std::string& bookId,
                                                                                 const std::string& eid,
                                                                                 const std::string& mode) {
    // The parameters are built in the capture, on the calling thread, so they describe the user
    // logged in at the time of the call and not when the step runs.
    runStep([this, bookId, eid, parameters = metaParameters(eid, mode)] {
        requestAddress(bookId, eid, parameters, false);
    });
}

void NetWorkServiceOfDownload::requestGetBookMetaDataWithBookId_withMode(const std::string& bookId,
                                                                         const std::string&) {
    // The mode is not read: the book id serves as the content id as well, and the parameters are
    // those of a preview.
    runStep([this, bookId] { requestAddress(bookId, bookId, previewParameters(bookId), true); });
}

void NetWorkServiceOfDownload::requestAddress(const std::string& bookId, const std::string& eid,
                                              const Value& parameters, bool isPreviewOfId) {
    // A refused id takes the same path as a reply without address or error. With isPreviewOfId
    // set, the delegate therefore gets an empty address as a result; otherwise it gets a failure
    // without an error.
    if (!bookfolder::isSafePathComponent(bookId)) {
        addressArrived(bookId, std::nullopt, std::nullopt, isPreviewOfId);
        return;
    }
    if (isInFlight(bookId)) {
        return;
    }
    // Remembered for a later resume, which needs the code to recognise the stored address or to
    // ask for a new one.
    bookCodes_[bookId] = eid;
    // Marked before the request leaves the queue, so the book already counts as requesting while
    // the main thread sends it. Both replies return to the queue and take the mark away before
    // they are handled.
    requesting_.insert(bookId);
    postToMain([self = sharedSelf<NetWorkServiceOfDownload>(), bookId, eid, parameters, isPreviewOfId] {
        contentserver::requestPackageLocation(
            contentserver::bookResourceUrl(eid, endpoint::kBookMetaResource), parameters,
            [self, bookId, isPreviewOfId](const std::optional<std::string>& location) {
                self->runStep([self, bookId, location, isPreviewOfId] {
                    self->requesting_.erase(bookId);
                    self->addressArrived(bookId, location, std::nullopt, isPreviewOfId);
                });
            },
            [self, bookId, isPreviewOfId](const HttpError& error) {
                self->runStep([self, bookId, error, isPreviewOfId] {
                    self->requesting_.erase(bookId);
                    self->addressArrived(bookId, std::nullopt, error, isPreviewOfId);
                });
            });
    });
}

void NetWorkServiceOfDownload::addressArrived(const std::string& bookId,
                                              const std::optional<std::string>& location,
                                              const std::optional<HttpError>& error, bool isPreviewOfId) {
    if (location && isUsableAddress(*location)) {
        // The row is written before the transfer starts, because progress and state updates only
        // change rows that exist. It begins at progress 0 in the prepare state with the new
        // address.
        insertDownloadRunningBookInfo_progress_location_state(bookId, 0, *location, DownloadTaskStatePrepare);
        startTransfer(bookId, *location, {}, nullptr);
        tellBooks(
            [&](auto& delegate) { delegate.requestTheBookLocationResult_withBookId(*location, bookId); });
    } else if (isPreviewOfId && !error) {
        // The preview of a book id reports whatever address came, and fetches none of these.
        tellBooks([&](auto& delegate) {
            delegate.requestTheBookLocationResult_withBookId(location.value_or(""), bookId);
        });
    } else {
        tellBooks(
            [&](auto& delegate) { delegate.requestTheBookLocationResultFailed_response(bookId, error); });
    }
}

void NetWorkServiceOfDownload::requestDownLoadBookWithLocation_bookId_parameters_resumeData(
    const std::optional<std::string>& location, const std::string& bookId, const Value& parameters,
    const Data& resumeData) {
    runStep([this, location, bookId, parameters, resumeData] {
        // Checked inside the step, not by the caller, so two calls made in quick succession are
        // judged one after the other on the queue.
        if (!isInFlight(bookId)) {
            startTransfer(bookId, location, resumeData, parameters);
        }
    });
}

// ---- the finished package

void NetWorkServiceOfDownload::downloadDownWithPath_withBook(const std::string& path,
                                                             const std::string& bookId) {
    // Both paths are empty when the book id cannot name a file. That has to be caught before
    // anything is removed or copied.
    const std::string zipPath = packageFile(bookId);
    const std::string folder = bookFolder(bookId);
    if (zipPath.empty() || folder.empty()) {
        endInFailure(bookId, std::nullopt);
        return;
    }
    // What an earlier download left is removed first, so files of an old package cannot mix with
    // the newly unpacked ones.
    bookfolder::removeInBooksFolder(zipPath);
    bookfolder::removeInBooksFolder(folder);
    std::error_code failed;
    // The copy is finished before this method returns, so the unpacking reads its own package and
    // does not depend on the temporary file any more.
    fs::copy_file(path, zipPath, fs::copy_options::overwrite_existing, failed);
    if (failed) {
        endInFailure(bookId, std::nullopt);
        return;
    }
    // The unpacking work gets only the two paths by value and touches no member of the service.
    // The result comes back through unpackingEnded, which handles rows and files.
    unpackOffTheQueue(
        bookId, [zipPath, folder] { return BookPackageInstaller::unpackBook(zipPath, folder); },
        [self = sharedSelf<NetWorkServiceOfDownload>(), bookId](bool unpacked) {
            self->unpackingEnded(bookId, unpacked);
        });
}

void NetWorkServiceOfDownload::unpackingEnded(const std::string& bookId, bool unpacked) {
    if (!unpacked) {
        endInFailure(bookId, std::nullopt);
        return;
    }
    bookfolder::removeInBooksFolder(packageFile(bookId));
    const auto rows = rowsOfBook(bookId);
    // The download may have been deleted, or marked for deletion, while the package was unpacking.
    // The unpacked folder and the rows then go as well, and the delegate is not told of a success.
    if (rows.empty() || rows.front()->isWillDelete()) {
        deleteCacheBook_withIsDeleteDataRecord(bookId, true);
        return;
    }
    // The book is recorded with its modules; a book the shelf does not know has none.
    const auto shares = ModelBookStoreShare::selectByProperty_propertyValue("bookId", bookId);
    if (shares.empty()) {
        modulerows::insertDownloaded(bookId, "", Clock::currentTime());
    } else {
        // This service's books unpack into the folder named by the book id.
        modulerows::insertBookDownloaded(bookId, bookId, shares.front()->bookUnits(), Clock::currentTime());
    }
    // The presence rows are written before the download row is deleted, so the book is not without
    // both in between. The delegate hears of the success only after that.
    downloadDoneWithBook(bookId);
    tellBooks([&](auto& delegate) { delegate.cacheSuccessOfBook_response(bookId, kUnpackedResponse); });
}

// ---- pausing

std::shared_ptr<HttpTask> NetWorkServiceOfDownload::downloadTaskOfTheBook_withUrlLoaction(
    const std::string& bookId, const std::string& url) const {
    // The transfer known by book id comes first; the address is a second way to find a task that
    // is not registered for the book.
    if (auto task = transport_->runningTransferOf(bookId)) {
        return task;
    }
    return transport_->downloadTaskWithUrlLoaction(url);
}

void NetWorkServiceOfDownload::pauseTheDownloadTask_book_withSuccessPause_isFailPause(
    const std::string& url, const std::string& bookId, Done success, Done fail) {
    runStep([this, url, bookId, success = std::move(success), fail = std::move(fail)] {
        pause(url, bookId, success, fail);
    });
}

void NetWorkServiceOfDownload::pause(const std::string& url, const std::string& bookId, Done success,
                                     Done fail) {
    // A transfer in transfers_ belongs to the engine and is stopped through it. For others the
    // task itself has to be looked up, by book or by address.
    const bool isOurs = transfers_.contains(bookId);
    const auto task = isOurs ? nullptr : downloadTaskOfTheBook_withUrlLoaction(bookId, url);
    // With no transfer, no task and no unpacking there is nothing to pause, and neither callback
    // runs.
    if (!isOurs && !task && !unpacking_.contains(bookId)) {
        return;
    }
    const auto rows = rowsOfBook(bookId);
    // Pausing fails without a row, during unpacking, and from the progress limit on. The transfer
    // goes on untouched in these cases.
    if (rows.empty() || unpacking_.contains(bookId) || rows.front()->progress() >= kUnpausableProgress) {
        fail();
        return;
    }
    // The book is already on the device, so its download row is out of date: it is deleted, and
    // the pause reports failure because nothing was paused.
    if (UtilBooksOnLocal::bookIsHasInLocal(bookId)) {
        downloadDoneWithBook(bookId);
        fail();
        return;
    }
    // For a task outside the engine, success is reported as soon as the pause is asked for; the
    // resume data may reach the file later. An engine transfer hands `success` on to stopTransfer
    // instead.
    if (!isOurs) {
        pauseDownloadTask_withBookId(task, bookId);
        success();
        return;
    }
    updateDownloadBookState_state(bookId, DownloadTaskStatePause);
    stopTransfer(bookId, resumeFile(bookId), std::move(success));
}

void NetWorkServiceOfDownload::pauseDownloadTaskWithTheBook_bookUrlLocation(const std::string& bookId,
                                                                            const std::string& url) {
    runStep([this, bookId, url] {
        if (const auto task = downloadTaskOfTheBook_withUrlLoaction(bookId, url)) {
            pauseDownloadTask_withBookId(task, bookId);
        }
    });
}

void NetWorkServiceOfDownload::pauseDownloadTask_withBookId(const std::shared_ptr<HttpTask>& task,
                                                            const std::string& bookId) {
    if (!task) {
        return;
    }
    updateDownloadBookState_state(bookId, DownloadTaskStatePause);
    // Only when the given task is the book's own running transfer may the engine stop it. A
    // different task is paused directly through the client, leaving the engine's transfer alone.
    if (transfers_.contains(bookId) && transport_->runningTransferOf(bookId) == task) {
        stopTransfer(bookId, resumeFile(bookId), [] {});
        return;
    }
    // Worked out beforehand, so the callback needs just the path and does not hold the service.
    const std::string path = resumeFile(bookId);
    serviceDownloadManager()->pauseDownload(
        task, [path](const Data& resumeData) { Util::writeResumeDataFile(path, resumeData); });
}

void NetWorkServiceOfDownload::pauseAllDownlaodProgress() {
    runStep([this] { pauseAll(); });
}

void NetWorkServiceOfDownload::pauseAll() {
    for (const auto& row : UserDownloadRunningRecord::all()) {
        const std::string bookId = row->bookId();
        // A book being unpacked goes on: its end records the book.
        if (unpacking_.contains(bookId) || pausing_.contains(bookId)) {
            continue;
        }
        // Nothing is running, so only the rows need settling: those of books already on the device
        // are deleted, and the others go to the resume state.
        if (serviceDownloadManager()->runningDownloads().empty()) {
            // Looked up again because all() returned its list before the loop began, and deleting
            // by book id in an earlier pass can remove several of its rows.
            if (rowsOfBook(bookId).empty()) {
                continue;
            }
            if (UtilBooksOnLocal::bookIsHasInLocal(bookId)) {
                downloadDoneWithBook(bookId);
            } else {
                updateDownloadBookState_state(bookId, DownloadTaskStateResume);
            }
            continue;
        }
        const auto task = downloadTaskOfTheBook_withUrlLoaction(bookId, row->downloadStr());
        if (!task || rowsOfBook(bookId).empty()) {
            continue;
        }
        if (UtilBooksOnLocal::bookIsHasInLocal(bookId)) {
            downloadDoneWithBook(bookId);
            continue;
        }
        pauseDownloadTask_withBookId(task, bookId);
        // Replaces the pause state that pauseDownloadTask_withBookId has just written, so the row
        // ends in the resume state.
        updateDownloadBookState_state(bookId, DownloadTaskStateResume);
        return;
    }
}

// ---- resuming

void NetWorkServiceOfDownload::resumeDownloadTaskWithTheBook_withBookCode_withSuccessResume_isFailResume(
    const std::string& bookId, const std::string& bookCode, Done success, Done fail) {
    runStep([this, bookId, bookCode, success = std::move(success), fail = std::move(fail)] {
        // Stored inside the step, so bookCodes_ changes on the queue, and before resume() reads
        // it.
        bookCodes_[bookId] = bookCode;
        resume(bookId, success, fail);
    });
}

void NetWorkServiceOfDownload::resume(const std::string& bookId, Callback success, Callback fail) {
    const auto rows = rowsOfBook(bookId);
    if (rows.empty()) {
        fail();
        return;
    }
    // Without a remembered code the book id stands in for it, as in requests that know only the
    // id.
    const std::string bookCode = bookCodes_.contains(bookId) ? bookCodes_[bookId] : bookId;
    const std::string stored = rows.front()->downloadStr();
    // The fallback captures local variables by reference, so it has to run before resume() returns
    // and must not be stored. It reuses the stored address only if that is the package of this
    // very book; otherwise it asks for a new one.
    resumeTransfer(bookId, resumeFile(bookId), success, [&] {
        if (!stored.empty() && isPackageAddressOfBook(stored, bookCode)) {
            startTransfer(bookId, stored, {}, nullptr);
        } else {
            askAgain(bookId, bookCode);
        }
    });
}

void NetWorkServiceOfDownload::askAgain(const std::string& bookId, const std::string& bookCode) {
    // The files go but the row stays, since false keeps it; the address that arrives is then
    // written into that row.
    deleteCacheBook_withIsDeleteDataRecord(bookId, false);
    // The last argument is false although the parameters are a preview's: a reply without a usable
    // address is then reported as a failure, not as an empty result.
    requestAddress(bookId, bookCode, metaParameters(bookCode, "preview"), false);
}

void NetWorkServiceOfDownload::resumeDownloadTaskWithTheBook_withRefreshView(
    const std::string& bookId, std::function<void(bool)> refresh) {
    runStep([this, bookId, refresh = std::move(refresh)] {
        if (rowsOfBook(bookId).empty() || isInFlight(bookId)) {
            return;
        }
        // Readable resume data continue the transfer without an address, and `refresh` runs only
        // on this path. Otherwise a new address is requested and its outcome goes to the delegate.
        if (const auto resumeData = readableResumeData(resumeFile(bookId))) {
            startTransfer(bookId, std::nullopt, *resumeData, nullptr);
            if (refresh) {
                refresh(true);
            }
            return;
        }
        requestAddress(bookId, bookId, previewParameters(bookId), true);
    });
}

// ---- files and rows

void NetWorkServiceOfDownload::deleteCacheBook_withIsDeleteDataRecord(const std::string& bookId,
                                                                      bool isDeleteDataRecord) {
    // The rows are deleted before the folder check, so they go even when the books folder is not
    // available.
    if (isDeleteDataRecord) {
        downloadDoneWithBook(bookId);
    }
    if (!bookfolder::booksFolder()) {
        return;
    }
    bookfolder::removeInBooksFolder(packageFile(bookId));
    Util::deleteResumeDataFile(resumeFile(bookId));
    bookfolder::removeInBooksFolder(bookFolder(bookId));
}

void NetWorkServiceOfDownload::downloadDoneWithBook(const std::string& bookId) {
    // Deletes the book's rows of every user, since rowsOfBook does not filter by user.
    for (const auto& row : rowsOfBook(bookId)) {
        row->delete_();
    }
}

std::shared_ptr<UserDownloadRunningRecord> NetWorkServiceOfDownload::bookInLocalIsHasDownload(
    const std::string& bookId) const {
    const auto rows = UserDownloadRunningRecord::selectByPropertyMaps(
        {{"bookId", bookId}, {"userId", ConfigGlobal::loginUserId()}});
    return rows.empty() ? nullptr : rows.front();
}

void NetWorkServiceOfDownload::insertDownloadRunningBookInfo_progress_location_state(
    const std::string& bookId, float progress, const std::string& location, std::int64_t state) {
    const auto rows = UserDownloadRunningRecord::selectByPropertyMaps(
        {{"bookId", bookId}, {"userId", ConfigGlobal::loginUserId()}});
    // Existing rows are updated in place, which keeps a repeated request from adding a second row
    // for the same user and book. Their isWillDelete value is left as it is; only a new row starts
    // with false.
    if (!rows.empty()) {
        for (const auto& row : rows) {
            row->updateByProperty_propertyValue("progress", progress);
            row->updateByProperty_propertyValue("downloadStr", location);
            row->updateByProperty_propertyValue("downloadState", state);
        }
        return;
    }
    UserDownloadRunningRecord row;
    row.setBookId(bookId);
    row.setUserId(ConfigGlobal::loginUserId());
    row.setDownloadStr(location);
    row.setProgress(progress);
    row.setDownloadState(state);
    row.setIsWillDelete(false);
    row.insert();
}

void NetWorkServiceOfDownload::updateDownloadBookProgress_progress(const std::string& bookId,
                                                                   float progress) {
    // One update changes the progress in all rows with this book id, whichever user they belong
    // to. Without a row it has nothing to change.
    UserDownloadRunningRecord::updateByPropertyMaps_updatePropertyMaps({{"bookId", bookId}},
                                                                       {{"progress", progress}});
}

void NetWorkServiceOfDownload::updateDownloadBookState_state(const std::string& bookId, std::int64_t state) {
    for (const auto& row : rowsOfBook(bookId)) {
        // Rows already in the state are not written again, so repeated reports of a finished
        // transfer cause no further state writes.
        if (row->downloadState() != state) {
            row->updateByProperty_propertyValue("downloadState", state);
        }
    }
}

void NetWorkServiceOfDownload::updateDownloadingBook_progress_state(const std::string& bookId, float progress,
                                                                    std::int64_t state) {
    // Two separate writes, progress first: a reader in between can see the new progress with the
    // old state.
    updateDownloadBookProgress_progress(bookId, progress);
    updateDownloadBookState_state(bookId, state);
}

void NetWorkServiceOfDownload::updateDownloadingBook_location(const std::string& bookId,
                                                              const std::string& location) {
    // Changes the address alone; progress and state keep their values, unlike in
    // insertDownloadRunningBookInfo_progress_location_state, which sets all three.
    UserDownloadRunningRecord::updateByPropertyMaps_updatePropertyMaps({{"bookId", bookId}},
                                                                       {{"downloadStr", location}});
}

void NetWorkServiceOfDownload::downloadLoadUseUnWIFIcertain_cancel_wifiMethod(Done certain, Done cancel,
                                                                              Done wifi) {
    // The three choices are moved on to the transport, which makes the decision; this service
    // keeps no copy of them.
    transport_->downloadLoadUseUnWIFIcertain_cancel_wifiMethod(std::move(certain), std::move(cancel),
                                                               std::move(wifi));
}

void NetWorkServiceOfDownload::unZaipPathWithBookId(const std::string&) {
    bookfolder::booksFolder();
}

}  // namespace parlivo
