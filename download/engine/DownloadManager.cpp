/*
 * Takes a module download from its finished transfer to its recorded end, and supplies the hooks
 * through which the shared engine runs module transfers. Queue steps are handed to the whole-book
 * manager, so work of both engines meets on one download queue. A finished file is checked against
 * its row's state, put at the package path and unpacked on a global queue. The result returns to
 * the download queue in unpackingEnded, which reads the row again before the module is recorded as
 * present. The code and module name that key the user's rows are taken back out of the identity.
 */
#include "download/engine/DownloadManager.h"

#include <spdlog/spdlog.h>

#include "download/engine/NetworkOfDownload.h"
#include "download/engine/V3_BooksOfDownloadManager.h"
#include "download/store/ModuleRows.h"
#include "download/store/Util_RecordOfKindsDownload.h"
#include "download/store/V3_DBAbountUnitsDownloadDao.h"
#include "library/BookPackageInstaller.h"
#include "library/ModelBookStoreShare.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "platform/core/Clock.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/SingleInstance.h"

namespace parlivo {

namespace {

using Resource = Resource_RecordOfKindsDownload;
using Util = Util_RecordOfKindsDownload;
using Dao = V3_DBAbountUnitsDownloadDao;

std::shared_ptr<NetworkOfDownload> managerTransport() {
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

// The book a finished module belongs to: the login user's module row names it; when that user
// signed in or out meanwhile, another user's row or the device's book row does.
std::optional<std::string> bookIdOfModule(const std::string& eid, const std::string& moduleName) {
    // A row with an empty book id counts as no match, so the search moves on to the next source
    // instead of returning an id that cannot be used.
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
    for (const auto& book : ModelBookStoreShare::selectByProperty_propertyValue("bookCode", eid)) {
        if (!book->bookId().empty()) {
            return book->bookId();
        }
    }
    // With no id, followState can only update an existing row, and cacheSuccessWithDownloadTask
    // refuses to record the module.
    return std::nullopt;
}

}  // namespace

std::shared_ptr<DownloadManager> DownloadManager::shareManagerOfDownloadBook() {
    // The constructor is private, so std::make_shared could not call it; a lambda inside this
    // member function can.
    return SingleInstance<DownloadManager>::get(
        [] { return std::shared_ptr<DownloadManager>(new DownloadManager()); });
}

// The step captures a plain `this` because the engine itself stores it: a shared pointer would
// keep the engine alive for ever, and shared_from_this is not usable during construction.
DownloadManager::DownloadManager()
    : DownloadEngine([this](const std::string& temporaryPath, const std::string& identity) {
          downloadEndToUnPackThePath_withIdentity(temporaryPath, identity);
      }) {}

// ---- plumbing

void DownloadManager::runStep(std::function<void()> work) {
    // The queued step carries a shared pointer to this engine, so work that captured a plain
    // `this` still finds it alive when its turn comes.
    steps()->runStep([self = shared_from_this(), work = std::move(work)] { work(); });
}

void DownloadManager::runStepNow(const std::function<void()>& work) {
    steps()->runStepNow(work);
}

void DownloadManager::holdStep() {
    steps()->holdStep();
}

void DownloadManager::releaseStep() {
    steps()->releaseStep();
}

void DownloadManager::followState(const std::string& identity, std::int64_t state) {
    const std::string eid = eidOf(identity);
    const std::string moduleName = moduleOf(identity);
    // A transfer under way gives the login user a row, so that a module started anywhere shows
    // its state in the manager. Other states only follow a row: one the user removed from the
    // list stays removed while its transfer is stopped.
    if (state == DownloadTaskStateDuring) {
        // Without a book id no row can be inserted, so the state falls through to the plain update
        // below.
        if (const auto bookId = bookIdOfModule(eid, moduleName)) {
            Dao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown(*bookId, eid, moduleName, state);
            return;
        }
    }
    Dao::updateRecordOfUserBookUnit_unit_stateDown(eid, moduleName, state);
}

void DownloadManager::resume(const std::string& identity, Callback success, Callback fail) {
    const auto row = Util::recordOfDownloadStateWithIdentity(identity);
    if (!row) {
        followState(identity, DownloadTaskStateFailed);
        fail();
        return;
    }
    // `fail` is not passed on: once a row exists, a restart that gets no address is reported to
    // the delegate by addressFailed instead.
    resumeTransfer(identity, row->tempLocation(), success,
                   [&] { startModule(eidOf(identity), moduleOf(identity)); });
}

// ---- the finished file and unpacking

void DownloadManager::downloadEndToUnPackThePath_withIdentity(const std::string& temporaryPath,
                                                              const std::string& identity) {
    // The row is read now, not when the transfer began, because its state may have changed
    // meanwhile. With no row left, the file is simply dropped with its temporary path.
    const auto row = Util::recordOfDownloadStateWithIdentity(identity);
    if (!row) {
        return;
    }
    // Cleared and delete-pending rows are sorted out before the copy, which happens inside the
    // third condition; an unwanted file therefore never reaches the package path from here.
    if (row->downloadState() == DownloadTaskStateCleared) {
        clearedAtTheEnd(identity);
    } else if (row->downloadState() == DownloadTaskStateDeletePending) {
        cacheDeleteWithDownloadTask(identity);  // nothing for a module
    } else if (UnPackToZipWithCachePath_purposeZip(temporaryPath, row->zipLocation())) {
        resumeUnPackOperationOfToUnZipPathWithIdentity_pathOfZip_unZipPath(identity, row->zipLocation(),
                                                                           row->downloadDownLocation());
    } else {
        downloadFailedOfWhichWithIdentity_error(identity, std::nullopt);
    }
}

bool DownloadManager::UnPackToZipWithCachePath_purposeZip(const std::string& cachePath,
                                                          const std::string& purposeZip) {
    return managerTransport()->downloadEndToZip_zipPath(cachePath, purposeZip);
}

void DownloadManager::resumeUnPackOperationOfToUnZipPathWithIdentity_pathOfZip_unZipPath(
    const std::string& identity, const std::string& zipPath, const std::string& unZipPath) {
    // Marked while still on the download queue and unmarked first thing in unpackingEnded, so the
    // identity counts as unpacking for the whole time between.
    unpacking_.insert(identity);
    // The hold is matched by the release in the callback. This balances only because exactly one
    // of the two callbacks runs, once.
    holdStep();
    auto self = sharedSelf<DownloadManager>();
    // Builds both callbacks. For example, ended(false) called without a text gives ZipMissing,
    // ended(false) with a text gives Broken, and ended(true) gives Whole with or without one.
    const auto ended = [self, identity](bool succeeded) {
        return [self, identity, succeeded](const std::optional<std::string>& message) {
            // A failure with a text is a package that did not unpack; without, none was there.
            const Unpacked result = succeeded ? Unpacked::Whole
                                    : message ? Unpacked::Broken
                                              : Unpacked::ZipMissing;
            // The closing step is queued before the hold is released, so there is no moment
            // between them when the queue has nothing pending for this download.
            self->runStep([self, identity, result] { self->unpackingEnded(identity, result); });
            self->releaseStep();
        };
    };
    downloadResumeUnPackOperationWithZipPath_unZipPath_withKindTask_withSuccessUnZip_isFailUnZip(
        zipPath, unZipPath, Resource::taskKindOfDownload(identity), ended(true), ended(false));
}

void DownloadManager::
    downloadResumeUnPackOperationWithZipPath_unZipPath_withKindTask_withSuccessUnZip_isFailUnZip(
        const std::string& zipPath, const std::string& unZipPath, DownloadTaskKind kindTask,
        NetworkOfDownload::Unpacked success, NetworkOfDownload::Unpacked failure) {
    if (!Resource::pathIsExistInLocal(zipPath)) {
        failure(std::nullopt);
        return;
    }
    const bool isBook = kindTask == DownloadTaskKindBook;
    // An existing folder proves something only for a book. A module goes into the book's folder,
    // which is normally there already, so the same test would skip its unpacking.
    if (isBook && Resource::pathIsExistInLocal(unZipPath)) {
        success(std::nullopt);
        return;
    }
    // Unpacking runs elsewhere so that it does not block the steps of other downloads. The paths
    // are captured by copy because the caller's references may be gone by then.
    DispatchQueue::global(DispatchQueue::Priority::High)
        ->async([zipPath, unZipPath, isBook, success = std::move(success), failure = std::move(failure)] {
            const bool unpacked = isBook ? BookPackageInstaller::unpackBook(zipPath, unZipPath)
                                         : BookPackageInstaller::unpackModule(zipPath, unZipPath);
            if (unpacked) {
                success(std::string(NetworkOfDownload::kUnpackedMessage));
            } else {
                failure(std::string(NetworkOfDownload::kUnpackFailedMessage));
            }
        });
}

void DownloadManager::unpackingEnded(const std::string& identity, Unpacked result) {
    unpacking_.erase(identity);
    // Read afresh because the download may have been cleared or deleted while the package was
    // unpacking.
    const auto row = Util::recordOfDownloadStateWithIdentity(identity);
    if (!row) {
        return;
    }
    // The order of these tests decides mixed cases: a pending delete wins over any result, and a
    // failed unpacking wins over a clear. A row cleared meanwhile is therefore paused only when
    // the result is Whole.
    if (row->downloadState() == DownloadTaskStateDeletePending) {
        cacheDeleteWithDownloadTask(identity);  // nothing for a module
    } else if (result == Unpacked::ZipMissing) {
        downloadFailedOfWhichWithIdentity_error(identity, std::nullopt);
    } else if (result == Unpacked::Broken) {
        // endInFailure takes the engine's own rows to 10 before the download row fails, so the
        // user's module row shows the failure too.
        endInFailure(identity, std::nullopt);
    } else if (row->downloadState() == DownloadTaskStateCleared) {
        clearedAtTheEnd(identity);
    } else if (cacheSuccessWithDownloadTask(identity)) {
        // Told only after cacheSuccessWithDownloadTask has written its rows, so a delegate that
        // reads them on this call finds the module recorded.
        tell([&](auto& delegate) { delegate.cacheSuccessOfTheTask_response(identity, std::nullopt); });
    } else {
        downloadFailedOfWhichWithIdentity_error(identity, std::nullopt);
    }
}

bool DownloadManager::cacheSuccessWithDownloadTask(const std::string& identity) {
    const std::string eid = eidOf(identity);
    const std::string moduleName = moduleOf(identity);
    const auto bookId = bookIdOfModule(eid, moduleName);
    // Checked before the first write, so a missing id cannot leave the download row finished while
    // no row marks the module present.
    if (!bookId) {
        spdlog::warn("module {} of book {} has no book id: not recorded as present", moduleName, eid);
        return false;
    }
    Util::downloadDownTheTaskWithIdentity(identity);
    modulerows::insertDownloaded(*bookId, moduleName, Clock::currentTime());
    Dao::downLoadTheBookCode_unit(eid, moduleName);
    return true;
}

}  // namespace parlivo
