// The current manager's source, the module download manager with its rows and the queues by
// book code, and the screen made over it.
#include "download/screens/V3_DownloadManagerControl.h"

#include "download/engine/NetworkOfDownload.h"
#include "download/store/Util_RecordOfKindsDownload.h"
#include "download/store/V3_DBAbountUnitsDownloadDao.h"
#include "library/DownloadTaskState.h"
#include "library/Resource_RecordOfKindsDownload.h"

namespace parlivo {

namespace {

// Adapts the module download screen to the shared download manager: the screen's questions and
// orders, given as a book and a module name, become calls on the manager, the stored rows or the
// per-book lists. Downloads and their rows are found by an identity made of book code and module
// name, while the login user's rows are found by those two directly. The screen and this adapter
// are built over the same manager and the same queue control, so both work on one running list and
// one waiting list per book. The manager's reports carry an identity alone, which is turned back
// into a book at the end.
std::string currentUnitIdentity(const std::string& bookCode, const std::string& unitName) {
    return Resource_RecordOfKindsDownload::identityOfUnitWithBookEid_module(bookCode, unitName);
}

// It keeps, per book, the modules not on the device. The manager knows a module download by its
// identity, which is also its download row's.
class CurrentManagerSource final : public ModuleManagerSource {
  public:
    CurrentManagerSource(std::shared_ptr<DownloadManager> serviceOfManagerDownload,
                         std::shared_ptr<ControlOfDownloadList> controlOfManagerDownload)
        : serviceOfManagerDownload_(std::move(serviceOfManagerDownload)),
          controlOfManagerDownload_(std::move(controlOfManagerDownload)) {}

    std::shared_ptr<DownloadManagerModel> makeModel() const override {
        return std::make_shared<V3_ModelOfDownloadManager>();
    }
    std::shared_ptr<DownloadSelectBookInfoModel> makeSelection() const override {
        return std::make_shared<V3_ModelOfSelectBookInfoAboutDownload>();
    }
    std::shared_ptr<V3_DownloadManagerView> makeView(const ui::Rect& frame) const override {
        return V3_DownloadManagerView::create(frame);
    }
    bool sameBook(const BookKey& one, const BookKey& other) const override {
        return one.bookCode == other.bookCode;
    }
    // The two lists are handed over as pointers, not copies. bookListFilled edits them in place
    // and counts on the book's own queue changing with them.
    UnitQueue queueOf(const BookKey& book) override {
        const auto condition = controlOfManagerDownload_->conditionOfManagerOfidentity(book.bookCode);
        return {condition->array_downloadUnit(), condition->array_waitingUnit()};
    }

    // The modules not on the device; those the manager has in flight count as running, and
    // those whose rows say running with nothing in flight are paused.
    void bookListFilled(DownloadManagerModel& books, std::int32_t index) override {
        // The index is used unchecked in the books, their module lists and the lists of modules
        // not down. These run in parallel, so it must be valid in all three.
        const auto position = static_cast<std::size_t>(index);
        // The cast is unchecked. It holds because makeModel above hands out this type, so a model
        // from another source must not be passed in.
        auto& model = static_cast<V3_ModelOfDownloadManager&>(books);
        const BookKey book{model.array_books()[position].bookId, model.array_books()[position].bookCode};
        auto notDownloaded = std::make_shared<std::vector<std::string>>();
        const auto queue = queueOf(book);
        for (const auto& unit : *model.array_unitsOfKindsBook()[position]) {
            if (unitIsInLocal(book, unit)) {
                continue;
            }
            // A module is listed here whether it is running, waiting, paused or never touched; the
            // local check is the one thing that leaves it out. With modules A, B and C, A on the
            // device and B running, the list becomes B, C.
            notDownloaded->push_back(unit);
            // It already holds a place in this queue, so it is neither added a second time nor has
            // its rows changed.
            if (listHas(queue.running, unit)) {
                continue;
            }
            // The manager is asked before the user's row is read, because a row that says running
            // is right as long as a transfer exists. Read the other way round, a live transfer
            // would be marked paused.
            if (serviceOfManagerDownload_->isModuleInFlightWithIdentity(
                    currentUnitIdentity(book.bookCode, unit))) {
                // Started elsewhere (the study screen, an earlier visit): it holds one of the book's places.
                listRemove(queue.waiting, unit);
                queue.running->push_back(unit);
            } else if (const auto row = V3_DBAbountUnitsDownloadDao::bookUnitOfUserRecordWithEid_unitName(
                           book.bookCode, unit);
                       row && row->downloadState() == static_cast<std::uint64_t>(DownloadTaskStateDuring)) {
                // Nothing runs it (a run killed mid-transfer, say), and what arrived is kept: paused,
                // as leaving the screen would have left it, so its row says what a tap does.
                setDownloadRowState(book, unit, DownloadTaskStatePause);
                // The state is stored twice, in the download row and in the user's row. The test
                // above reads the user's row, so with that one left unchanged the next fill would
                // find it running again.
                updateUserState(book, unit, DownloadTaskStatePause);
            }
        }
        // A new list replaces the old pointer instead of the old list being edited. Whoever still
        // holds the earlier pointer keeps the earlier contents, which is why showBook has to hand
        // over the list again.
        model.array_unitsOfUnDownloadBook()[position] = std::move(notDownloaded);
    }
    void showBook(DownloadSelectBookInfoModel& selection, DownloadManagerModel& model,
                  std::int32_t index) const override {
        static_cast<V3_ModelOfSelectBookInfoAboutDownload&>(selection).setArray_book_unDownloadUnits(
            static_cast<V3_ModelOfDownloadManager&>(model)
                .array_unitsOfUnDownloadBook()[static_cast<std::size_t>(index)]);
    }
    std::optional<ModuleNameList> modulesNotDown(
        const DownloadSelectBookInfoModel& selection) const override {
        return static_cast<const V3_ModelOfSelectBookInfoAboutDownload&>(selection)
            .array_book_unDownloadUnits();
    }

    bool unitIsInLocal(const BookKey& book, const std::string& unit) const override {
        return V3_DBAbountUnitsDownloadDao::bookUnitIsInLocal_eid_unitName(book.bookId, book.bookCode, unit);
    }
    std::optional<std::string> downloadRowAddress(const BookKey& book,
                                                  const std::string& unit) const override {
        const auto record = Util_RecordOfKindsDownload::recordOfDownloadStateWithIdentity(
            currentUnitIdentity(book.bookCode, unit));
        if (!record) {
            return std::nullopt;
        }
        return record->identityOfDownload();
    }
    void setDownloadRowState(const BookKey& book, const std::string& unit, std::int64_t state) override {
        Util_RecordOfKindsDownload::updateRecordOfDownloadState_state(
            currentUnitIdentity(book.bookCode, unit), state);
    }
    // The book id goes along here but not in the update below: this call may have to create the
    // row, and a row carries its book id, which userRowsOf reads back.
    void insertUserState(const BookKey& book, const std::string& unit, std::int64_t state) override {
        V3_DBAbountUnitsDownloadDao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown(
            book.bookId, book.bookCode, unit, state);
    }
    void updateUserState(const BookKey& book, const std::string& unit, std::int64_t state) override {
        V3_DBAbountUnitsDownloadDao::updateRecordOfUserBookUnit_unit_stateDown(book.bookCode, unit, state);
    }
    void deleteUserRow(const BookKey& book, const std::string& unit) override {
        V3_DBAbountUnitsDownloadDao::deleteRecordOfUseBookUnit_unit(book.bookCode, unit);
    }
    // Each entry's remove and setState hold the stored row by shared pointer, so they stay usable
    // after the query's result is gone. The vector is a snapshot: deleting a row during a walk
    // does not shorten it.
    std::vector<UserUnitRow> userRowsOf(const BookKey& book) override {
        std::vector<UserUnitRow> rows;
        for (const auto& row :
             V3_DBAbountUnitsDownloadDao::bookUnitsOfAllUserRecord_eid(book.bookId, book.bookCode)) {
            rows.push_back(walkedRow(row));
        }
        return rows;
    }
    void deleteUnitRequestData(const BookKey& book, const std::string& unit) override {
        V3_DBAbountUnitsDownloadDao::deleteBookUnitHasRequestData_eid_unit("", book.bookCode, unit);
    }

    // The screen comes in as a plain responder. The cast succeeds for V3_DownloadManagerControl
    // because it also derives from the delegate interface; for an object that does not, the result
    // is null and that null is what gets set.
    void becomeServiceDelegate(const std::shared_ptr<ui::Responder>& screen) override {
        serviceOfManagerDownload_->setDelegate(
            std::dynamic_pointer_cast<V3_BooksOfDownloadManagerDelegate>(screen));
    }
    // A pointer to a static function, so the caller can keep and call it without holding this
    // source or the manager.
    ModuleListRequest moduleListRequest() const override {
        return DownloadManager::requestGetBookDownloadableModuleUnitBookEid_success_failure;
    }
    int onlineState() const override {
        return NetworkOfDownload::sharedDownloadNetworkService()->onlineState();
    }
    bool isOnline() const override { return NetworkOfDownload::sharedDownloadNetworkService()->isOnline(); }
    void requestUnitAddress(const BookKey& book, const std::string& unit) override {
        serviceOfManagerDownload_->requestBookUnitGetMetaDataWithBid_bookEid_moduleName(book.bookId,
                                                                                        book.bookCode, unit);
    }
    // The two blocks are passed on untouched. No list or row changes here, so moving the module
    // between waiting and running after the answer is up to the caller's blocks.
    void resumeUnitTask(const BookKey& book, const std::string& unit, Done success, Done fail) override {
        serviceOfManagerDownload_->resumeBookModulesDownloadTaskWithIdentity_withSuccessPause_isFailPause(
            currentUnitIdentity(book.bookCode, unit), std::move(success), std::move(fail));
    }
    // The address argument is unnamed because this manager pauses by identity, built here from
    // book code and module name. The separate bookId is what reaches the manager, not the id
    // inside the book key.
    void pauseUnitTask(const std::string&, const std::string& bookId, const BookKey& book,
                       const std::string& unit, Done success, Done fail) override {
        serviceOfManagerDownload_
            ->pauseBookModulesOfDownloadTaskWithIdentity_withBookId_withSuccessPause_isFailPause(
                currentUnitIdentity(book.bookCode, unit), bookId, std::move(success), std::move(fail));
    }
    // There is no answer block, unlike with the pauses, so a caller cannot hang follow-up work on
    // the end of the transfer.
    void stopUnitTransfer(const BookKey& book, const std::string& unit) override {
        serviceOfManagerDownload_->stopModuleTransferWithIdentity(currentUnitIdentity(book.bookCode, unit));
    }
    void pauseUnitTaskIncludeZip(const std::string&, const std::string& bookId, const BookKey& book,
                                 const std::string& unit, Done success, Done fail) override {
        serviceOfManagerDownload_
            ->pauseBookModulesOfDownloadTaskIncludeZipFileWithIdentity_withBookId_successPause_failPause(
                currentUnitIdentity(book.bookCode, unit), bookId, std::move(success), std::move(fail));
    }

  private:
    std::shared_ptr<DownloadManager> serviceOfManagerDownload_;
    std::shared_ptr<ControlOfDownloadList> controlOfManagerDownload_;
};

}  // namespace

// The manager is the shared one, while the queue control is made new with each screen. Transfers
// can therefore be running that a new screen's lists do not know, and bookListFilled puts them
// back into the running list.
V3_DownloadManagerControl::V3_DownloadManagerControl()
    : V3_DownloadManagerControl(DownloadManager::shareManagerOfDownloadBook(),
                                std::make_shared<ControlOfDownloadList>()) {}

// The base class is built first and gets copies of both pointers; only then are they moved into
// the members. Moving them into the source instead would leave the screen's own members null.
V3_DownloadManagerControl::V3_DownloadManagerControl(std::shared_ptr<DownloadManager> service,
                                                     std::shared_ptr<ControlOfDownloadList> control)
    : ModuleManagerScreen(std::make_shared<CurrentManagerSource>(service, control)),
      serviceOfManagerDownload_(std::move(service)),
      controlOfManagerDownload_(std::move(control)) {}

// An identity holds the book code but not the book id, so the id is looked up among the screen's
// books. For a book that is not among them only the code is usable, which is enough for sameBook
// and queueOf.
ModuleManagerScreen::BookKey V3_DownloadManagerControl::bookOfIdentity(const std::string& identity) const {
    const std::string bookCode = Resource_RecordOfKindsDownload::eidOfUnitsWithIdentity(identity);
    const auto index = indexOfBookCode(bookCode);
    return {index ? model()->array_books()[static_cast<std::size_t>(*index)].bookId : "", bookCode};
}

}  // namespace parlivo
