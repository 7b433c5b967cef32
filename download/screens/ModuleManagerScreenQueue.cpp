// The module download manager screen's queue for the selected book: per book a running list
// (never more than two modules) and a waiting list. Modules start one at a time as places free
// up; the gate (isCanNotDownload) keeps the next from starting while a pause-all or clear-all
// walk is under way. Everything here runs on the main thread; the service's answers come back
// through the request sender, on the main thread, while the screen lives.
#include <algorithm>

#include "download/engine/ControlOfDownloadList.h"
#include "download/screens/ModuleManagerScreen.h"
#include "library/DownloadTaskState.h"

namespace parlivo {

// Static, so it depends on the two lists it is given and not on the selection. It returns a copy
// of the name, which stays valid after the waiting list changes.
std::optional<std::string> ModuleManagerScreen::nextDownloadUnitName_wait_withNum(
    const ModuleNameList& running, const ModuleNameList& waiting, std::int32_t num) {
    // A negative `num` starts at 0. With running [A], waiting [A, B] and `num` 0, A is skipped and
    // B returned; with `num` 2 the loop never runs and nothing is returned.
    for (auto index = static_cast<std::size_t>(std::max(num, 0)); index < waiting->size(); ++index) {
        if (!listHas(running, (*waiting)[index])) {
            return (*waiting)[index];
        }
    }
    return std::nullopt;
}

bool ModuleManagerScreen::isCanChangeStateOfDownloadNext_current(std::int32_t count, std::int32_t current) {
    // walkUnitRows passes a row's index plus one. In a walk over three rows the calls compare 1, 2
    // and 3 with 3, so only the row at index 2 yields true.
    return count == current;
}

// ---- starting

void ModuleManagerScreen::startUnit(const std::string& unitName, StartedBy startedBy) {
    const BookKey book = selectedBook();
    const auto queue = selectedQueue();
    // The module takes its place in the running list before the service has answered. Other starts
    // count that list against the limit, so a request still in flight must already be in it.
    listAppendOnce(queue.running, unitName);
    listRemove(queue.waiting, unitName);
    // Without a download row there is nothing to resume, so the address is requested first. The
    // module stays in the running list meanwhile, and unitAddressArrived carries out a stop asked
    // before the address came.
    if (!source_->downloadRowAddress(book, unitName)) {
        source_->insertUserState(book, unitName, DownloadTaskStateDuring);
        source_->requestUnitAddress(book, unitName);
        reloadUnitRow(unitName);
        return;
    }
    source_->resumeUnitTask(book, unitName, requests().callback([this, book, unitName, startedBy] {
        // For a tap or an automatic start the user's state is written only once the resume has
        // succeeded, so a refused resume leaves the stored state as it was.
        if (startedBy != StartedBy::DownloadAll) {
            source_->insertUserState(book, unitName, DownloadTaskStateDuring);
        }
        reloadUnitRow(unitName);
    }),
                            requests().callback([this, book, unitName, startedBy] {
                                // The queue is looked up again by the book captured at the start,
                                // so the answer changes that book's lists even when another book
                                // has been selected since.
                                const auto queue = source_->queueOf(book);
                                listAppendOnce(queue.waiting, unitName);
                                listRemove(queue.running, unitName);
                                reloadUnitRow(unitName);
                                // Only an automatic start moves on to another module after a
                                // refusal. A refused tap or download-all start just leaves the
                                // module at the end of the waiting list.
                                if (startedBy == StartedBy::Next) {
                                    downloadTheNext();
                                }
                            }));
}

void ModuleManagerScreen::downloadAllUnitsDownloadTask() {
    // A source that keeps the modules not on the device opens the gate, and says when none is left.
    if (const auto notDown = source_->modulesNotDown(*curSelect_)) {
        isCanNotDownload_ = false;
        // The outer optional says whether the source keeps such a list at all; a null or empty
        // list inside it means that no module is left to download.
        if (!*notDown || (*notDown)->empty()) {
            showFailedTips("下载已全部完成");
            deselectAllStateButton();
            return;
        }
    }
    const BookKey book = selectedBook();
    const auto queue = selectedQueue();
    // The selection and its module list must both exist here, as they are followed without a
    // check.
    for (const auto& unit : *curSelect_->array_book_units()) {
        // Modules in either list are passed over, so asking again while some run or wait adds no
        // duplicates. Modules already on the device are not queued.
        if (!listHas(queue.running, unit) && !listHas(queue.waiting, unit) &&
            !source_->unitIsInLocal(book, unit)) {
            source_->insertUserState(book, unit, DownloadTaskStateWaiting);
            queue.waiting->push_back(unit);
        }
    }
    // Returning at two running modules also keeps the unsigned subtraction below from going under
    // zero. With one running and a limit of two, one place is left.
    if (queue.waiting->empty() || queue.running->size() > 1) {
        return;
    }
    const std::size_t places = ConditionOfCurrentDownloadManager::kRunningModules - queue.running->size();
    for (std::size_t started = 0; started < places && started < queue.waiting->size(); ++started) {
        // A copy is needed: startUnit removes this name from the waiting list, and a reference to
        // the front element would then be dangling.
        const std::string next = queue.waiting->front();
        if (listHas(queue.running, next)) {
            break;
        }
        startUnit(next, StartedBy::DownloadAll);
    }
    reloadDetailView();
}

void ModuleManagerScreen::downloadTheNext() {
    // A walk frees places as it pauses or clears rows. Without this check, each freed place could
    // start a waiting module that the same walk has yet to reach.
    if (isCanNotDownload_) {
        return;
    }
    const auto queue = selectedQueue();
    if (queue.running->size() >= ConditionOfCurrentDownloadManager::kRunningModules ||
        queue.waiting->empty()) {
        return;
    }
    // The search skips names that are also in the running list, so a module is not started twice.
    // startUnit then moves the chosen one between the lists.
    if (const auto next = nextDownloadUnitName_wait_withNum(queue.running, queue.waiting, 0)) {
        startUnit(*next, StartedBy::Next);
    }
}

// ---- one module

std::optional<std::string> ModuleManagerScreen::unitToHandleAt(const ui::IndexPath& indexPath) const {
    // A missing list, a negative row and a row past the end all give no module, so callers may
    // pass a stale index path after the list has changed.
    const auto units = curSelect_->array_book_units();
    if (!units || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= units->size()) {
        return std::nullopt;
    }
    const std::string unitName = (*units)[static_cast<std::size_t>(indexPath.row)];
    // A module already on the device yields nothing, which makes both a tap and a single delete on
    // its row do nothing.
    if (source_->unitIsInLocal(selectedBook(), unitName)) {
        return std::nullopt;
    }
    return unitName;
}

// A tap's effect depends on where the module stands: a running one is paused, a waiting one leaves
// the queue as paused, and one in neither list is queued when both places are taken or started
// when one is free.
void ModuleManagerScreen::theBookUnitChangeStateOfDownload(const ui::IndexPath& indexPath) {
    const auto unit = unitToHandleAt(indexPath);
    if (!unit) {
        return;
    }
    const std::string& unitName = *unit;
    const BookKey book = selectedBook();
    const auto queue = selectedQueue();
    if (listHas(queue.running, unitName)) {
        const auto address = source_->downloadRowAddress(book, unitName);
        // The emplace below does nothing if a stop is already noted for the module, so a tap
        // cannot turn a delete asked earlier into a mere pause. The module keeps its place until
        // the address comes.
        if (!address) {
            // Its address is still on the way: paused when it arrives.
            stopsAsked_.emplace(UnitKey{book.bookCode, unitName}, StopAsked::Pause);
            reloadUnitRow(unitName);
            return;
        }
        // The place is given up only when the service confirms the pause, and only then may the
        // next module start. If the pause fails, the module stays in the running list and its row
        // is just redrawn.
        source_->pauseUnitTask(*address, book.bookId, book, unitName,
                               requests().callback([this, queue, unitName] {
                                   listRemove(queue.running, unitName);
                                   reloadUnitRow(unitName);
                                   downloadTheNext();
                               }),
                               requests().callback([this, unitName] { reloadUnitRow(unitName); }));
    } else if (listHas(queue.waiting, unitName)) {
        // A waiting module has no transfer to stop, so its state and the list change at once
        // without asking the service.
        source_->insertUserState(book, unitName, DownloadTaskStatePause);
        listRemove(queue.waiting, unitName);
        reloadUnitRow(unitName);
        downloadTheNext();
    } else if (queue.running->size() >= ConditionOfCurrentDownloadManager::kRunningModules) {
        source_->insertUserState(book, unitName, DownloadTaskStateWaiting);
        queue.waiting->push_back(unitName);
        reloadUnitRow(unitName);
    } else {
        // The network is checked only when a transfer would really begin. Nothing is written
        // beforehand, so when the user declines on mobile data or there is no network, lists and
        // states stay as they were.
        onlineStateChangedAction_withCancel([this, unitName] { startUnit(unitName, StartedBy::Tap); }, [] {});
    }
}

void ModuleManagerScreen::clearUnitDownloadTaskOfIndex(const ui::IndexPath& indexPath) {
    const auto unit = unitToHandleAt(indexPath);
    if (!unit) {
        return;
    }
    const std::string& unitName = *unit;
    const BookKey book = selectedBook();
    // The user's row goes first, whichever branch follows. When the address is still awaited,
    // finishStopAsked deletes it once more, because the row is written again when the address
    // arrives.
    source_->deleteUserRow(book, unitName);
    const auto address = source_->downloadRowAddress(book, unitName);
    const bool online = source_->isOnline();
    const auto queue = selectedQueue();
    if (!listHas(queue.running, unitName)) {
        // This must come before downloadTheNext, which could otherwise pick the very module being
        // deleted from the waiting list and start it.
        listRemove(queue.waiting, unitName);
        downloadTheNext();
        deleteUnitData(book, unitName);
        reloadUnitRow(unitName);
    } else if (online && !address) {
        // Its address is still on the way: deleted when it arrives.
        stopsAsked_[UnitKey{book.bookCode, unitName}] = StopAsked::Delete;
        // The assignment above replaces a pause noted earlier, unlike the emplace used for pauses:
        // a delete outranks a pause.
        reloadUnitRow(unitName);
    } else if (online) {
        // The branch before this one has taken the case without an address, so it can be
        // dereferenced here. The module's data is deleted only after the service has confirmed the
        // pause.
        source_->pauseUnitTaskIncludeZip(*address, book.bookId, book, unitName,
                                         requests().callback([this, book, unitName] {
                                             listRemove(source_->queueOf(book).running, unitName);
                                             downloadTheNext();
                                             deleteUnitData(book, unitName);
                                             reloadUnitRow(unitName);
                                         }),
                                         [] {});
    } else {
        // Offline the service's pause is not waited for, but its transfer may still be running:
        // it is stopped, or the deleted module's package would go on arriving.
        source_->stopUnitTransfer(book, unitName);
        // No answer is awaited on this path, so the states, the running list and the data are all
        // settled within this call.
        source_->setDownloadRowState(book, unitName, DownloadTaskStatePause);
        source_->updateUserState(book, unitName, DownloadTaskStatePause);
        listRemove(queue.running, unitName);
        downloadTheNext();
        deleteUnitData(book, unitName);
        reloadUnitRow(unitName);
    }
}

void ModuleManagerScreen::deleteUnitData(const BookKey& book, const std::string& unitName) {
    source_->deleteUnitRequestData(book, unitName);
    // Each caller has already taken the module off the running list or found it absent; repeating
    // it here keeps a deleted module from holding a place if a new caller forgets.
    listRemove(source_->queueOf(book).running, unitName);
}

void ModuleManagerScreen::unitAddressArrived(const BookKey& book, const std::string& unitName) {
    // The key joins book code and module name, so modules of the same name in two books keep
    // separate stops.
    const auto asked = stopsAsked_.find(UnitKey{book.bookCode, unitName});
    if (asked == stopsAsked_.end()) {
        if (isSelectedBook(book)) {
            reloadDetailView();
        }
        return;
    }
    // The value is copied out first because the erase invalidates the iterator. The note is gone
    // before the stop is carried out, so it cannot be applied a second time.
    const StopAsked what = asked->second;
    stopsAsked_.erase(asked);
    finishStopAsked(book, unitName, what);
}

void ModuleManagerScreen::finishStopAsked(const BookKey& book, const std::string& unitName, StopAsked asked) {
    const std::string address = source_->downloadRowAddress(book, unitName).value_or("");
    // A pause and a delete noted earlier both use the pause that includes the zip stage; they
    // differ only in what follows its success.
    source_->pauseUnitTaskIncludeZip(address, book.bookId, book, unitName,
                                     requests().callback([this, book, unitName, asked] {
                                         listRemove(source_->queueOf(book).running, unitName);
                                         if (asked == StopAsked::Delete) {
                                             // The service wrote the user's row again when the address came.
                                             source_->deleteUserRow(book, unitName);
                                             deleteUnitData(book, unitName);
                                         }
                                         // downloadTheNext works on the selected book's queue, so
                                         // a place freed in another book starts nothing here.
                                         if (isSelectedBook(book)) {
                                             downloadTheNext();
                                             reloadUnitRow(unitName);
                                         }
                                     }),
                                     requests().callback([this, unitName] { reloadUnitRow(unitName); }));
}

void ModuleManagerScreen::unitStoppedRunning(const BookKey& book, const std::string& unitName) {
    stopsAsked_.erase(UnitKey{book.bookCode, unitName});
    // A report may carry no module name. The running list is then left alone, but the selected
    // book still gets its next start and its redraw.
    if (!unitName.empty()) {
        listRemove(source_->queueOf(book).running, unitName);
    }
    if (isSelectedBook(book)) {
        // The next module starts before the redraw, so a single reload shows both the stopped
        // module and the newly started one.
        downloadTheNext();
        reloadDetailView();
    }
}

void ModuleManagerScreen::unitFinished(const BookKey& book, const std::string& unitName) {
    // A pause or delete still noted would otherwise be applied to this module at the next address
    // report for it.
    stopsAsked_.erase(UnitKey{book.bookCode, unitName});
    if (!unitName.empty()) {
        listRemove(source_->queueOf(book).running, unitName);
    }
}

void ModuleManagerScreen::resumeTheDownloadTask_withBookId_withUnitName_withUnitName(
    const ui::IndexPath& indexPath, const std::string& bookId, const std::string& bookCode,
    const std::string& unitName) {
    (void)indexPath;
    // The book comes from the arguments and is captured by value, because the resume may concern a
    // book other than the selected one and the user's answer can come later.
    onlineStateChangedAction_withCancel(
        [this, book = BookKey{bookId, bookCode}, unitName] {
            resumeUnit(
                book, unitName, [this] { reloadDetailView(); },
                [this] {
                    reloadDetailView();
                    downloadTheNext();
                });
        },
        [] {});
}

void ModuleManagerScreen::resumeUnit(const BookKey& book, const std::string& unitName, Done afterSuccess,
                                     Done afterFailure) {
    // The limit applies to the given book's queue, not the selected one's. A module that already
    // runs passes it: with [A, B] running, resuming A goes to the service, while resuming C puts C
    // in the waiting list.
    const auto queue = source_->queueOf(book);
    if (!listHas(queue.running, unitName) &&
        queue.running->size() >= ConditionOfCurrentDownloadManager::kRunningModules) {
        // Both places of the book are taken: it waits its turn instead of a third transfer.
        listAppendOnce(queue.waiting, unitName);
        source_->updateUserState(book, unitName, DownloadTaskStateWaiting);
        reloadUnitRow(unitName);
        return;
    }
    source_->resumeUnitTask(book, unitName, requests().callback([queue, unitName, afterSuccess] {
        // A resumed module holds one of the book's places.
        listRemove(queue.waiting, unitName);
        // Both lists are settled before the caller's continuation runs, since it may redraw from
        // them.
        listAppendOnce(queue.running, unitName);
        afterSuccess();
    }),
                            requests().callback([queue, unitName, afterFailure] {
                                listAppendOnce(queue.waiting, unitName);
                                // The place must be free before `afterFailure` runs: a
                                // continuation that calls downloadTheNext would otherwise count
                                // the refused module as running and might start nothing.
                                listRemove(queue.running, unitName);
                                afterFailure();
                            }));
}

// ---- every module of a book

struct ModuleManagerScreen::UnitRowStep {
    // Refers into the walk's own row list and is valid only during the visit. An answer that
    // arrives later must hold a copy of the row.
    const UserUnitRow& row;
    // Opens the gate when this was the walk's last row to finish.
    std::function<void()> lastRowDone;
};

void ModuleManagerScreen::walkUnitRows(const BookKey& book,
                                       const std::function<void(const UnitRowStep&)>& visit) {
    isCanNotDownload_ = true;
    // The rows are held in a local list, so a visit may remove stored rows without disturbing the
    // loop.
    const auto rows = source_->userRowsOf(book);
    // A walk over no rows has no last row to open the gate.
    if (rows.empty()) {
        isCanNotDownload_ = false;
    }
    const auto count = static_cast<std::int32_t>(rows.size());
    for (std::int32_t index = 0; index < count; ++index) {
        // Each way out of a visit, including a failed service call, has to end in `lastRowDone`.
        // If the last row skipped it, the gate would stay closed and downloadTheNext would keep
        // returning early.
        visit({rows[static_cast<std::size_t>(index)], [this, count, index] {
                   if (isCanChangeStateOfDownloadNext_current(count, index + 1)) {
                       isCanNotDownload_ = false;
                   }
               }});
    }
}

void ModuleManagerScreen::clearAllUnitsDownloadTask() {
    const BookKey book = selectedBook();
    const auto queue = selectedQueue();
    const bool online = source_->isOnline();
    // Capturing by reference is fine for the visitor itself, which runs inside walkUnitRows. The
    // service answers below outlive this call and therefore capture by value.
    walkUnitRows(book, [&](const UnitRowStep& step) {
        const auto& row = step.row;
        const auto& unitName = row.unitName;
        const auto& lastRowCheck = step.lastRowDone;
        // A module that is not running needs no pause from the service, so it is cleared at once,
        // whether online or offline.
        if (!listHas(queue.running, unitName)) {
            listRemove(queue.waiting, unitName);
            row.remove();
            deleteUnitData(book, unitName);
            reloadUnitRow(unitName);
            lastRowCheck();
            return;
        }
        if (!online) {
            source_->stopUnitTransfer(book, unitName);  // as for a single delete offline
            source_->setDownloadRowState(book, unitName, DownloadTaskStatePause);
            row.setState(DownloadTaskStatePause);
            listRemove(queue.running, unitName);
            row.remove();
            deleteUnitData(book, unitName);
            reloadUnitRow(unitName);
            lastRowCheck();
            return;
        }
        const auto address = source_->downloadRowAddress(book, unitName);
        // The user's row is removed now, but the module keeps its place in the running list until
        // unitAddressArrived finds the noted delete and finishes it.
        if (!address) {
            // Its address is still on the way: deleted when it arrives.
            stopsAsked_[UnitKey{book.bookCode, unitName}] = StopAsked::Delete;
            row.remove();
            reloadUnitRow(unitName);
            lastRowCheck();
            return;
        }
        // On either answer the module loses its place and its user row, and the gate check runs.
        // Its data is deleted only after success.
        source_->pauseUnitTaskIncludeZip(*address, row.bookId, book, unitName,
                                         requests().callback([this, queue, row, book, lastRowCheck] {
                                             listRemove(queue.running, row.unitName);
                                             row.remove();
                                             deleteUnitData(book, row.unitName);
                                             reloadUnitRow(row.unitName);
                                             lastRowCheck();
                                         }),
                                         requests().callback([this, queue, row, lastRowCheck] {
                                             listRemove(queue.running, row.unitName);
                                             row.remove();
                                             reloadUnitRow(row.unitName);
                                             lastRowCheck();
                                         }));
    });
    // Runs as soon as every row has been visited, without waiting for pauses the service has yet
    // to answer.
    deselectAllStateButton();
}

void ModuleManagerScreen::pauseAllUnitsDownloadTask_back(std::int32_t bookIndex, Back back) {
    pauseAllWalk(bookIndex, PauseWalk::Pause, back);
}

void ModuleManagerScreen::pauseAllUnitsDownloadTaskAndZipUnits_back(std::int32_t bookIndex, Back back) {
    pauseAllWalk(bookIndex, PauseWalk::PauseIncludeZip, back);
}

void ModuleManagerScreen::pauseAllWithUnOnline_back(std::int32_t bookIndex, Back back) {
    pauseAllWalk(bookIndex, PauseWalk::PauseUnOnline, back);
}

void ModuleManagerScreen::pauseAllWalk(std::int32_t bookIndex, PauseWalk walk, const Back& back) {
    const auto& books = model_->array_books();
    // An index outside the shelf leaves nothing to pause, so the gate is opened and `back` is told
    // so at once; a caller waiting to leave the screen is not left hanging.
    if (bookIndex < 0 || static_cast<std::size_t>(bookIndex) >= books.size()) {
        isCanNotDownload_ = false;
        if (back) {
            back(true);
        }
        return;
    }
    const UserBookShelfOnLocal& shelfBook = books[static_cast<std::size_t>(bookIndex)];
    const BookKey book{shelfBook.bookId, shelfBook.bookCode};
    const auto queue = source_->queueOf(book);
    const bool online = source_->isOnline();
    walkUnitRows(book, [&](const UnitRowStep& step) {
        const auto& row = step.row;
        const auto& unitName = row.unitName;
        const auto& lastRowCheck = step.lastRowDone;
        // A plain pause leaves rows in an ending state untouched. The other two walks go on and
        // set such a row to paused when its module is not running.
        if (walk == PauseWalk::Pause && isEndingState(row.downloadState)) {
            lastRowCheck();
            return;
        }
        if (!listHas(queue.running, unitName)) {
            listRemove(queue.waiting, unitName);
            source_->setDownloadRowState(book, unitName, DownloadTaskStatePause);
            row.setState(DownloadTaskStatePause);
            reloadUnitRow(unitName);
            lastRowCheck();
            return;
        }
        // Offline, the service is not asked to pause: the paused state is written directly to both
        // rows and the place is freed in the same pass.
        if (!online) {
            source_->setDownloadRowState(book, unitName, DownloadTaskStatePause);
            source_->updateUserState(book, unitName, DownloadTaskStatePause);
            listRemove(queue.running, unitName);
            reloadUnitRow(unitName);
            lastRowCheck();
            return;
        }
        const auto address = source_->downloadRowAddress(book, unitName);
        if (!address) {
            // Its address is still on the way: paused when it arrives (a delete asked stays).
            stopsAsked_.emplace(UnitKey{book.bookCode, unitName}, StopAsked::Pause);
            reloadUnitRow(unitName);
            lastRowCheck();
            return;
        }
        // The names here are references into the walk's rows, which are gone when the service
        // answers, so the callbacks take their own copies.
        auto success = requests().callback([this, queue, unitName = unitName, lastRowCheck = lastRowCheck] {
            listRemove(queue.running, unitName);
            reloadUnitRow(unitName);
            lastRowCheck();
        });
        // After a failed pause the module stays in the running list here, yet the gate check still
        // runs, so one refusal on the last row cannot block later starts.
        auto failure = requests().callback([this, unitName = unitName, lastRowCheck = lastRowCheck] {
            reloadUnitRow(unitName);
            lastRowCheck();
        });
        if (walk == PauseWalk::Pause) {
            source_->pauseUnitTask(*address, row.bookId, book, unitName, std::move(success),
                                   std::move(failure));
        } else {
            source_->pauseUnitTaskIncludeZip(*address,
                                             walk == PauseWalk::PauseUnOnline ? book.bookId : row.bookId,
                                             book, unitName, std::move(success), std::move(failure));
        }
    });
    // These two walks empty the queue without waiting for answers. The lists are cleared in place,
    // so callbacks that hold the same queue see them empty too.
    if (walk != PauseWalk::Pause) {
        queue.running->clear();
        queue.waiting->clear();
    }
    reloadDetailView();
    if (back) {
        // `back` runs once, right after the walk. It gets true when the gate is already open, as
        // with no rows or a last row settled at once, and false while the last row's pause is
        // still unanswered.
        back(!isCanNotDownload_);
    }
}

}  // namespace parlivo
