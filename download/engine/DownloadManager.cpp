#include "download/engine/DownloadManager.h"

#include <spdlog/spdlog.h>

#include "api/NetworkService.h"
#include "download/engine/DownloadChecks.h"
#include "download/engine/NetworkOfDownload.h"
#include "download/engine/V3_BooksOfDownloadManager.h"
#include "download/store/ModuleRows.h"
#include "download/store/Util_RecordOfKindsDownload.h"
#include "download/store/V3_DBAbountUnitsDownloadDao.h"
#include "library/BookFolder.h"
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
using downloadchecks::isUsableAddress;
using downloadchecks::readableResumeData;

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
    return std::nullopt;
}

}  // namespace

std::shared_ptr<DownloadManager> DownloadManager::shareManagerOfDownloadBook() {
    return SingleInstance<DownloadManager>::get(
        [] { return std::shared_ptr<DownloadManager>(new DownloadManager()); });
}

// ---- plumbing

void DownloadManager::runStep(std::function<void()> work) {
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
    Dao::updateRecordOfUserBookUnit_unit_stateDown(eidOf(identity), moduleOf(identity), state);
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
            clearData(identity);  // a stored address is never reused
        }
    }
    requestAddress(eid, moduleName);
}

void DownloadManager::requestAddress(const std::string& eid, const std::string& moduleName) {
    requesting_.insert(Resource::identityOfUnitWithBookEid_module(eid, moduleName));
    postToMain([self = sharedSelf<DownloadManager>(), eid, moduleName] {
        NetworkService::sharedNetworkService()->requestGetBookUnitMetaDataWithEid_moduleName_success_failure(
            eid, moduleName,
            [self, eid, moduleName](const std::optional<std::string>& location) {
                self->runStep(
                    [self, eid, moduleName, location] { self->addressArrived(eid, moduleName, location); });
            },
            [self, eid, moduleName](const HttpError&) {
                self->runStep(
                    [self, eid, moduleName] { self->addressArrived(eid, moduleName, std::nullopt); });
            });
    });
}

void DownloadManager::addressArrived(const std::string& eid, const std::string& moduleName,
                                     const std::optional<std::string>& location) {
    const std::string identity = Resource::identityOfUnitWithBookEid_module(eid, moduleName);
    requesting_.erase(identity);
    if (!location || !isUsableAddress(*location)) {
        addressFailed(eid, moduleName);
        return;
    }
    Util::insertRecordOfDownloadWithResouce_identity(*location, identity);
    Util::updateRecordOfModulePath_moduleName(eid, moduleName);
    startTransfer(identity, *location, {}, nullptr);
    tell([&](auto& delegate) { delegate.requestTheBookLocationResult_withIdentity(*location, identity); });
}

void DownloadManager::addressFailed(const std::string& eid, const std::string& moduleName) {
    const std::string identity = Resource::identityOfUnitWithBookEid_module(eid, moduleName);
    Util::updateRecordOfDownloadState_state(identity, DownloadTaskStateFailed);
    Dao::updateRecordOfUserBookUnit_unit_stateDown(eid, moduleName, DownloadTaskStateFailed);
    tell([&](auto& delegate) {
        delegate.requestTheBookLocationResultFailed_response(identity, std::nullopt);
    });
}

// ---- the finished file and unpacking

void DownloadManager::packageArrived(const std::string& temporaryPath,
                                     const RecordOfModelKindsDownload& row) {
    const std::string identity = row.identityOfDownload();
    if (row.downloadState() == DownloadTaskStateDeletePending) {
        return;
    }
    if (row.downloadState() == DownloadTaskStateCleared) {
        clearedAtTheEnd(identity);
    } else if (managerTransport()->downloadEndToZip_zipPath(temporaryPath, row.zipLocation())) {
        resumeUnPackOperationOfToUnZipPathWithIdentity_pathOfZip_unZipPath(identity, row.zipLocation(),
                                                                           row.downloadDownLocation());
    } else {
        downloadFailedOfWhichWithIdentity_error(identity, std::nullopt);
    }
}

void DownloadManager::resumeUnPackOperationOfToUnZipPathWithIdentity_pathOfZip_unZipPath(
    const std::string& identity, const std::string& zipPath, const std::string& unZipPath) {
    unpacking_.insert(identity);
    auto self = sharedSelf<DownloadManager>();
    holdStep();
    DispatchQueue::global(DispatchQueue::Priority::High)->async([self, identity, zipPath, unZipPath] {
        Unpacked result = Unpacked::ZipMissing;
        if (Resource::pathIsExistInLocal(zipPath)) {
            result =
                BookPackageInstaller::unpackModule(zipPath, unZipPath) ? Unpacked::Whole : Unpacked::Broken;
        }
        self->runStep([self, identity, result] { self->unpackingEnded(identity, result); });
        self->releaseStep();
    });
}

void DownloadManager::unpackingEnded(const std::string& identity, Unpacked result) {
    unpacking_.erase(identity);
    const auto row = Util::recordOfDownloadStateWithIdentity(identity);
    if (!row || row->downloadState() == DownloadTaskStateDeletePending) {
        return;
    }
    if (result == Unpacked::ZipMissing) {
        downloadFailedOfWhichWithIdentity_error(identity, std::nullopt);
    } else if (result == Unpacked::Broken) {
        endInFailure(identity, std::nullopt);
    } else if (row->downloadState() == DownloadTaskStateCleared) {
        clearedAtTheEnd(identity);
    } else if (cacheSuccessWithDownloadTask(identity)) {
        tell([&](auto& delegate) { delegate.cacheSuccessOfTheTask_response(identity, std::nullopt); });
    } else {
        downloadFailedOfWhichWithIdentity_error(identity, std::nullopt);
    }
}

bool DownloadManager::cacheSuccessWithDownloadTask(const std::string& identity) {
    const std::string eid = eidOf(identity);
    const std::string moduleName = moduleOf(identity);
    const auto bookId = bookIdOfModule(eid, moduleName);
    if (!bookId) {
        spdlog::warn("module {} of book {} has no book id: not recorded as present", moduleName, eid);
        return false;
    }
    Util::downloadDownTheTaskWithIdentity(identity);
    modulerows::insertDownloaded(*bookId, moduleName, Clock::currentTime());
    Dao::downLoadTheBookCode_unit(eid, moduleName);
    return true;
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
    stopTransfer(*row, [this, identity, success = std::move(success)] {
        setState(identity, DownloadTaskStatePause);
        success();
    });
}

void DownloadManager::resume(const std::string& identity, Callback success, Callback fail) {
    const auto row = Util::recordOfDownloadStateWithIdentity(identity);
    if (!row) {
        followState(identity, DownloadTaskStateFailed);
        fail();
        return;
    }
    resumeTransfer(*row, success, [&] { startModule(eidOf(identity), moduleOf(identity)); });
}

}  // namespace parlivo
