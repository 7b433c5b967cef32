/*
 * Offers the operations on single book modules and hands those that touch a transfer to the
 * download queue. A start goes through startModule, which continues from readable resume data or
 * else calls requestAddress; that request leaves from the main thread and its answer comes back to
 * the queue in addressArrived, where the row is written and the transfer started. Refused names
 * and unusable addresses end in addressFailed. A pause checks the rows first and then leaves the
 * stopping to the engine. The query for module names goes straight to the network service and does
 * not use the queue.
 */
#include "download/engine/DownloadManagerModulesOfBooks.h"

#include "api/NetworkService.h"
#include "download/engine/DownloadChecks.h"
#include "download/engine/DownloadManager.h"
#include "download/engine/ModuleNameOrder.h"
#include "download/store/Util_RecordOfKindsDownload.h"
#include "download/store/V3_DBAbountUnitsDownloadDao.h"
#include "library/BookFolder.h"
#include "library/DownloadTaskState.h"
#include "library/Resource_RecordOfKindsDownload.h"

namespace parlivo {

namespace {

using Resource = Resource_RecordOfKindsDownload;
using Util = Util_RecordOfKindsDownload;
using Dao = V3_DBAbountUnitsDownloadDao;
using downloadchecks::isUsableAddress;
using downloadchecks::readableResumeData;

}  // namespace

// The cast is unchecked, so a second class deriving from these operations would make it undefined
// behaviour.
DownloadManager& DownloadManagerModulesOfBooks::manager() {
    // DownloadManager is the only class made of these operations.
    return static_cast<DownloadManager&>(*this);
}

// ---- the operations: each hands its work to the download queue

void DownloadManagerModulesOfBooks::requestBookUnitGetMetaDataWithBid_bookEid_moduleName(
    const std::string&, const std::string& eid, const std::string& moduleName) {
    // A plain `this` is enough here, because DownloadManager::runStep adds a shared pointer to the
    // same object to the queued step.
    manager().runStep([this, eid, moduleName] { startModule(eid, moduleName); });
}

void DownloadManagerModulesOfBooks::downloadTheModuleOfBookWithUrl_withParams_withResumeData_identity(
    const std::optional<std::string>& url, const Value& params, const Data& resumeData,
    const std::string& identity) {
    manager().runStep([this, url, params, resumeData, identity] {
        // Tested inside the step because the in-flight records may be touched on the download
        // queue only. A call for an identity already in flight is dropped without a callback.
        if (!manager().isInFlight(identity)) {
            manager().startTransfer(identity, url, resumeData, params);
        }
    });
}

void DownloadManagerModulesOfBooks::
    pauseBookModulesOfDownloadTaskWithIdentity_withBookId_withSuccessPause_isFailPause(
        const std::string& identity, const std::string& bookId, Callback success, Callback fail) {
    manager().runStep([this, identity, bookId, success = std::move(success), fail = std::move(fail)] {
        pauseModule(identity, bookId, true, success, fail);
    });
}

void DownloadManagerModulesOfBooks::
    pauseBookModulesOfDownloadTaskIncludeZipFileWithIdentity_withBookId_successPause_failPause(
        const std::string& identity, const std::string& bookId, Callback success, Callback fail) {
    manager().runStep([this, identity, bookId, success = std::move(success), fail = std::move(fail)] {
        // `false` lifts the refusal of rows in an ending state; the other reasons to refuse a
        // pause still hold.
        pauseModule(identity, bookId, false, success, fail);
    });
}

void DownloadManagerModulesOfBooks::resumeBookModulesDownloadTaskWithIdentity_withSuccessPause_isFailPause(
    const std::string& identity, Callback success, Callback fail) {
    manager().runStep([this, identity, success = std::move(success), fail = std::move(fail)] {
        manager().resume(identity, success, fail);
    });
}

void DownloadManagerModulesOfBooks::stopModuleTransferWithIdentity(const std::string& identity) {
    // Waits for the step, so the caller can delete the module's rows and files as soon as this
    // returns.
    manager().runStepNow([&] { manager().discardTransfer(identity); });
}

bool DownloadManagerModulesOfBooks::isModuleInFlightWithIdentity(const std::string& identity) {
    bool inFlight = false;
    // Writing to the local by reference works because the step has run before runStepNow returns.
    // The answer is a snapshot and may be outdated once the queue moves on.
    manager().runStepNow([&] { inFlight = manager().isInFlight(identity); });
    return inFlight;
}

void DownloadManagerModulesOfBooks::requestGetBookDownloadableModuleUnitBookEid_success_failure(
    const std::string& eid, ModuleNamesSuccess success, ErrorBlock failure) {
    NetworkServiceBooks::requestBookGetDownloadableModuleUnitBookEid_success_failure(
        eid,
        [success = std::move(success)](const std::optional<std::vector<std::string>>& names) {
            if (success) {
                // A missing list stays missing: nullopt is passed on as nullopt, while an empty
                // list arrives as an empty list.
                success(names ? std::optional(sortedModuleNames(*names)) : std::nullopt);
            }
        },
        std::move(failure));
}

// ---- starting

void DownloadManagerModulesOfBooks::startModule(const std::string& eid, const std::string& moduleName) {
    // Both names are tested before any row is read or address requested. A refusal takes the same
    // way as a failed address, so the delegate still hears of it.
    if (!bookfolder::isSafePathComponent(eid) || !bookfolder::isSafePathComponent(moduleName)) {
        addressFailed(eid, moduleName);
        return;
    }
    const std::string identity = Resource::identityOfUnitWithBookEid_module(eid, moduleName);
    if (manager().isInFlight(identity)) {
        return;
    }
    if (const auto row = Util::recordOfDownloadStateWithIdentity(identity)) {
        if (const auto resumeData = readableResumeData(row->tempLocation())) {
            // No address is given, since a transfer continued from resume data loads the one they
            // were written for.
            manager().startTransfer(identity, std::nullopt, *resumeData, nullptr);
            return;
        }
        if (isUsableAddress(row->onlineLocationUrl())) {
            // Must come before requestAddress: clearing also drops whatever is on the way, which
            // would include the new request.
            manager().clearData(identity);  // a stored address is never reused
        }
    }
    requestAddress(eid, moduleName);
}

void DownloadManagerModulesOfBooks::requestAddress(const std::string& eid, const std::string& moduleName) {
    auto& engine = manager();
    // The mark is set before the work leaves the queue, and addressArrived removes it for a
    // success and a failure alike.
    engine.requesting_.insert(Resource::identityOfUnitWithBookEid_module(eid, moduleName));
    engine.postToMain([self = engine.sharedSelf<DownloadManager>(), eid, moduleName] {
        NetworkService::sharedNetworkService()->requestGetBookUnitMetaDataWithEid_moduleName_success_failure(
            eid, moduleName,
            [self, eid, moduleName](const std::optional<std::string>& location) {
                // requesting_ and the rows are handled on the download queue, so the answer is
                // only carried over here, not acted on.
                self->runStep(
                    [self, eid, moduleName, location] { self->addressArrived(eid, moduleName, location); });
            },
            [self, eid, moduleName](const HttpError&) {
                // The error itself is dropped: a failed request becomes a missing location and
                // shares one path with a reply that names none.
                self->runStep(
                    [self, eid, moduleName] { self->addressArrived(eid, moduleName, std::nullopt); });
            });
    });
}

void DownloadManagerModulesOfBooks::addressArrived(const std::string& eid, const std::string& moduleName,
                                                   const std::optional<std::string>& location) {
    const std::string identity = Resource::identityOfUnitWithBookEid_module(eid, moduleName);
    // Removed before the answer is judged, so that neither outcome leaves the mark behind.
    manager().requesting_.erase(identity);
    if (!location || !isUsableAddress(*location)) {
        addressFailed(eid, moduleName);
        return;
    }
    // The row has to exist before startTransfer, which does nothing for an identity without one.
    Util::insertRecordOfDownloadWithResouce_identity(*location, identity);
    Util::updateRecordOfModulePath_moduleName(eid, moduleName);
    manager().startTransfer(identity, *location, {}, nullptr);
    manager().tell(
        [&](auto& delegate) { delegate.requestTheBookLocationResult_withIdentity(*location, identity); });
}

void DownloadManagerModulesOfBooks::addressFailed(const std::string& eid, const std::string& moduleName) {
    const std::string identity = Resource::identityOfUnitWithBookEid_module(eid, moduleName);
    // Both rows are set to failed before the delegate is told, so a screen that reloads them on
    // that call sees the failure.
    Util::updateRecordOfDownloadState_state(identity, DownloadTaskStateFailed);
    Dao::updateRecordOfUserBookUnit_unit_stateDown(eid, moduleName, DownloadTaskStateFailed);
    manager().tell([&](auto& delegate) {
        delegate.requestTheBookLocationResultFailed_response(identity, std::nullopt);
    });
}

// ---- pausing

void DownloadManagerModulesOfBooks::pauseModule(const std::string& identity, const std::string& bookId,
                                                bool refuseEnding, const Callback& success,
                                                const Callback& fail) {
    auto& engine = manager();
    const auto row = Util::recordOfDownloadStateWithIdentity(identity);
    // Besides a missing or ending row, a pause already under way refuses a second one: the second
    // caller gets `fail` at once, while the first still waits for its resume data.
    if (!row || (refuseEnding && isEndingState(row->downloadState())) || engine.pausing_.contains(identity)) {
        fail();
        return;
    }
    const std::string eid = Resource::eidOfUnitsWithIdentity(identity);
    const std::string moduleName = Resource::moduleOfUnitsWithIdentity(identity);
    // A module already on the device has nothing to pause. Its rows are brought to the downloaded
    // state instead, and `fail` tells the caller that no pause took place.
    if (Dao::bookUnitIsInLocal_eid_unitName(bookId, eid, moduleName)) {
        Util::downloadDownTheTaskWithIdentity(identity);
        Dao::downLoadTheBookCode_unit(eid, moduleName);
        fail();
        return;
    }
    // The paused state and `success` wait until the resume data are on disk, so a resume that
    // follows `success` can look for them in the row's file.
    engine.stopTransfer(identity, row->tempLocation(), [&engine, identity, success] {
        engine.setState(identity, DownloadTaskStatePause);
        success();
    });
}

}  // namespace parlivo
