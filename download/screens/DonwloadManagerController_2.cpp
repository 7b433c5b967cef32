// The older download manager screen over the earlier module download service: its rows,
// queues and requests.
#include "download/screens/DonwloadManagerController_2.h"

#include "download/store/DaoOfDownloadUnitsWithoutDB_2.h"
#include "download/views/DownloadManagerView_2.h"

namespace parlivo {

void DonwloadManagerController_2::viewWillAppear(bool animated) {
    ModuleManagerScreen::viewWillAppear(animated);
    isShowOnlineTips_ = true;
}

void DonwloadManagerController_2::onlineStateChangedAction(Done goOn) {
    onlineStateChangedAction_withCancel(std::move(goOn), [] {});
}

void DonwloadManagerController_2::huifuXiazai() {
    becomeServiceDelegate();
    reloadDetailView();
}

std::shared_ptr<DownloadManagerModel> DonwloadManagerController_2::makeModel() {
    return std::make_shared<DownloadManagerModel>();
}

std::shared_ptr<DownloadSelectBookInfoModel> DonwloadManagerController_2::makeSelection() {
    return std::make_shared<DownloadSelectBookInfoModel>();
}

std::shared_ptr<V3_DownloadManagerView> DonwloadManagerController_2::makeView(const ui::Rect& frame) {
    return DownloadManagerView_2::create(frame);
}

ModuleManagerScreen::UnitQueue DonwloadManagerController_2::queueOf(const BookKey& book) {
    const auto queue = downloadManager_->modelOfManagerOfWhich_bookCode(book.bookId, book.bookCode);
    return {queue->array_downloadUnit(), queue->array_waitingUnit()};
}

bool DonwloadManagerController_2::isSelectedBook(const BookKey& book) const {
    return book.bookId == selection()->selectBook().bookId;
}

void DonwloadManagerController_2::becomeServiceDelegate() {
    serviceDownloadUnits_->setDelegateOfBookUnit(
        std::dynamic_pointer_cast<BookUnitDownloadDelegate>(shared_from_this()));
}

void DonwloadManagerController_2::requestModuleList(
    const BookKey& book, std::function<void(const std::optional<std::vector<std::string>>&)> answered,
    Done noAnswer) {
    requests().send(
        NetWorkServiceUnitDownloadManager::requestGetBookDownloadableModuleUnitBookEid_success_failure,
        book.bookCode, whenAnswered(std::move(answered)).onNoAnswer(std::move(noAnswer)));
}

int DonwloadManagerController_2::onlineState() const {
    return serviceDownloadUnits_->onlineStateOfWifi();
}

bool DonwloadManagerController_2::isOnline() const {
    return serviceDownloadUnits_->isOnline();
}

bool DonwloadManagerController_2::unitIsInLocal(const BookKey& book, const std::string& unit) const {
    return DaoOfDownloadUnitsWithoutDB_2::bookUnitIsInLocal_eid_unitName(book.bookId, book.bookCode, unit);
}

std::optional<std::string> DonwloadManagerController_2::downloadRowAddress(const BookKey& book,
                                                                           const std::string& unit) const {
    const auto row = DaoOfDownloadUnitsWithoutDB_2::bookUnitOfDownloadRecord_eid_unitName(
        book.bookId, book.bookCode, unit);
    if (!row) {
        return std::nullopt;
    }
    return row->downloadStr();
}

void DonwloadManagerController_2::setDownloadRowState(const BookKey& book, const std::string& unit,
                                                      std::int64_t state) {
    DaoOfDownloadUnitsWithoutDB_2::updateRecordOfBookUnitState_unit_stateDown(book.bookCode, unit, state);
}

void DonwloadManagerController_2::insertUserState(const BookKey& book, const std::string& unit,
                                                  std::int64_t state) {
    DaoOfDownloadUnitsWithoutDB_2::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown(
        book.bookId, book.bookCode, unit, state);
}

void DonwloadManagerController_2::updateUserState(const BookKey& book, const std::string& unit,
                                                  std::int64_t state) {
    DaoOfDownloadUnitsWithoutDB_2::updateRecordOfUserBookUnit_unit_stateDown(book.bookCode, unit, state);
}

void DonwloadManagerController_2::deleteUserRow(const BookKey& book, const std::string& unit) {
    DaoOfDownloadUnitsWithoutDB_2::deleteRecordOfUseBookUnit_unit(book.bookCode, unit);
}

std::vector<ModuleManagerScreen::UserUnitRow> DonwloadManagerController_2::userRowsOf(const BookKey& book) {
    std::vector<UserUnitRow> rows;
    for (const auto& row :
         DaoOfDownloadUnitsWithoutDB_2::bookUnitsOfAllUserRecord_eid(book.bookId, book.bookCode)) {
        rows.push_back(walkedRow(row));
    }
    return rows;
}

void DonwloadManagerController_2::deleteUnitRequestData(const BookKey& book, const std::string& unit) {
    DaoOfDownloadUnitsWithoutDB_2::deleteBookUnitHasRequestData_eid_unit(book.bookId, book.bookCode, unit);
}

void DonwloadManagerController_2::requestUnitAddress(const BookKey& book, const std::string& unit) {
    serviceDownloadUnits_->requestBookUnitGetMetaDataWithBid_eid_moduleName(book.bookId, book.bookCode, unit);
}

void DonwloadManagerController_2::resumeUnitTask(const BookKey& book, const std::string& unit, Done success,
                                                 Done fail) {
    serviceDownloadUnits_->resumeDownloadTaskWithTheBook_eid_moduleName_withSuccessResume_isFailResume(
        book.bookId, book.bookCode, unit, std::move(success), std::move(fail));
}

void DonwloadManagerController_2::pauseUnitTask(const std::string& address, const std::string& bookId,
                                                const BookKey& book, const std::string& unit, Done success,
                                                Done fail) {
    serviceDownloadUnits_->pauseTheDownloadTask_book_eid_moduleName_withSuccessPause_isFailPause(
        address, bookId, book.bookCode, unit, std::move(success), std::move(fail));
}

void DonwloadManagerController_2::pauseUnitTaskIncludeZip(const std::string& address,
                                                          const std::string& bookId, const BookKey& book,
                                                          const std::string& unit, Done success, Done fail) {
    serviceDownloadUnits_->pauseTheDownloadTaskWithZip_book_eid_moduleName_withSuccessPause_isFailPause(
        address, bookId, book.bookCode, unit, std::move(success), std::move(fail));
}

}  // namespace parlivo
