/*
 * Takes a book from the request for its address through transfer, unpacking and library rows, and
 * pauses, resumes or deletes it on the way. Most entry points post their work to one serial queue,
 * and the answers of the network and of the unpacking come back through that queue too. The sets
 * of identities being requested, paused or unpacked tell a step what is under way, while the state
 * in the stored row carries decisions from one step to a later one. A delete that arrives while a
 * file is being finished, for example, is just written to the row and carried out when that work
 * ends.
 */
#include "download/engine/V3_BooksOfDownloadManager.h"

#include <spdlog/spdlog.h>

#include "api/NetworkService.h"
#include "download/engine/DownloadChecks.h"
#include "download/engine/NetworkOfDownload.h"
#include "download/store/ModuleRows.h"
#include "download/store/Util_RecordOfKindsDownload.h"
#include "foundation/ServerSettings.h"
#include "foundation/views/UIAlertViewBlocks.h"
#include "library/BookFolder.h"
#include "library/ModelBookStoreShare.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "platform/core/Clock.h"
#include "platform/core/FileIo.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Text.h"
#include "platform/net/ReachabilityMonitor.h"

namespace parlivo {

namespace {

using Resource = Resource_RecordOfKindsDownload;
using Util = Util_RecordOfKindsDownload;
using downloadchecks::isUsableAddress;
using downloadchecks::readableResumeData;

// The mode resume() hands to startBook(), since a resume has no caller that names one.
constexpr int kWholeBookMode = 1;

// A stored address is reused only when it is the book's whole-book package on the package host.
bool isReusableAddress(const std::string& address, const std::string& eid) {
    // Everything from the first '?' on is left out of the comparison, so an address with a changed
    // query still counts as the same package. Without a '?', find() gives npos and the whole
    // address is compared.
    return address.substr(0, address.find('?')) == ServerSettings::wholeBookPackageUrl(eid);
}

std::shared_ptr<NetworkOfDownload> booksTransport() {
    return NetworkOfDownload::sharedDownloadNetworkService();
}

bool isBook(const std::string& identity) {
    return Resource::taskKindOfDownload(identity) == DownloadTaskKindBook;
}

}  // namespace

std::shared_ptr<V3_BooksOfDownloadManager> V3_BooksOfDownloadManager::shareManagerOfDownloadBook() {
    return SingleInstance<V3_BooksOfDownloadManager>::get(
        [] { return std::shared_ptr<V3_BooksOfDownloadManager>(new V3_BooksOfDownloadManager()); });
}

// The base class gets the handler for a finished transfer file. The queue is serial, so posted
// steps run one after another and a check such as isInFlight() cannot be overtaken by another
// posted step.
V3_BooksOfDownloadManager::V3_BooksOfDownloadManager()
    : DownloadEngine([this](const std::string& temporaryPath, const std::string& identity) {
          downloadEndToUnZip_withIdentity(temporaryPath, identity);
      }),
      queue_(DispatchQueue::createSerial("V3_BooksOfDownloadManager")) {}

// ---- entry points: each hands its work to the download queue

void V3_BooksOfDownloadManager::requestDownloadTheBookUrl_model(const std::string& eid, int model) {
    post([this, eid, model] { startBook(eid, model, false); });
}

// Differs from a plain request in one point: when the book can go on without asking for an
// address, the delegates also get reDownloadWithNoNeedToRequest.
void V3_BooksOfDownloadManager::reDownloadTheBookOfFailed_model(const std::string& eid, int model) {
    post([this, eid, model] { startBook(eid, model, true); });
}

void V3_BooksOfDownloadManager::downloadTheBookDataWithUrl_withParams_withResumeData_identity(
    const std::optional<std::string>& url, const Value& params, const Data& resumeData,
    const std::string& identity) {
    post([this, url, params, resumeData, identity] {
        // A request for a book already in flight is dropped without a word to the delegates.
        if (!isInFlight(identity)) {
            startTransfer(identity, url, resumeData, params);
        }
    });
}

void V3_BooksOfDownloadManager::pauseDownloadTaskOfBookWithIdentity_withSuccessPause_isFailPause(
    const std::string& identity, Callback success, Callback fail) {
    post([this, identity, success = std::move(success), fail = std::move(fail)] {
        pause(identity, success, fail);
    });
}

void V3_BooksOfDownloadManager::resumeDownloadTaskOfBookWithIdentity_withSuccessPause_isFailPause(
    const std::string& identity, Callback success, Callback fail) {
    post([this, identity, success = std::move(success), fail = std::move(fail)] {
        resume(identity, success, fail);
    });
}

void V3_BooksOfDownloadManager::deleteTheDownloadingTask(const std::string& eid) {
    post([this, eid] { deleteBook(eid); });
}

void V3_BooksOfDownloadManager::clearTheDataOfTask(const std::string& identity) {
    post([this, identity] {
        // The row stays and is marked Cleared after its data has gone. A transfer or unpack that
        // still ends well afterwards finds that state and goes to clearedAtTheEnd() instead of
        // being recorded as a finished book.
        clearData(identity);
        Util::updateRecordOfDownloadState_state(identity, DownloadTaskStateCleared);
        tell([&](auto& delegate) { delegate.cacheDataIsHasDelete_isDelete(identity, true); });
    });
}

void V3_BooksOfDownloadManager::pauseTheTaskToClearCaches(const std::string& identity) {
    // The question is put on the main thread, and its handler holds a shared pointer, so the
    // manager is still there however long the alert stays open.
    postToMain([this, identity] {
        UIAlertViewBlocks::
            showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
                "确定删除当前未下载完的数据包吗？", "", std::nullopt, {"否", "是"},
                [self = sharedSelf<V3_BooksOfDownloadManager>(), identity](int buttonIndex) {
                    if (buttonIndex == 0) {  // "是"
                        self->cacheDeleteWithCacheData(identity);
                    }
                },
                nullptr);
    });
}

void V3_BooksOfDownloadManager::cacheDeleteWithCacheData(const std::string& identity) {
    if (isBook(identity)) {
        clearTheDataOfTask(identity);
    }
}

void V3_BooksOfDownloadManager::pauseAllDownloadTask() {
    // Turned off before the pass is queued, because pauseAll() turns it on again when it marks a
    // row for resuming. A pass that marks nothing leaves it off, and resumeAllWithAlert() then
    // does not ask.
    setIsShowTipsOfUseWWan(false);
    post([this] { pauseAll(); });
}

void V3_BooksOfDownloadManager::checkOnlineStateToResume() {
    // Wi-Fi resumes at once and turns the mobile-data tip on again for later; a mobile connection
    // goes through the question first. In other states nothing is resumed.
    const int state = booksTransport()->onlineState();
    if (state == ReachabilityMonitor::kReachableViaWiFi) {
        setIsShowTipsOfUseWWan(true);
        resumeAllDownloadTask();
    } else if (state == ReachabilityMonitor::kReachableViaWWAN) {
        post([this] { resumeAllWithAlert(); });
    }
}

void V3_BooksOfDownloadManager::resumeAllDownloadTask() {
    post([this] { resumeAll(ResumePass::All); });
}

void V3_BooksOfDownloadManager::resumeAllDownloadTaskWithAlert() {
    post([this] { resumeAllWithAlert(); });
}

void V3_BooksOfDownloadManager::resumeBookOfAllDownloadTask() {
    post([this] { resumeAll(ResumePass::Books); });
}

void V3_BooksOfDownloadManager::onlineStateGetAction(const Callback& action) {
    // `action` runs at once on the caller's thread, not on the download queue, and is skipped when
    // neither Wi-Fi nor mobile data is reachable. On mobile data the tip flag stays as it was.
    const int state = booksTransport()->onlineState();
    if (state == ReachabilityMonitor::kReachableViaWiFi) {
        setIsShowTipsOfUseWWan(true);
    } else if (state != ReachabilityMonitor::kReachableViaWWAN) {
        return;
    }
    if (action) {
        action();
    }
}

// ---- plumbing

void V3_BooksOfDownloadManager::post(std::function<void()> work) {
    // Held from the moment of posting, so work still waiting in the queue is covered too; the
    // release follows the work. The `self` captured below is what keeps the bare `this` in the
    // posted lambdas valid.
    holdStep();
    queue_->async([self = sharedSelf<V3_BooksOfDownloadManager>(), work = std::move(work)] {
        work();
        self->releaseStep();
    });
}

void V3_BooksOfDownloadManager::runStepNow(const std::function<void()>& work) {
    queue_->sync(work);
}

// ---- starting

void V3_BooksOfDownloadManager::startBook(const std::string& eid, int model, bool isRestart) {
    const std::string identity = Resource::identityOfBookWithEid(eid);
    // An eid that fails this check is turned away before any row is read or request sent, and the
    // delegates hear of a failed address request that carries no error.
    if (!bookfolder::isSafePathComponent(eid)) {
        tell([&](auto& delegate) {
            delegate.requestTheBookLocationResultFailed_response(identity, std::nullopt);
        });
        return;
    }
    if (isInFlight(identity)) {
        return;
    }
    if (const auto row = Util::recordOfDownloadStateWithIdentity(identity)) {
        // Told after startTransfer(), and just for a restart: a first request that reuses stored
        // data gives no such notice.
        const auto notifyRestart = [&] {
            if (isRestart) {
                tell([&](auto& delegate) { delegate.reDownloadWithNoNeedToRequest(identity); });
            }
        };
        // Resume data comes before the stored address because it lets the transfer go on from the
        // bytes already there. No address is passed along with it.
        if (const auto resumeData = readableResumeData(row->tempLocation())) {
            startTransfer(identity, std::nullopt, *resumeData, nullptr);
            notifyRestart();
            return;
        }
        const std::string address = row->onlineLocationUrl();
        if (isUsableAddress(address)) {
            if (isReusableAddress(address, eid)) {
                startTransfer(identity, address, {}, nullptr);
                notifyRestart();
                return;
            }
            // The stored address leads somewhere other than this book's package, so what was kept
            // for it is cleared before a new address is asked for. A row with no usable address
            // skips this step.
            clearData(identity);
        }
    }
    requestAddress(eid, model);
}

void V3_BooksOfDownloadManager::requestAddress(const std::string& eid, int model) {
    const std::string identity = Resource::identityOfBookWithEid(eid);
    requesting_.insert(identity);
    // Noted before the request leaves and compared again in addressArrived(). If the request went
    // out under 3 and the book stands at 4 when the answer comes, the answer is dropped.
    const std::uint64_t generation = generationOf(identity);
    postToMain([self = sharedSelf<V3_BooksOfDownloadManager>(), eid, model, identity, generation] {
        NetworkService::sharedNetworkService()->requestGetBookMetaDataWithEid_withMode_success_failure(
            eid, model,
            [self, eid, generation](const std::optional<std::string>& location) {
                // Both answers go back through post(), so `requesting_` is changed on the download
                // queue whatever thread the network service calls from.
                self->post(
                    [self, eid, location, generation] { self->addressArrived(eid, location, generation); });
            },
            [self, identity](const HttpError& error) {
                self->post([self, identity, error] {
                    self->requesting_.erase(identity);
                    self->tell([&](auto& delegate) {
                        delegate.requestTheBookLocationResultFailed_response(identity, error);
                    });
                });
            });
    });
}

void V3_BooksOfDownloadManager::addressArrived(const std::string& eid,
                                               const std::optional<std::string>& location,
                                               std::uint64_t generation) {
    const std::string identity = Resource::identityOfBookWithEid(eid);
    // Erased before the answer is judged: a bad address or a deleted book must not leave the
    // identity marked as requesting, which would also keep pauseAll() from touching its row.
    requesting_.erase(identity);
    if (!location || !isUsableAddress(*location)) {
        tell([&](auto& delegate) {
            delegate.requestTheBookLocationResultFailed_response(identity, std::nullopt);
        });
        return;
    }
    if (generation != generationOf(identity)) {
        return;  // deleted while the address was on its way
    }
    // The row has to be stored before the transfer starts, because
    // downloadEndToUnZip_withIdentity() takes its paths from it and does nothing when it is
    // missing.
    Util::insertRecordOfDownloadWithResouce_identity(*location, identity);
    if (!Util::recordOfDownloadStateWithIdentity(identity)) {
        // No row could be stored (a full disk): a transfer would run where no screen follows it.
        tell([&](auto& delegate) { delegate.downloadFailedOfTheTask_response(identity, std::nullopt); });
        return;
    }
    Util::updateRecordOfBookPath(eid);
    startTransfer(identity, *location, {}, nullptr);
    tell([&](auto& delegate) { delegate.requestTheBookLocationResult_withIdentity(*location, identity); });
}

// ---- the finished file and unpacking

void V3_BooksOfDownloadManager::downloadEndToUnZip_withIdentity(const std::string& temporaryPath,
                                                                const std::string& identity) {
    // The row is read afresh, since the book may have been cleared or deleted while the bytes were
    // arriving. Those two cases end here without unpacking; otherwise the file goes to the row's
    // zip location, and a failure to put it there counts as a failed download.
    const auto row = Util::recordOfDownloadStateWithIdentity(identity);
    if (!row) {
        return;
    }
    if (row->downloadState() == DownloadTaskStateCleared) {
        clearedAtTheEnd(identity);
    } else if (row->downloadState() == DownloadTaskStateDeletePending) {
        cacheDeleteWithDownloadTask(identity);
    } else if (booksTransport()->downloadEndToZip_zipPath(temporaryPath, row->zipLocation())) {
        resumeZipToUnZipProgressWithIdentity_pathOfZip_unZipPath(identity, row->zipLocation(),
                                                                 row->downloadDownLocation());
    } else {
        downloadFailedOfWhichWithIdentity_error(identity, std::nullopt);
    }
}

void V3_BooksOfDownloadManager::resumeZipToUnZipProgressWithIdentity_pathOfZip_unZipPath(
    const std::string& identity, const std::string& zipPath, const std::string& unZipPath) {
    // While the identity is in this set, pause() refuses, deleteBook() merely marks the row, and
    // pauseAll() passes it by.
    unpacking_.insert(identity);
    // This hold lasts until the unpacking answers. The callback posts the next step, which takes a
    // hold of its own, before it releases this one, so there is no gap between the two.
    holdStep();
    auto self = sharedSelf<V3_BooksOfDownloadManager>();
    const auto ended = [self, identity](bool succeeded) {
        return [self, identity, succeeded](const std::optional<std::string>&) {
            self->post([self, identity, succeeded] { self->unpackingEnded(identity, succeeded); });
            self->releaseStep();
        };
    };
    booksTransport()->downloadResumeZipPath_unZipPath_withSuccessUnZip_isFailUnZip(zipPath, unZipPath,
                                                                                   ended(true), ended(false));
}

void V3_BooksOfDownloadManager::unpackingEnded(const std::string& identity, bool succeeded) {
    unpacking_.erase(identity);
    const auto row = Util::recordOfDownloadStateWithIdentity(identity);
    if (!row) {
        return;
    }
    // The order decides which outcome wins: a pending delete is carried out even if the unpacking
    // failed, and a failure is reported even if the data was cleared meanwhile.
    if (row->downloadState() == DownloadTaskStateDeletePending) {
        cacheDeleteWithDownloadTask(identity);
    } else if (!succeeded) {
        downloadFailedOfWhichWithIdentity_error(identity, std::nullopt);
    } else if (row->downloadState() == DownloadTaskStateCleared) {
        clearedAtTheEnd(identity);
    } else {
        // Library rows and the finished state are written before the notice goes out, so a
        // delegate that reads them on hearing it finds them in place.
        cacheSuccessWithDownloadTask(identity);
        tell([&](auto& delegate) { delegate.cacheSuccessOfTheTask_response(identity, std::nullopt); });
    }
}

// ---- pausing and resuming one book

void V3_BooksOfDownloadManager::pause(const std::string& identity, Callback success, Callback fail) {
    const auto row = Util::recordOfDownloadStateWithIdentity(identity);
    // There is nothing to stop once the file is being finished or unpacked, and a second pause
    // must not start another stop. Both callbacks are called without a test, so neither may be
    // empty.
    if (!row || isEndingState(row->downloadState()) || unpacking_.contains(identity) ||
        pausing_.contains(identity)) {
        fail();
        return;
    }
    // An existing book folder means the book has already arrived: its row is marked as downloaded,
    // and the pause is answered with `fail` because nothing was paused.
    if (Resource::pathIsExistInLocal(row->downloadDownLocation())) {
        Util::downloadDownTheTaskWithIdentity(identity);
        fail();
        return;
    }
    stopTransfer(identity, row->tempLocation(),
                 [this, identity, success = std::move(success), fail = std::move(fail)] {
                     // Read again because the state may have changed by the time the transfer has
                     // stopped. A row that has gone by then counts as a failed pause.
                     const auto current = Util::recordOfDownloadStateWithIdentity(identity);
                     if (current && pauseSuccessWithRecord(*current)) {
                         success();
                     } else {
                         fail();
                     }
                 });
}

// Settles what a stopped transfer means by the state in its row. A pending delete is carried out
// and counts as success; an ending state means the file got through before the stop, so the book
// goes on and the pause fails; any other state becomes Pause.
bool V3_BooksOfDownloadManager::pauseSuccessWithRecord(const RecordOfModelKindsDownload& row) {
    const std::string identity = row.identityOfDownload();
    if (!isBook(identity)) {
        return true;
    }
    if (row.downloadState() == DownloadTaskStateDeletePending) {
        cacheDeleteWithDownloadTask(identity);
        return true;
    }
    if (isEndingState(row.downloadState())) {
        resumeUnZipTheRecord(row);
        return false;
    }
    Util::updateRecordOfDownloadState_state(identity, DownloadTaskStatePause);
    return true;
}

// `fail` answers a missing row and is not handed on to resumeTransfer(). For a row that is not a
// book, neither callback runs.
void V3_BooksOfDownloadManager::resume(const std::string& identity, Callback success, Callback fail) {
    const auto row = Util::recordOfDownloadStateWithIdentity(identity);
    if (!row) {
        fail();
        return;
    }
    if (isBook(identity)) {
        resumeTransfer(identity, row->tempLocation(), success,
                       [&] { startBook(Resource::bookEidWithIdentity(identity), kWholeBookMode, false); });
    }
}

// Nothing is unzipped directly here: the row takes the ordinary way through resume(), and if it
// has gone by then, the book is reported as a failed download.
void V3_BooksOfDownloadManager::resumeUnZipTheRecord(const RecordOfModelKindsDownload& row) {
    const std::string identity = row.identityOfDownload();
    resume(
        identity, [] {},
        [this, identity] { downloadFailedOfWhichWithIdentity_error(identity, std::nullopt); });
}

// ---- ends of a download

void V3_BooksOfDownloadManager::deleteBook(const std::string& eid) {
    if (!bookfolder::isSafePathComponent(eid)) {
        return;
    }
    const std::string identity = Resource::identityOfBookWithEid(eid);
    const auto row = Util::recordOfDownloadStateWithIdentity(identity);
    // Files that are being written or unpacked are not pulled away. The row is marked, and the end
    // of that work, or a later pauseAll() with no transfer running, carries out the delete.
    if (row && (isEndingState(row->downloadState()) || unpacking_.contains(identity))) {
        Util::updateRecordOfDownloadState_state(identity, DownloadTaskStateDeletePending);
        return;
    }
    // Comes before the deletion so that an address still on its way is not taken for a current one
    // when it arrives.
    dropWhatIsOnTheWay(identity);
    // A running transfer is stopped first and the deletion waits for that. Without one, the
    // deletion runs at once, even when there is no row.
    if (row && transfers_.contains(identity)) {
        stopTransfer(identity, row->tempLocation(),
                     [this, identity] { cacheDeleteWithDownloadTask(identity); });
        return;
    }
    cacheDeleteWithDownloadTask(identity);
}

void V3_BooksOfDownloadManager::cacheSuccessWithDownloadTask(const std::string& identity) {
    if (!isBook(identity)) {
        return;
    }
    const std::string eid = Resource::bookEidWithIdentity(identity);
    // Looks for the book's own row, whose id and units the library rows need. Without it those
    // rows are left out with a warning, but the download is still marked as finished.
    const auto books = ModelBookStoreShare::selectByProperty_propertyValue("bookCode", eid);
    if (books.empty()) {
        spdlog::warn("book {} is on the device without its book row: no library rows written", eid);
    } else {
        const auto& book = *books.front();
        modulerows::insertBookDownloaded(book.bookId(), eid, book.bookUnits(), Clock::currentTime());
    }
    Util::downloadDownTheTaskWithIdentity(identity);
}

// ---- pausing and resuming all

void V3_BooksOfDownloadManager::pauseAll() {
    // The transfers running when the pass began: one stopped by this pass still counts.
    const auto running = transfers_;
    for (const auto& row : RecordOfModelKindsDownload::all()) {
        const std::string identity = row->identityOfDownload();
        // Modules are not paused by this pass, and a book in the middle of a request, pause or
        // unpack is left to the step that is handling it.
        if (Resource::taskKindOfDownload(identity) == DownloadTaskKindModule ||
            requesting_.contains(identity) || pausing_.contains(identity) || unpacking_.contains(identity)) {
            continue;
        }
        const bool folderExists = Resource::pathIsExistInLocal(row->downloadDownLocation());
        const std::int64_t state = row->downloadState();
        // Chooses between two kinds of pass. If transfers were running at the start, rows without
        // one are left alone; if none were, the rows are leftovers to be tidied up. With two
        // transfers running, the copy still holds two after the first is stopped, so the remaining
        // rows are not mistaken for leftovers.
        if (!running.empty()) {
            if (!transfers_.contains(identity)) {
                continue;
            }
            if (folderExists) {
                Util::downloadDownTheTaskWithIdentity(identity);
                continue;
            }
            setIsShowTipsOfUseWWan(true);
            // Resume, not Pause, is what lets wouldResume() pick the book up again later. A book
            // paused through pause() gets Pause and is passed over by the resume passes.
            Util::updateRecordOfDownloadState_state(identity, DownloadTaskStateResume);
            stopTransfer(identity, row->tempLocation(), [] {});
        } else if (folderExists) {
            Util::downloadDownTheTaskWithIdentity(identity);
        } else if (isEndingState(state)) {
            Util::updateRecordOfDownloadState_state(identity, DownloadTaskStateFailed);
            clearData(identity);
        } else if (state == DownloadTaskStateDeletePending) {
            cacheDeleteWithDownloadTask(identity);
        } else if (state != DownloadTaskStatePause && state != DownloadTaskStateCleared &&
                   state != DownloadTaskStateFailed) {
            setIsShowTipsOfUseWWan(true);
            Util::updateRecordOfDownloadState_state(identity, DownloadTaskStateResume);
            // Without readable resume data the transfer cannot go on from where it was, so its
            // remains are cleared. The row keeps the state Resume, and the book is still taken up
            // by the next resume pass.
            if (!readableResumeData(row->tempLocation())) {
                clearData(identity);
            }
        }
    }
}

// Shared by resumeAll() and resumeAllWithAlert(), so the question is asked about the same rows
// that would be resumed. Books already in flight are left out, and an ending state counts for
// books but not for modules.
bool V3_BooksOfDownloadManager::wouldResume(const RecordOfModelKindsDownload& row) const {
    const std::string identity = row.identityOfDownload();
    const std::int64_t state = row.downloadState();
    switch (Resource::taskKindOfDownload(identity)) {
        case DownloadTaskKindModule:
            return state == DownloadTaskStateResume || state == DownloadTaskStateDuring;
        case DownloadTaskKindBook:
            if (isInFlight(identity)) {
                return false;
            }
            return state == DownloadTaskStateResume || state == DownloadTaskStateDuring ||
                   isEndingState(state);
        default:
            return false;
    }
}

void V3_BooksOfDownloadManager::resumeAll(ResumePass pass) {
    for (const auto& row : RecordOfModelKindsDownload::all()) {
        if (!wouldResume(*row)) {
            continue;
        }
        const std::string identity = row->identityOfDownload();
        if (Resource::taskKindOfDownload(identity) == DownloadTaskKindModule) {
            if (pass == ResumePass::All) {
                // Modules are not resumed by this class: listeners to the notification get the
                // identity on the main thread. The Books pass leaves them out.
                postToMain([identity] {
                    NotificationCenter::defaultCenter().post(kResumeModuleNotification, identity);
                });
            }
        } else if (isEndingState(row->downloadState())) {
            resumeUnZipTheRecord(*row);
        } else {
            // Nobody waits for these answers, but resume() calls `fail` without a test, so empty
            // lambdas are passed rather than null callbacks.
            resume(
                identity, [] {}, [] {});
        }
    }
}

void V3_BooksOfDownloadManager::resumeAllWithAlert() {
    if (!isShowTipsOfUseWWan()) {
        resumeAll(ResumePass::All);
        return;
    }
    std::vector<std::string> books;
    bool withModules = false;
    for (const auto& row : RecordOfModelKindsDownload::all()) {
        if (!wouldResume(*row)) {
            continue;
        }
        if (Resource::taskKindOfDownload(row->identityOfDownload()) == DownloadTaskKindModule) {
            withModules = true;
        } else {
            books.push_back(row->identityOfDownload());
        }
    }
    // With nothing to resume the flag stays on, so the question is kept for a time when there is
    // something to ask about.
    if (books.empty() && !withModules) {
        return;
    }
    // Turned off before the alert appears, so the question is not repeated until Wi-Fi or a
    // pausing pass turns the flag on again.
    setIsShowTipsOfUseWWan(false);
    postToMain([self = sharedSelf<V3_BooksOfDownloadManager>(), books, withModules] {
        // On cancel, each book is announced by its identity, while all modules share one
        // notification without any. On consent, resumeAll() reads the rows again, so a book paused
        // or deleted while the alert was open is not resumed from the old list.
        booksTransport()->showUseViaWWANAlertWithCancel_withCertainUse(
            [books, withModules] {
                auto& center = NotificationCenter::defaultCenter();
                for (const auto& identity : books) {
                    center.post(kCancelResumeNotification, identity);
                }
                if (withModules) {
                    center.post(kCancelResumeNotification);
                }
            },
            [self] { self->post([self] { self->resumeAll(ResumePass::All); }); });
    });
}

}  // namespace parlivo
