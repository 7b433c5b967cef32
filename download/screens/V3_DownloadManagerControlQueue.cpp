// The download manager screen's module queue for the selected book: per book a running list
// (never more than two modules) and a waiting list. Modules start one at a time as places free
// up; the gate (isCanNotDownload) keeps the next from starting while a pause-all or clear-all
// walk is under way. Everything here runs on the main thread; the manager's answers come back
// through the request sender, on the main thread, while the screen lives.
#include <algorithm>

#include "download/engine/NetworkOfDownload.h"
#include "download/screens/V3_DownloadManagerControl.h"
#include "download/store/Util_RecordOfKindsDownload.h"
#include "download/store/V3_DBAbountUnitsDownloadDao.h"
#include "library/DownloadTaskState.h"
#include "library/Resource_RecordOfKindsDownload.h"

namespace parlivo {

namespace {

using Dao = V3_DBAbountUnitsDownloadDao;
using Util = Util_RecordOfKindsDownload;

// Runs the download queue of a book's modules: a start moves a module from the waiting list to the
// running list, and a finished pause or delete takes it out so that downloadTheNext can fill the
// place. List membership, the user's row and the download row describe the same module and are
// changed together. A module without a download row is still waiting for its address and cannot be
// paused yet, so the wish is noted in stopsAsked_ and finishStopAsked carries it out. Walks over a
// whole book shut the gate first, and their last row opens it again.
std::string unitIdentity(const std::string& bookCode, const std::string& unitName) {
    return Resource_RecordOfKindsDownload::identityOfUnitWithBookEid_module(bookCode, unitName);
}

bool isOnline() {
    return NetworkOfDownload::sharedDownloadNetworkService()->isOnline();
}

}  // namespace

bool V3_DownloadManagerControl::listHas(const ModuleNameList& list, const std::string& name) {
    return std::find(list->begin(), list->end(), name) != list->end();
}

// Takes out every copy of the name and does nothing when it is absent. Answers that arrive after a
// list was cleared rely on this.
void V3_DownloadManagerControl::listRemove(const ModuleNameList& list, const std::string& name) {
    list->erase(std::remove(list->begin(), list->end(), name), list->end());
}

// Names are kept unique because the size of the running list stands for the places taken; one
// module listed twice would fill both.
void V3_DownloadManagerControl::listAppendOnce(const ModuleNameList& list, const std::string& name) {
    if (!listHas(list, name)) {
        list->push_back(name);
    }
}

// Looks from position num on, a negative num counting as 0, for the first waiting name that is not
// also running. With A running and A, B waiting, num 0 gives B and num 2 gives nothing. The name
// is only reported; startUnit takes it off the waiting list.
std::optional<std::string> V3_DownloadManagerControl::nextDownloadUnitName_wait_withNum(
    const ModuleNameList& running, const ModuleNameList& waiting, std::int32_t num) {
    for (auto index = static_cast<std::size_t>(std::max(num, 0)); index < waiting->size(); ++index) {
        if (!listHas(running, (*waiting)[index])) {
            return (*waiting)[index];
        }
    }
    return std::nullopt;
}

// The walk passes a position counted from 1: of three rows, the one at index 2 passes 3 and
// matches the count.
bool V3_DownloadManagerControl::isCanChangeStateOfDownloadNext_current(std::int32_t count,
                                                                       std::int32_t current) {
    return count == current;
}

// ---- starting

void V3_DownloadManagerControl::startUnit(const std::string& unitName, StartedBy startedBy) {
    // A copy, because the blocks below run later, when another book may be selected.
    const UserBookShelfOnLocal book = curSelect_Book_->selectBook();
    const auto condition = selectedCondition();
    // The place is taken before the manager answers, so another start in the meantime already sees
    // it as used. The limit is not checked here: callers must have found a free place first.
    listAppendOnce(condition->array_downloadUnit(), unitName);
    listRemove(condition->array_waitingUnit(), unitName);
    const std::string identity = unitIdentity(book.bookCode, unitName);
    // Without a download row there is nothing to resume, so the manager is asked for the address
    // first. The module keeps its place meanwhile, and no block is passed, so what follows depends
    // on the manager's reports.
    if (!Util::recordOfDownloadStateWithIdentity(identity)) {
        Dao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown(book.bookId, book.bookCode, unitName,
                                                                        DownloadTaskStateDuring);
        serviceOfManagerDownload_->requestBookUnitGetMetaDataWithBid_bookEid_moduleName(
            book.bookId, book.bookCode, unitName);
        reloadUnitRow(unitName);
        return;
    }
    serviceOfManagerDownload_->resumeBookModulesDownloadTaskWithIdentity_withSuccessPause_isFailPause(
        identity, requests().callback([this, book, unitName, startedBy] {
            if (startedBy != StartedBy::DownloadAll) {
                Dao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown(
                    book.bookId, book.bookCode, unitName, DownloadTaskStateDuring);
            }
            reloadUnitRow(unitName);
        }),
        requests().callback([this, book, unitName, startedBy] {
            // A refusal gives the place back and puts the module at the end of the waiting list.
            // With B, C waiting and A refused the list becomes B, C, A, and a start made by the
            // queue itself goes on to B. After a tap or a download-all no further start is tried
            // from here.
            const auto condition = controlOfManagerDownload_->conditionOfManagerOfidentity(book.bookCode);
            listAppendOnce(condition->array_waitingUnit(), unitName);
            listRemove(condition->array_downloadUnit(), unitName);
            reloadUnitRow(unitName);
            if (startedBy == StartedBy::Next) {
                downloadTheNext();
            }
        }));
}

void V3_DownloadManagerControl::downloadAllUnitsDownloadTask() {
    // An earlier walk may have left the gate shut while its answers are pending. Left shut,
    // downloadTheNext would return at once and the queue would stand still after the first starts.
    isCanNotDownload_ = false;
    const auto notDownloaded = curSelect_Book_->array_book_unDownloadUnits();
    if (!notDownloaded || notDownloaded->empty()) {
        showFailedTips("下载已全部完成");
        deselectAllStateButton();
        return;
    }
    const UserBookShelfOnLocal book = curSelect_Book_->selectBook();
    const auto condition = selectedCondition();
    const auto running = condition->array_downloadUnit();
    const auto waiting = condition->array_waitingUnit();
    for (const auto& unit : *curSelect_Book_->array_book_units()) {
        // Running and waiting modules keep their place and their row. A paused one is in neither
        // list, so it is queued again, behind those already waiting and in the book's order.
        if (!controlOfManagerDownload_->isItInDownloadingOrWaitingList_moduleName(book.bookCode, unit) &&
            !Dao::bookUnitIsInLocal_eid_unitName(book.bookId, book.bookCode, unit)) {
            Dao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown(book.bookId, book.bookCode, unit,
                                                                            DownloadTaskStateWaiting);
            waiting->push_back(unit);
        }
    }
    if (waiting->empty() || running->size() > 1) {
        return;
    }
    // The test above also protects this subtraction. The sizes are unsigned, so with two places
    // and three modules running, 2 - 3 would wrap to a huge number of free places.
    const std::size_t places = ConditionOfCurrentDownloadManager::kRunningModules - running->size();
    for (std::size_t started = 0; started < places && started < waiting->size(); ++started) {
        // The front is read anew each round because startUnit removes the name it starts and the
        // next one moves up.
        const std::string next = waiting->front();
        if (listHas(running, next)) {
            break;
        }
        startUnit(next, StartedBy::DownloadAll);
    }
    reloadDetailView();
}

// Starts one module at most, so each freed place needs its own call. It works on the selected
// book, whichever book freed the place, which is why finishStopAsked checks the selection before
// calling it.
void V3_DownloadManagerControl::downloadTheNext() {
    if (isCanNotDownload_) {
        return;
    }
    const auto condition = selectedCondition();
    const auto running = condition->array_downloadUnit();
    const auto waiting = condition->array_waitingUnit();
    if (running->size() >= ConditionOfCurrentDownloadManager::kRunningModules || waiting->empty()) {
        return;
    }
    if (const auto next = nextDownloadUnitName_wait_withNum(running, waiting, 0)) {
        startUnit(*next, StartedBy::Next);
    }
}

// ---- one module

void V3_DownloadManagerControl::theBookUnitChangeStateOfDownload(const ui::IndexPath& indexPath) {
    // What a tap does depends on where the module stands: running or waiting, it is paused; in
    // neither list, it is queued when both places are taken and started otherwise. A row outside
    // the module list, or a module already on the device, is ignored.
    const auto units = curSelect_Book_->array_book_units();
    if (!units || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= units->size()) {
        return;
    }
    const std::string unitName = (*units)[static_cast<std::size_t>(indexPath.row)];
    const UserBookShelfOnLocal book = curSelect_Book_->selectBook();
    if (Dao::bookUnitIsInLocal_eid_unitName(book.bookId, book.bookCode, unitName)) {
        return;
    }
    const auto condition = selectedCondition();
    const auto running = condition->array_downloadUnit();
    const auto waiting = condition->array_waitingUnit();
    const std::string identity = unitIdentity(book.bookCode, unitName);
    if (listHas(running, unitName)) {
        if (!Util::recordOfDownloadStateWithIdentity(identity)) {
            // Its address is still on the way: paused when it arrives.
            stopsAsked_.emplace(identity, StopAsked::Pause);
            // It stays in the running list until the stop is carried out, so its place is not
            // given to another module in the meantime.
            reloadUnitRow(unitName);
            return;
        }
        // The place is freed only once the manager has paused; after a refusal the module stays in
        // the running list and its row is just drawn again. The block holds the list itself, so
        // selecting another book in the meantime does not redirect the removal.
        serviceOfManagerDownload_
            ->pauseBookModulesOfDownloadTaskWithIdentity_withBookId_withSuccessPause_isFailPause(
                identity, book.bookId, requests().callback([this, running, unitName] {
                    listRemove(running, unitName);
                    reloadUnitRow(unitName);
                    downloadTheNext();
                }),
                requests().callback([this, unitName] { reloadUnitRow(unitName); }));
    } else if (listHas(waiting, unitName)) {
        // A waiting module has no transfer to stop, so its row and the list are changed at once
        // without asking the manager.
        Dao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown(book.bookId, book.bookCode, unitName,
                                                                        DownloadTaskStatePause);
        listRemove(waiting, unitName);
        reloadUnitRow(unitName);
        downloadTheNext();
    } else if (running->size() >= ConditionOfCurrentDownloadManager::kRunningModules) {
        Dao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown(book.bookId, book.bookCode, unitName,
                                                                        DownloadTaskStateWaiting);
        waiting->push_back(unitName);
        reloadUnitRow(unitName);
    } else {
        // Only a start goes through the network check; pausing and queueing do not. If the second
        // block is taken instead, nothing has changed: the module is in neither list and its row
        // is as before.
        onlineStateChangedAction_withCancel([this, unitName] { startUnit(unitName, StartedBy::Tap); }, [] {});
    }
}

// Deletes one unfinished module, the user's row first. The rest depends on its state: not running,
// it goes at once; running without an address, the delete is noted for later; with a transfer, it
// waits for the manager's pause; offline, everything is done here without an answer.
void V3_DownloadManagerControl::clearUnitDownloadTaskOfIndex(const ui::IndexPath& indexPath) {
    const auto units = curSelect_Book_->array_book_units();
    if (!units || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= units->size()) {
        return;
    }
    const std::string unitName = (*units)[static_cast<std::size_t>(indexPath.row)];
    const UserBookShelfOnLocal book = curSelect_Book_->selectBook();
    if (Dao::bookUnitIsInLocal_eid_unitName(book.bookId, book.bookCode, unitName)) {
        return;
    }
    Dao::deleteRecordOfUseBookUnit_unit(book.bookCode, unitName);
    const std::string identity = unitIdentity(book.bookCode, unitName);
    const auto record = Util::recordOfDownloadStateWithIdentity(identity);
    const bool online = isOnline();
    const auto condition = selectedCondition();
    if (!listHas(condition->array_downloadUnit(), unitName)) {
        // The name must leave the waiting list before downloadTheNext runs, or the module being
        // deleted could be picked as the next to start.
        listRemove(condition->array_waitingUnit(), unitName);
        downloadTheNext();
        deleteUnitData(book.bookCode, unitName);
        reloadUnitRow(unitName);
    } else if (online && !record) {
        // Its address is still on the way: deleted when it arrives.
        stopsAsked_[identity] = StopAsked::Delete;
        // The wish is written by assignment, so a delete replaces a pause asked earlier. The
        // pauses use emplace, which leaves a delete standing.
        reloadUnitRow(unitName);
    } else if (online) {
        serviceOfManagerDownload_
            ->pauseBookModulesOfDownloadTaskIncludeZipFileWithIdentity_withBookId_successPause_failPause(
                record->identityOfDownload(), book.bookId, requests().callback([this, book, unitName] {
                    // The list is found again by book code, since the selection may have changed
                    // by now. The name has to go before downloadTheNext, which counts this list to
                    // see whether a place is free.
                    listRemove(controlOfManagerDownload_->conditionOfManagerOfidentity(book.bookCode)
                                   ->array_downloadUnit(),
                               unitName);
                    downloadTheNext();
                    deleteUnitData(book.bookCode, unitName);
                    reloadUnitRow(unitName);
                }),
                [] {});
    } else {
        // Offline the manager is not asked to pause. The place is freed here directly and the
        // stored data is deleted in the same call.
        Util::updateRecordOfDownloadState_state(identity, DownloadTaskStatePause);
        Dao::updateRecordOfUserBookUnit_unit_stateDown(book.bookCode, unitName, DownloadTaskStatePause);
        listRemove(condition->array_downloadUnit(), unitName);
        downloadTheNext();
        deleteUnitData(book.bookCode, unitName);
        reloadUnitRow(unitName);
    }
}

// Deletes the stored download data and then takes the name out of whichever list has it. It
// neither stops a transfer nor deletes the user's row: callers pause first where one runs, and
// remove that row themselves.
void V3_DownloadManagerControl::deleteUnitData(const std::string& bookCode, const std::string& unitName) {
    Dao::deleteBookUnitHasRequestData_eid_unit("", bookCode, unitName);
    controlOfManagerDownload_->removeItFromWhichDownloadList_moduleName(bookCode, unitName);
}

// Carries out a stop that was noted while the address was on the way. Only the identity is known,
// so book and module are read out of it and the list is found by book code; the book need not be
// the selected one. The entry in stopsAsked_ is not removed here.
void V3_DownloadManagerControl::finishStopAsked(const std::string& identity, StopAsked asked) {
    const std::string bookCode = Resource_RecordOfKindsDownload::eidOfUnitsWithIdentity(identity);
    const std::string unitName = Resource_RecordOfKindsDownload::moduleOfUnitsWithIdentity(identity);
    const auto index = indexOfBookCode(bookCode);
    const std::string bookId =
        index ? modelOfDownloadManager_->array_books()[static_cast<std::size_t>(*index)].bookId : "";
    serviceOfManagerDownload_
        ->pauseBookModulesOfDownloadTaskIncludeZipFileWithIdentity_withBookId_successPause_failPause(
            identity, bookId, requests().callback([this, bookCode, unitName, asked] {
                listRemove(
                    controlOfManagerDownload_->conditionOfManagerOfidentity(bookCode)->array_downloadUnit(),
                    unitName);
                // A pause keeps the user's row and the stored data, so that the module can be
                // resumed; only a delete removes them.
                if (asked == StopAsked::Delete) {
                    // The manager wrote the user's row again when the address came.
                    Dao::deleteRecordOfUseBookUnit_unit(bookCode, unitName);
                    deleteUnitData(bookCode, unitName);
                }
                // The list and the rows above are put right for whichever book it was, but
                // starting the next module and redrawing work on the selected book.
                if (isSelectedBook(bookCode)) {
                    downloadTheNext();
                    reloadUnitRow(unitName);
                }
            }),
            requests().callback([this, unitName] { reloadUnitRow(unitName); }));
}

void V3_DownloadManagerControl::resumeTheDownloadTask_withBookId_withUnitName_withUnitName(
    const ui::IndexPath& indexPath, const std::string& bookId, const std::string& bookCode,
    const std::string& unitName) {
    (void)indexPath;
    (void)bookId;
    onlineStateChangedAction_withCancel(
        [this, bookCode, unitName] {
            resumeUnit(
                bookCode, unitName, [this] { reloadDetailView(); },
                [this] {
                    reloadDetailView();
                    // By now resumeUnit has moved the refused module to the waiting list, so its
                    // place is free for the next one.
                    downloadTheNext();
                });
        },
        [] {});
}

// Works on the book given by code, selected or not. Unlike startUnit it changes the running list
// only when the manager answers. When the module is queued instead of resumed, neither
// afterSuccess nor afterFailure is called, so a caller must not depend on one of them running.
void V3_DownloadManagerControl::resumeUnit(const std::string& bookCode, const std::string& unitName,
                                           Done afterSuccess, Done afterFailure) {
    const auto condition = controlOfManagerDownload_->conditionOfManagerOfidentity(bookCode);
    const auto running = condition->array_downloadUnit();
    // A module that already holds a place needs no second one: with A and B running, resuming A
    // goes through to the manager, while resuming C is queued.
    if (!listHas(running, unitName) &&
        running->size() >= ConditionOfCurrentDownloadManager::kRunningModules) {
        // Both places of the book are taken: it waits its turn instead of a third transfer.
        listAppendOnce(condition->array_waitingUnit(), unitName);
        Dao::updateRecordOfUserBookUnit_unit_stateDown(bookCode, unitName, DownloadTaskStateWaiting);
        reloadUnitRow(unitName);
        return;
    }
    serviceOfManagerDownload_->resumeBookModulesDownloadTaskWithIdentity_withSuccessPause_isFailPause(
        unitIdentity(bookCode, unitName), requests().callback([condition, unitName, afterSuccess] {
            // A resumed module holds one of the book's places.
            listRemove(condition->array_waitingUnit(), unitName);
            listAppendOnce(condition->array_downloadUnit(), unitName);
            afterSuccess();
        }),
        requests().callback([condition, unitName, afterFailure] {
            listAppendOnce(condition->array_waitingUnit(), unitName);
            listRemove(condition->array_downloadUnit(), unitName);
            afterFailure();
        }));
}

// ---- every module of a book

struct V3_DownloadManagerControl::UnitRowStep {
    // Refers into the walk's own vector of rows and is valid only during the visit. A block that
    // runs later has to copy the row, as clearAllUnitsDownloadTask does in its captures.
    const Dao::Row& row;
    std::string unitName;
    std::string identity;
    // Opens the gate when this was the walk's last row to finish.
    std::function<void()> lastRowDone;
};

// Shuts the gate and visits each of the user's rows of the book. The visitor must call lastRowDone
// on every path, early returns included, or the gate stays shut after the last row. The gate goes
// by position, not by a count of answers: of three rows, the third one's call opens it even if the
// first one's answer is still outstanding.
void V3_DownloadManagerControl::walkUnitRows(const UserBookShelfOnLocal& book,
                                             const std::function<void(const UnitRowStep&)>& visit) {
    isCanNotDownload_ = true;
    const auto rows = Dao::bookUnitsOfAllUserRecord_eid(book.bookId, book.bookCode);
    // A walk over no rows has no last row to open the gate.
    if (rows.empty()) {
        isCanNotDownload_ = false;
    }
    const auto count = static_cast<std::int32_t>(rows.size());
    for (std::int32_t index = 0; index < count; ++index) {
        const auto& row = rows[static_cast<std::size_t>(index)];
        const std::string unitName = row->unitName();
        visit({row, unitName, unitIdentity(book.bookCode, unitName), [this, count, index] {
                   if (isCanChangeStateOfDownloadNext_current(count, index + 1)) {
                       isCanNotDownload_ = false;
                   }
               }});
    }
}

// Makes for each of the user's rows the choice that clearUnitDownloadTaskOfIndex makes for one
// module, but never calls downloadTheNext, so the freed places stay empty. Modules without a
// user's row are not visited.
void V3_DownloadManagerControl::clearAllUnitsDownloadTask() {
    const UserBookShelfOnLocal book = curSelect_Book_->selectBook();
    const auto condition = selectedCondition();
    // Asked once before the walk, so that all rows are treated alike even if the connection
    // changes on the way.
    const bool online = isOnline();
    walkUnitRows(book, [&](const UnitRowStep& step) {
        const auto& [row, unitName, identity, lastRowCheck] = step;
        const auto running = condition->array_downloadUnit();
        if (!listHas(running, unitName)) {
            listRemove(condition->array_waitingUnit(), unitName);
            row->delete_();
            deleteUnitData(book.bookCode, unitName);
            reloadUnitRow(unitName);
            lastRowCheck();
            return;
        }
        if (!online) {
            Util::updateRecordOfDownloadState_state(identity, DownloadTaskStatePause);
            row->updateByProperty_propertyValue("downloadState", DownloadTaskStatePause);
            listRemove(running, unitName);
            row->delete_();
            deleteUnitData(book.bookCode, unitName);
            reloadUnitRow(unitName);
            lastRowCheck();
            return;
        }
        const auto record = Util::recordOfDownloadStateWithIdentity(identity);
        if (!record) {
            // Its address is still on the way: deleted when it arrives.
            stopsAsked_[identity] = StopAsked::Delete;
            row->delete_();
            reloadUnitRow(unitName);
            // The row counts as finished although the delete is still to come. Otherwise, as the
            // last row, it would keep the gate shut until the address arrives.
            lastRowCheck();
            return;
        }
        // Both answers free the place and delete the user's row, but the stored download data goes
        // only after a successful pause. The row's own book id is passed, and the gate waits for
        // the answer when this is the last row.
        serviceOfManagerDownload_
            ->pauseBookModulesOfDownloadTaskIncludeZipFileWithIdentity_withBookId_successPause_failPause(
                record->identityOfDownload(), row->bookId(),
                requests().callback(
                    [this, running, row = row, book, unitName = unitName, lastRowCheck = lastRowCheck] {
                        listRemove(running, unitName);
                        row->delete_();
                        deleteUnitData(book.bookCode, unitName);
                        reloadUnitRow(unitName);
                        lastRowCheck();
                    }),
                requests().callback(
                    [this, running, row = row, unitName = unitName, lastRowCheck = lastRowCheck] {
                        listRemove(running, unitName);
                        row->delete_();
                        reloadUnitRow(unitName);
                        lastRowCheck();
                    }));
    });
    deselectAllStateButton();
}

// This pause leaves modules in an ending state alone and lets the answers empty the lists one by
// one. The two below include the ending ones and clear both lists when the walk is over.
void V3_DownloadManagerControl::pauseAllUnitsDownloadTask_back(std::int32_t bookIndex, Back back) {
    pauseAllWalk(bookIndex, PauseWalk::Pause, back);
}

void V3_DownloadManagerControl::pauseAllUnitsDownloadTaskAndZipUnits_back(std::int32_t bookIndex, Back back) {
    pauseAllWalk(bookIndex, PauseWalk::PauseIncludeZip, back);
}

// Differs from the walk above only in the book id given to the manager: the one of the book in the
// model instead of the one stored in each row.
void V3_DownloadManagerControl::pauseAllWithUnOnline_back(std::int32_t bookIndex, Back back) {
    pauseAllWalk(bookIndex, PauseWalk::PauseUnOnline, back);
}

void V3_DownloadManagerControl::pauseAllWalk(std::int32_t bookIndex, PauseWalk walk, const Back& back) {
    const auto& books = modelOfDownloadManager_->array_books();
    // With no such book there is nothing to wait for, so the gate is opened and back is told true
    // at once; a caller waiting for back is not left hanging.
    if (bookIndex < 0 || static_cast<std::size_t>(bookIndex) >= books.size()) {
        isCanNotDownload_ = false;
        if (back) {
            back(true);
        }
        return;
    }
    const UserBookShelfOnLocal book = books[static_cast<std::size_t>(bookIndex)];
    const auto condition = controlOfManagerDownload_->conditionOfManagerOfidentity(book.bookCode);
    const auto running = condition->array_downloadUnit();
    const bool online = isOnline();
    walkUnitRows(book, [&](const UnitRowStep& step) {
        const auto& [row, unitName, identity, lastRowCheck] = step;
        if (walk == PauseWalk::Pause && isEndingState(row->downloadState())) {
            // The row is skipped but still has to report itself: if it is the last one, nothing
            // else would open the gate.
            lastRowCheck();
            return;
        }
        // Nothing of it is in the running list, so list and rows are changed at once and the
        // manager is not asked.
        if (!listHas(running, unitName)) {
            listRemove(condition->array_waitingUnit(), unitName);
            Util::updateRecordOfDownloadState_state(identity, DownloadTaskStatePause);
            row->updateByProperty_propertyValue("downloadState", DownloadTaskStatePause);
            reloadUnitRow(unitName);
            lastRowCheck();
            return;
        }
        if (!online) {
            Util::updateRecordOfDownloadState_state(identity, DownloadTaskStatePause);
            Dao::updateRecordOfUserBookUnit_unit_stateDown(book.bookCode, unitName, DownloadTaskStatePause);
            listRemove(running, unitName);
            reloadUnitRow(unitName);
            lastRowCheck();
            return;
        }
        const auto record = Util::recordOfDownloadStateWithIdentity(identity);
        if (!record) {
            // Its address is still on the way: paused when it arrives (a delete asked stays).
            stopsAsked_.emplace(identity, StopAsked::Pause);
            // In the plain pause it keeps its place until the address comes and finishStopAsked
            // runs. In the other two walks the running list is emptied below, while the noted stop
            // remains.
            reloadUnitRow(unitName);
            lastRowCheck();
            return;
        }
        auto success = requests().callback([this, running, unitName = unitName, lastRowCheck = lastRowCheck] {
            listRemove(running, unitName);
            reloadUnitRow(unitName);
            lastRowCheck();
        });
        // A refused pause leaves the module in the running list, as its transfer may go on, but
        // the row still counts as finished for the gate.
        auto failure = requests().callback([this, unitName = unitName, lastRowCheck = lastRowCheck] {
            reloadUnitRow(unitName);
            lastRowCheck();
        });
        if (walk == PauseWalk::Pause) {
            serviceOfManagerDownload_
                ->pauseBookModulesOfDownloadTaskWithIdentity_withBookId_withSuccessPause_isFailPause(
                    record->identityOfDownload(), row->bookId(), std::move(success), std::move(failure));
        } else {
            serviceOfManagerDownload_
                ->pauseBookModulesOfDownloadTaskIncludeZipFileWithIdentity_withBookId_successPause_failPause(
                    record->identityOfDownload(),
                    walk == PauseWalk::PauseUnOnline ? book.bookId : row->bookId(), std::move(success),
                    std::move(failure));
        }
    });
    // This has to come after the walk, which tells transfers by the running list: emptied earlier,
    // every module would look idle and no transfer would be paused. Answers that arrive later hold
    // the same list, and their removal then finds nothing to do.
    if (walk != PauseWalk::Pause) {
        running->clear();
        condition->array_waitingUnit()->clear();
    }
    reloadDetailView();
    if (back) {
        // True when the gate is open by now, as with no rows or a last row settled on the spot. If
        // the last row still waits for the manager, back gets false, and it is not called again
        // when that answer comes.
        back(!isCanNotDownload_);
    }
}

}  // namespace parlivo
