// The older manager's source, the earlier module download service with its rows and the queues
// by book id, and the older screen made over it.
#include "download/screens/DonwloadManagerController_2.h"

#include "download/store/DaoOfDownloadUnitsWithoutDB_2.h"
#include "download/views/DownloadManagerView_2.h"

namespace parlivo {

namespace {

// It keeps no list of the modules not on the device. The service pauses a module's download by
// its address, the download row's `downloadStr`.
class OlderManagerSource final : public ModuleManagerSource {
  public:
    // Shares both objects with the screen that builds it, so the queues read here are the ones
    // that screen hands out through downloadManager().
    OlderManagerSource(std::shared_ptr<NetWorkServiceUnitDownloadManager> serviceDownloadUnits,
                       std::shared_ptr<ServiceProgressOfManager> downloadManager)
        : serviceDownloadUnits_(std::move(serviceDownloadUnits)),
          downloadManager_(std::move(downloadManager)) {}

    std::shared_ptr<DownloadManagerModel> makeModel() const override {
        return std::make_shared<DownloadManagerModel>();
    }
    std::shared_ptr<DownloadSelectBookInfoModel> makeSelection() const override {
        return std::make_shared<DownloadSelectBookInfoModel>();
    }
    std::shared_ptr<V3_DownloadManagerView> makeView(const ui::Rect& frame) const override {
        return DownloadManagerView_2::create(frame);
    }
    // Books are equal by id alone: {"7", "A"} and {"7", "B"} are the same book here. A report
    // whose code differs from the selected book's still reaches the visible rows as long as the id
    // matches.
    bool sameBook(const BookKey& one, const BookKey& other) const override {
        return one.bookId == other.bookId;
    }
    // The looked-up queue is dereferenced without a check, so modelOfManagerOfWhich_bookCode has
    // to return one for whatever book is asked about, including the key of a selection that holds
    // no book yet.
    UnitQueue queueOf(const BookKey& book) override {
        const auto queue = downloadManager_->modelOfManagerOfWhich_bookCode(book.bookId, book.bookCode);
        return {queue->array_downloadUnit(), queue->array_waitingUnit()};
    }

    bool unitIsInLocal(const BookKey& book, const std::string& unit) const override {
        return DaoOfDownloadUnitsWithoutDB_2::bookUnitIsInLocal_eid_unitName(book.bookId, book.bookCode,
                                                                             unit);
    }
    // A module without a download row gives nullopt, not an empty address, so a caller can tell
    // that there is no transfer to name to the service.
    std::optional<std::string> downloadRowAddress(const BookKey& book,
                                                  const std::string& unit) const override {
        const auto row = DaoOfDownloadUnitsWithoutDB_2::bookUnitOfDownloadRecord_eid_unitName(
            book.bookId, book.bookCode, unit);
        if (!row) {
            return std::nullopt;
        }
        return row->downloadStr();
    }
    // Keyed by book code and module name; the book id plays no part in finding the row.
    void setDownloadRowState(const BookKey& book, const std::string& unit, std::int64_t state) override {
        DaoOfDownloadUnitsWithoutDB_2::updateRecordOfBookUnitState_unit_stateDown(book.bookCode, unit, state);
    }
    // The insert is the one write to the user rows that takes the book id. The update and the
    // delete below find the row by code and module name, so these two must stay the same for as
    // long as the row lives.
    void insertUserState(const BookKey& book, const std::string& unit, std::int64_t state) override {
        DaoOfDownloadUnitsWithoutDB_2::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown(
            book.bookId, book.bookCode, unit, state);
    }
    void updateUserState(const BookKey& book, const std::string& unit, std::int64_t state) override {
        DaoOfDownloadUnitsWithoutDB_2::updateRecordOfUserBookUnit_unit_stateDown(book.bookCode, unit, state);
    }
    void deleteUserRow(const BookKey& book, const std::string& unit) override {
        DaoOfDownloadUnitsWithoutDB_2::deleteRecordOfUseBookUnit_unit(book.bookCode, unit);
    }
    // Turns each stored user row into the form the shared screen code works on, keeping the order
    // the store gave.
    std::vector<UserUnitRow> userRowsOf(const BookKey& book) override {
        std::vector<UserUnitRow> rows;
        for (const auto& row :
             DaoOfDownloadUnitsWithoutDB_2::bookUnitsOfAllUserRecord_eid(book.bookId, book.bookCode)) {
            rows.push_back(walkedRow(row));
        }
        return rows;
    }
    void deleteUnitRequestData(const BookKey& book, const std::string& unit) override {
        DaoOfDownloadUnitsWithoutDB_2::deleteBookUnitHasRequestData_eid_unit(book.bookId, book.bookCode,
                                                                             unit);
    }

    // The screen arrives as a plain responder and is cast across to its other base, the service's
    // delegate interface. A screen that does not implement that interface would set a null
    // delegate.
    void becomeServiceDelegate(const std::shared_ptr<ui::Responder>& screen) override {
        serviceDownloadUnits_->setDelegateOfBookUnit(
            std::dynamic_pointer_cast<BookUnitDownloadDelegate>(screen));
    }
    // Hands back the static request function itself, uncalled; the screen sends it later with the
    // code of the chosen book.
    ModuleListRequest moduleListRequest() const override {
        return NetWorkServiceUnitDownloadManager::requestGetBookDownloadableModuleUnitBookEid_success_failure;
    }
    // The screen reads 2 as go ahead, 1 as ask before using mobile data, and 0 or -1 as no
    // connection.
    int onlineState() const override { return serviceDownloadUnits_->onlineStateOfWifi(); }
    bool isOnline() const override { return serviceDownloadUnits_->isOnline(); }
    void requestUnitAddress(const BookKey& book, const std::string& unit) override {
        serviceDownloadUnits_->requestBookUnitGetMetaDataWithBid_eid_moduleName(book.bookId, book.bookCode,
                                                                                unit);
    }
    void resumeUnitTask(const BookKey& book, const std::string& unit, Done success, Done fail) override {
        serviceDownloadUnits_->resumeDownloadTaskWithTheBook_eid_moduleName_withSuccessResume_isFailResume(
            book.bookId, book.bookCode, unit, std::move(success), std::move(fail));
    }
    // The id sent to the service is the separate bookId argument; only the code is taken from
    // book. With bookId "7" and book {"9", "A"} the service is asked about "7" and "A".
    void pauseUnitTask(const std::string& address, const std::string& bookId, const BookKey& book,
                       const std::string& unit, Done success, Done fail) override {
        serviceDownloadUnits_->pauseTheDownloadTask_book_eid_moduleName_withSuccessPause_isFailPause(
            address, bookId, book.bookCode, unit, std::move(success), std::move(fail));
    }
    // Takes its id and code the same way as pauseUnitTask, but goes to the service's pause that
    // covers the zip as well.
    void pauseUnitTaskIncludeZip(const std::string& address, const std::string& bookId, const BookKey& book,
                                 const std::string& unit, Done success, Done fail) override {
        serviceDownloadUnits_->pauseTheDownloadTaskWithZip_book_eid_moduleName_withSuccessPause_isFailPause(
            address, bookId, book.bookCode, unit, std::move(success), std::move(fail));
    }
    // Unlike the pauses above this has no callbacks, so a caller gets no word of the outcome.
    void stopUnitTransfer(const BookKey& book, const std::string& unit) override {
        serviceDownloadUnits_->stopTransferOfModule(book.bookId, book.bookCode, unit);
    }

  private:
    std::shared_ptr<NetWorkServiceUnitDownloadManager> serviceDownloadUnits_;
    std::shared_ptr<ServiceProgressOfManager> downloadManager_;
};

}  // namespace

// The service is the shared one, while each screen gets a ServiceProgressOfManager of its own.
DonwloadManagerController_2::DonwloadManagerController_2()
    : DonwloadManagerController_2(NetWorkServiceUnitDownloadManager::sharedNetworkServiceOfUnitDownload(),
                                  std::make_shared<ServiceProgressOfManager>()) {}

// The base is built before the members, so the source must receive copies there; the parameters
// are moved only afterwards. Moving them into the source would leave this class's own two pointers
// null.
DonwloadManagerController_2::DonwloadManagerController_2(
    std::shared_ptr<NetWorkServiceUnitDownloadManager> service,
    std::shared_ptr<ServiceProgressOfManager> queues)
    : ModuleManagerScreen(std::make_shared<OlderManagerSource>(service, queues)),
      serviceDownloadUnits_(std::move(service)),
      downloadManager_(std::move(queues)) {}

// The base call takes the service back and reloads the rows. The flag has no value until the first
// appearance.
void DonwloadManagerController_2::viewWillAppear(bool animated) {
    ModuleManagerScreen::viewWillAppear(animated);
    isShowOnlineTips_ = true;
}

// Passes an empty function, not a null one, because the cancel step is called when the user
// declines mobile data. Without a connection an alert is shown and goOn is dropped.
void DonwloadManagerController_2::onlineStateChangedAction(Done goOn) {
    onlineStateChangedAction_withCancel(std::move(goOn), [] {});
}

// The same two steps the base runs on each appearance, for use while the screen is already
// showing.
void DonwloadManagerController_2::huifuXiazai() {
    becomeServiceDelegate();
    reloadDetailView();
}

}  // namespace parlivo
