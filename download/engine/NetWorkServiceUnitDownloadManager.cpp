/*
 * Downloads one module of a book at a time: it asks for the package address, transfers the
 * package, copies it to a cache zip, unpacks that into the folder named by the book code, then
 * updates the records and tells the delegate. Steps are handed to the shared
 * V3_BooksOfDownloadManager, so this service and that manager take turns on the same runner. A
 * module is known by an identity string that identityOf builds and stores in units_; later steps
 * look it up with at(), which throws for an unknown key, so identityOf has to come first. The
 * module record and the user's record are updated as a pair on state changes, and the delegate
 * hears of a failure or a finished module after both.
 */
#include "download/engine/NetWorkServiceUnitDownloadManager.h"

#include <filesystem>

#include "api/NetworkServiceBooks.h"
#include "download/engine/DownloadChecks.h"
#include "download/engine/DownloadManagerModulesOfBooks.h"
#include "download/engine/NetworkOfDownload.h"
#include "download/engine/V3_BooksOfDownloadManager.h"
#include "download/store/DaoOfDownloadUnitsWithoutDB_2.h"
#include "download/store/ModuleRows.h"
#include "download/store/Util_RecordOfKindsDownload.h"
#include "library/BookFolder.h"
#include "library/BookPackageInstaller.h"
#include "library/DownloadTaskState.h"
#include "platform/core/Clock.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Text.h"

namespace parlivo {

namespace {

namespace fs = std::filesystem;
using EarlierDao = DaoOfDownloadUnitsWithoutDB_2;
using Util = Util_RecordOfKindsDownload;
using downloadchecks::isUsableAddress;

// Share of the package from which a pause with checks is refused: 98 of 100 is refused, 97 of 100
// can still be paused. The zip variant of the pause and the pause-all do not look at it.
constexpr double kUnpausableShare = 0.98;

}  // namespace

std::shared_ptr<NetWorkServiceUnitDownloadManager>
NetWorkServiceUnitDownloadManager::sharedNetworkServiceOfUnitDownload() {
    return SingleInstance<NetWorkServiceUnitDownloadManager>::get();
}

// The callback captures this while the base is being built, before transport_ exists, so the base
// may keep it but must not call it during construction.
NetWorkServiceUnitDownloadManager::NetWorkServiceUnitDownloadManager()
    : DownloadEngine([this](const std::string& temporaryPath, const std::string& identity) {
          downloadDownWithPath(temporaryPath, identity);
      }),
      transport_(std::make_shared<NetworkOfDownload>()) {}

// The delegate is held weakly: the result is null once its owner has let go of it, and otherwise
// keeps it alive for as long as the caller holds the pointer.
std::shared_ptr<BookUnitDownloadDelegate> NetWorkServiceUnitDownloadManager::delegateOfBookUnit() const {
    std::lock_guard lock(delegateMutex_);
    return delegate_.lock();
}

void NetWorkServiceUnitDownloadManager::setDelegateOfBookUnit(
    const std::shared_ptr<BookUnitDownloadDelegate>& delegate) {
    std::lock_guard lock(delegateMutex_);
    delegate_ = delegate;
}

std::shared_ptr<HttpClient> NetWorkServiceUnitDownloadManager::serviceDownloadManager() const {
    return transport_->serviceManagerOfDownLoad();
}

int NetWorkServiceUnitDownloadManager::onlineStateOfWifi() const {
    return transport_->onlineState();
}

bool NetWorkServiceUnitDownloadManager::isOnline() const {
    return transport_->isOnline();
}

void NetWorkServiceUnitDownloadManager::downloadLoadUseUnWIFIcertain_cancel_wifiMethod(Done certain,
                                                                                       Done cancel,
                                                                                       Done wifi) {
    transport_->downloadLoadUseUnWIFIcertain_cancel_wifiMethod(std::move(certain), std::move(cancel),
                                                               std::move(wifi));
}

void NetWorkServiceUnitDownloadManager::requestGetBookDownloadableModuleUnitBookEid_success_failure(
    const std::string& eid, ModuleNamesSuccess success, ErrorBlock failure) {
    DownloadManagerModulesOfBooks::requestGetBookDownloadableModuleUnitBookEid_success_failure(
        eid, std::move(success), std::move(failure));
}

void NetWorkServiceUnitDownloadManager::tellUnits(
    const std::function<void(BookUnitDownloadDelegate&)>& call) const {
    // The mutex is released again before the call, so a delegate may replace itself from inside
    // its own callback without a deadlock.
    if (const auto target = delegateOfBookUnit()) {
        call(*target);
    }
}

// ---- the engine's hooks

void NetWorkServiceUnitDownloadManager::runStep(std::function<void()> work) {
    // The steps capture a bare this, so the wrapper holds a shared pointer to the service until
    // the queued work has run.
    V3_BooksOfDownloadManager::shareManagerOfDownloadBook()->runStep(
        [self = shared_from_this(), work = std::move(work)] { work(); });
}

void NetWorkServiceUnitDownloadManager::runStepNow(const std::function<void()>& work) {
    // No shared pointer is added here, and callers such as stopTransferOfModule pass work that
    // refers to their own locals, so the work has to be over when this returns.
    V3_BooksOfDownloadManager::shareManagerOfDownloadBook()->runStepNow(work);
}

void NetWorkServiceUnitDownloadManager::holdStep() {
    V3_BooksOfDownloadManager::shareManagerOfDownloadBook()->holdStep();
}

void NetWorkServiceUnitDownloadManager::releaseStep() {
    V3_BooksOfDownloadManager::shareManagerOfDownloadBook()->releaseStep();
}

std::shared_ptr<NetworkOfDownload> NetWorkServiceUnitDownloadManager::transport() const {
    return transport_;
}

std::optional<std::string> NetWorkServiceUnitDownloadManager::resumeFileOf(
    const std::string& identity) const {
    // Nothing is returned for an identity never registered or a module without a download record.
    // A resume treats that as a failure; a pause goes on with an empty path.
    const auto found = units_.find(identity);
    if (found == units_.end()) {
        return std::nullopt;
    }
    const Unit& unit = found->second;
    if (!EarlierDao::bookUnitOfDownloadRecord_eid_unitName(unit.bookId, unit.eid, unit.moduleName)) {
        return std::nullopt;
    }
    return EarlierDao::bookModuleCacheDirectoryOfLocalWithBookId_eid_module(unit.bookId, unit.eid,
                                                                            unit.moduleName);
}

void NetWorkServiceUnitDownloadManager::setState(const std::string& identity, std::int64_t state) {
    // An unknown identity is ignored here, whereas the steps that use at() would throw. Both
    // records are found by code and module name, without the book id.
    const auto found = units_.find(identity);
    if (found == units_.end()) {
        return;
    }
    EarlierDao::updateRecordOfBookUnitState_unit_stateDown(found->second.eid, found->second.moduleName,
                                                           state);
    EarlierDao::updateRecordOfUserBookUnit_unit_stateDown(found->second.eid, found->second.moduleName, state);
}

void NetWorkServiceUnitDownloadManager::progressArrived(const std::string& identity,
                                                        const DownloadProgress& progress) {
    const Unit unit = units_.at(identity);
    // The last report, for example 500 of 500, moves the module to the ending state before the
    // numbers are stored; 499 of 500 leaves the state alone. A total of zero with nothing
    // completed passes the test too.
    if (progress.completedUnitCount >= progress.totalUnitCount) {
        setState(identity, DownloadTaskStateEnding);
    }
    EarlierDao::updateRecordOfBookUnitState_unit_progress(unit.eid, unit.moduleName, progress);
    tellUnits([&](auto& delegate) {
        delegate.bookUnitProgressOfBook_bookEid_unit_downProgressObj(unit.bookId, unit.eid, unit.moduleName,
                                                                     progress);
    });
}

bool NetWorkServiceUnitDownloadManager::keepsDownloadAfter(int code) const {
    return downloadchecks::keepsWhatArrived(code);
}

void NetWorkServiceUnitDownloadManager::endInFailure(const std::string& identity,
                                                     const std::optional<HttpError>& error) {
    // A copy rather than a reference, so the unit stays valid for the delegate call at the end
    // even if units_ changes on the way.
    const Unit unit = units_.at(identity);
    dropWhatIsOnTheWay(identity);
    EarlierDao::updateRecordOfBookUnitState_unit_stateDown(unit.eid, unit.moduleName,
                                                           DownloadTaskStateFailed);
    // Both the resume data and the copied zip go, so a later resume cannot pick up pieces of the
    // failed attempt. The error passed on is empty when copying or unpacking failed, since no
    // request was at fault.
    Util::deleteResumeDataFile(EarlierDao::bookModuleCacheDirectoryOfLocalWithBookId_eid_module(
        unit.bookId, unit.eid, unit.moduleName));
    Util::deleteFile(EarlierDao::bookModuleCacheDownZipOfLocalWithBookId_eid_module(unit.bookId, unit.eid,
                                                                                    unit.moduleName));
    EarlierDao::updateRecordOfUserBookUnit_unit_stateDown(unit.eid, unit.moduleName, DownloadTaskStateFailed);
    tellUnits([&](auto& delegate) {
        delegate.bookUnitDownloadFailedOfBook_bookEid_unit_response(unit.bookId, unit.eid, unit.moduleName,
                                                                    error);
    });
}

// ---- the address

std::optional<std::string> NetWorkServiceUnitDownloadManager::identityOf(const Unit& unit) {
    // Trimmed text is used for the checks and the key, while the stored unit keeps the text as
    // given: code " 12 " with module "A" gives the key "12/A".
    const std::string eid = text::trimmed(unit.eid);
    const std::string moduleName = text::trimmed(unit.moduleName);
    // The names become parts of paths, so one that cannot be a single path component is refused,
    // as is the literal text "null". The book id is checked untrimmed.
    if (!bookfolder::isSafePathComponent(unit.bookId) || !bookfolder::isSafePathComponent(eid) ||
        !bookfolder::isSafePathComponent(moduleName) || eid == "null" || moduleName == "null") {
        return std::nullopt;
    }
    // Neither name holds a "/": the pair is told apart from every other.
    const std::string identity = eid + "/" + moduleName;
    // Each call stores the unit afresh. The book id is not part of the key, so a call with the
    // same code and module but another book id replaces the earlier unit.
    units_[identity] = unit;
    return identity;
}

void NetWorkServiceUnitDownloadManager::stopTransferOfModule(const std::string& bookId,
                                                             const std::string& eid,
                                                             const std::string& moduleName) {
    // Run through runStepNow so the caller can go on knowing the transfer has been dealt with.
    // Refused names have no transfer under any key, so nothing happens for them.
    runStepNow([&] {
        if (const auto identity = identityOf(Unit{bookId, eid, moduleName})) {
            discardTransfer(*identity);
        }
    });
}

void NetWorkServiceUnitDownloadManager::requestBookUnitGetMetaDataWithBid_eid_moduleName(
    const std::string& bookId, const std::string& eid, const std::string& moduleName) {
    runStep([this, unit = Unit{bookId, eid, moduleName}] { startUnit(unit); });
}

void NetWorkServiceUnitDownloadManager::startUnit(const Unit& unit) {
    const auto identity = identityOf(unit);
    if (!identity) {
        // Without an identity there is no key to work under, so the refusal is reported just like
        // an address the server did not give.
        addressFailed(unit, std::nullopt);
        return;
    }
    // A second request for a module already under way is dropped without telling the delegate; the
    // first one goes on reporting.
    if (isInFlight(*identity)) {
        return;
    }
    // Set before the request is posted, so the module is marked during the wait in which no
    // transfer exists yet. addressArrived takes the mark away on success and failure alike.
    requesting_.insert(*identity);
    postToMain([self = sharedSelf<NetWorkServiceUnitDownloadManager>(), identity = *identity, unit] {
        NetworkServiceBooks::requestBookGetModuleUnitMetaDataWithBookId_withModuleName_success_failure(
            unit.eid, unit.moduleName,
            [self, identity](const std::optional<std::string>& location) {
                // Both replies go back through runStep, because addressArrived changes requesting_
                // and reads units_, which belong to the steps.
                self->runStep(
                    [self, identity, location] { self->addressArrived(identity, location, std::nullopt); });
            },
            [self, identity](const HttpError& error) {
                self->runStep(
                    [self, identity, error] { self->addressArrived(identity, std::nullopt, error); });
            });
    });
}

void NetWorkServiceUnitDownloadManager::addressArrived(const std::string& identity,
                                                       const std::optional<std::string>& location,
                                                       const std::optional<HttpError>& error) {
    // Cleared before the address is judged, so a module whose address failed can be asked for
    // again.
    requesting_.erase(identity);
    const Unit unit = units_.at(identity);
    // When the server answers with an unusable address, the delegate gets an empty error, because
    // the request itself succeeded.
    if (!location || !isUsableAddress(*location)) {
        addressFailed(unit, error);
        return;
    }
    // The record is written before the transfer starts: resumeFileOf finds no resume file without
    // it, so a pause would have no path to keep the data under.
    EarlierDao::insertRecordOfDownloadBookUnit_bookCode_unit_stateDown_downloadUrl_time(
        unit.bookId, unit.eid, unit.moduleName, DownloadTaskStatePrepare, *location, Clock::currentTime());
    startTransfer(identity, *location, {}, nullptr);
    tellUnits([&](auto& delegate) {
        delegate.bookUnitUrlLocation_bookId_bookEid_unit(*location, unit.bookId, unit.eid, unit.moduleName);
    });
}

// Takes the unit instead of an identity because modules refused by identityOf are reported here as
// well. Cached files are left alone, unlike in endInFailure.
void NetWorkServiceUnitDownloadManager::addressFailed(const Unit& unit,
                                                      const std::optional<HttpError>& error) {
    EarlierDao::updateRecordOfBookUnitState_unit_stateDown(unit.eid, unit.moduleName,
                                                           DownloadTaskStateFailed);
    EarlierDao::updateRecordOfUserBookUnit_unit_stateDown(unit.eid, unit.moduleName, DownloadTaskStateFailed);
    tellUnits([&](auto& delegate) {
        delegate.bookUnitGetUrlLocationFailed_bookEid_unit_response(unit.bookId, unit.eid, unit.moduleName,
                                                                    error);
    });
}

void NetWorkServiceUnitDownloadManager::
    downLoadBookModuleUnitWithLocation_bookId_eid_moduleName_parameters_resumeData(
        const std::optional<std::string>& location, const std::string& bookId, const std::string& eid,
        const std::string& moduleName, const Value& parameters, const Data& resumeData) {
    runStep([this, location, unit = Unit{bookId, eid, moduleName}, parameters, resumeData] {
        // Refused names and a module already in flight both end here silently, with no callback.
        // Unlike addressArrived, this path inserts no record itself.
        const auto identity = identityOf(unit);
        if (identity && !isInFlight(*identity)) {
            startTransfer(*identity, location, resumeData, parameters);
        }
    });
}

// ---- the finished package

void NetWorkServiceUnitDownloadManager::downloadDownWithPath(const std::string& path,
                                                             const std::string& identity) {
    const Unit unit = units_.at(identity);
    const std::string zipPath = EarlierDao::bookModuleCacheDownZipOfLocalWithBookId_eid_module(
        unit.bookId, unit.eid, unit.moduleName);
    // The folder is named by the trimmed book code, not the book id. An unusable name becomes an
    // empty string, which the check below turns into a failure.
    const std::string folder = bookfolder::pathInBooksFolder(text::trimmed(unit.eid)).value_or("");
    std::error_code failed;
    if (!zipPath.empty() && !folder.empty()) {
        // The received file is copied before this method returns, so unpacking works on the
        // module's own zip and not on the temporary path. The error code version of copy_file
        // reports a full disk or missing source through failed instead of throwing.
        Util::deleteFile(zipPath);
        fs::copy_file(path, zipPath, fs::copy_options::overwrite_existing, failed);
    }
    if (zipPath.empty() || folder.empty() || failed) {
        endInFailure(identity, std::nullopt);
        return;
    }
    // The unpacking work holds copies of two paths and touches none of the service's maps; the
    // outcome is handled in unpackingEnded, for which the service is kept alive.
    unpackOffTheQueue(
        identity, [zipPath, folder] { return BookPackageInstaller::unpackModule(zipPath, folder); },
        [self = sharedSelf<NetWorkServiceUnitDownloadManager>(), identity](bool unpacked) {
            self->unpackingEnded(identity, unpacked);
        });
}

void NetWorkServiceUnitDownloadManager::unpackingEnded(const std::string& identity, bool unpacked) {
    if (!unpacked) {
        // The zip needs no separate clean-up here, since endInFailure deletes it along with the
        // resume data.
        endInFailure(identity, std::nullopt);
        return;
    }
    const Unit unit = units_.at(identity);
    // The zip has served its purpose once unpacked. The records are then completed before the
    // delegate is told, so a delegate that reads them finds the module finished.
    Util::deleteFile(EarlierDao::bookModuleCacheDownZipOfLocalWithBookId_eid_module(unit.bookId, unit.eid,
                                                                                    unit.moduleName));
    EarlierDao::downLoadTheBookUnit_bookCode_unit(unit.bookId, unit.eid, unit.moduleName);
    EarlierDao::downLoadTheBook_bookCode_unit(unit.bookId, unit.eid, unit.moduleName);
    modulerows::insertDownloaded(unit.bookId, unit.moduleName, Clock::currentTime());
    tellUnits([&](auto& delegate) {
        delegate.bookUnitCacheSuccessOfBook_bookEid_unit_response(unit.bookId, unit.eid, unit.moduleName,
                                                                  kUnpackedResponse);
    });
}

// ---- pausing and resuming

void NetWorkServiceUnitDownloadManager::pauseTheDownloadTask_book_eid_moduleName_withSuccessPause_isFailPause(
    const std::string&, const std::string& bookId, const std::string& eid, const std::string& moduleName,
    Done success, Done fail) {
    // The address parameter is unnamed and unused: the transfer is found by the module. Passing
    // true turns on the checks that can refuse the pause.
    runStep([this, unit = Unit{bookId, eid, moduleName}, success = std::move(success),
             fail = std::move(fail)] { pause(unit, true, success, fail); });
}

void NetWorkServiceUnitDownloadManager::
    pauseTheDownloadTaskWithZip_book_eid_moduleName_withSuccessPause_isFailPause(
        const std::string&, const std::string& bookId, const std::string& eid, const std::string& moduleName,
        Done success, Done fail) {
    // Passing false skips the progress and local copy checks, so the fail callback is never called
    // on this path.
    runStep([this, unit = Unit{bookId, eid, moduleName}, success = std::move(success),
             fail = std::move(fail)] { pause(unit, false, success, fail); });
}

void NetWorkServiceUnitDownloadManager::pause(const Unit& unit, bool refuse, const Done& success,
                                              const Done& fail) {
    // The module's own transfer, whichever address it loads.
    const auto identity = identityOf(unit);
    // With no running transfer neither callback is called, so a caller must not wait for one.
    if (!identity || !transfers_.contains(*identity)) {
        return;
    }
    if (refuse) {
        const auto rows = BookUnitDownloadRecord::selectByPropertyMaps(
            {{"bookId", unit.bookId}, {"bookCode", unit.eid}, {"unitName", unit.moduleName}});
        // No row counts as a refusal. The casts matter: as integers 97 / 100 would be 0. A row
        // with 0 of 0 gives NaN, which compares false, so the pause goes ahead.
        if (rows.empty() || static_cast<double>(rows.front()->currentMeta()) /
                                    static_cast<double>(rows.front()->totalMeta()) >=
                                kUnpausableShare) {
            fail();
            return;
        }
        // The module is already on disk, so its records are marked as downloaded and the pause is
        // refused; the transfer is not stopped here.
        if (EarlierDao::bookUnitIsInLocal_eid_unitName(unit.bookId, unit.eid, unit.moduleName)) {
            EarlierDao::downLoadTheBookUnit_bookCode_unit(unit.bookId, unit.eid, unit.moduleName);
            EarlierDao::downLoadTheBook_bookCode_unit(unit.bookId, unit.eid, unit.moduleName);
            fail();
            return;
        }
    }
    // The paused state is written first, so it is already recorded when the success callack given
    // to stopTransfer runs.
    setState(*identity, DownloadTaskStatePause);
    stopTransfer(*identity, resumeFileOf(*identity).value_or(""), success);
}

void NetWorkServiceUnitDownloadManager::
    resumeDownloadTaskWithTheBook_eid_moduleName_withSuccessResume_isFailResume(const std::string& bookId,
                                                                                const std::string& eid,
                                                                                const std::string& moduleName,
                                                                                Done success, Done fail) {
    runStep(
        [this, unit = Unit{bookId, eid, moduleName}, success = std::move(success), fail = std::move(fail)] {
            if (const auto identity = identityOf(unit)) {
                resume(*identity, success, fail);
            } else {
                // Refused names reach both the delegate, as an address failure, and the caller
                // through fail.
                addressFailed(unit, std::nullopt);
                fail();
            }
        });
}

void NetWorkServiceUnitDownloadManager::resume(const std::string& identity, Callback success, Callback fail) {
    const Unit unit = units_.at(identity);
    const auto resumeFile = resumeFileOf(identity);
    // Without a download record there is nothing to continue from, so the module is marked failed
    // and no new address is asked for.
    if (!resumeFile) {
        setState(identity, DownloadTaskStateFailed);
        fail();
        return;
    }
    // The fallback asks for a fresh address as a new download would. It refers to this method's
    // locals, so it has to be called before resumeTransfer returns.
    resumeTransfer(identity, *resumeFile, success, [&] { startUnit(unit); });
}

void NetWorkServiceUnitDownloadManager::pauseAllDownlaodUnitProgress() {
    runStep([this] {
        for (const auto& row : BookUnitDownloadRecord::all()) {
            // Only modules recorded as downloading are considered. The cast matches the record's
            // unsigned state.
            if (row->downloadState() != static_cast<std::uint64_t>(DownloadTaskStateDuring)) {
                continue;
            }
            const Unit unit{row->bookId(), row->bookCode(), row->unitName()};
            const auto identity = identityOf(unit);
            // A row can say downloading although no transfer runs; it is passed over with its
            // state unchanged, and the search goes on.
            if (!identity || !transfers_.contains(*identity)) {
                continue;
            }
            if (EarlierDao::bookUnitIsInLocal_eid_unitName(unit.bookId, unit.eid, unit.moduleName)) {
                EarlierDao::downLoadTheBookUnit_bookCode_unit(unit.bookId, unit.eid, unit.moduleName);
                EarlierDao::downLoadTheBook_bookCode_unit(unit.bookId, unit.eid, unit.moduleName);
            } else {
                setState(*identity, DownloadTaskStatePause);
                stopTransfer(*identity, resumeFileOf(*identity).value_or(""), [] {});
            }
            // The pass ends at the first module with a running transfer, whether it was paused or
            // found on disk. With three running, one is handled and the other two are not touched
            // by this call.
            return;
        }
    });
}

}  // namespace parlivo
