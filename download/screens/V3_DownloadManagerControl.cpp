// The download manager screen over the module download manager: its rows, queues and requests.
#include "download/screens/V3_DownloadManagerControl.h"

#include <algorithm>

#include "download/engine/NetworkOfDownload.h"
#include "download/store/Util_RecordOfKindsDownload.h"
#include "download/store/V3_DBAbountUnitsDownloadDao.h"
#include "library/DownloadTaskState.h"
#include "library/Resource_RecordOfKindsDownload.h"

namespace parlivo {

namespace {

std::string currentUnitIdentity(const std::string& bookCode, const std::string& unitName) {
    return Resource_RecordOfKindsDownload::identityOfUnitWithBookEid_module(bookCode, unitName);
}

}  // namespace

std::shared_ptr<DownloadManagerModel> V3_DownloadManagerControl::makeModel() {
    return std::make_shared<V3_ModelOfDownloadManager>();
}

std::shared_ptr<DownloadSelectBookInfoModel> V3_DownloadManagerControl::makeSelection() {
    return std::make_shared<V3_ModelOfSelectBookInfoAboutDownload>();
}

std::shared_ptr<V3_DownloadManagerView> V3_DownloadManagerControl::makeView(const ui::Rect& frame) {
    return V3_DownloadManagerView::create(frame);
}

ModuleManagerScreen::UnitQueue V3_DownloadManagerControl::queueOf(const BookKey& book) {
    const auto condition = controlOfManagerDownload_->conditionOfManagerOfidentity(book.bookCode);
    return {condition->array_downloadUnit(), condition->array_waitingUnit()};
}

bool V3_DownloadManagerControl::isSelectedBook(const BookKey& book) const {
    return book.bookCode == selection()->selectBook().bookCode;
}

void V3_DownloadManagerControl::becomeServiceDelegate() {
    serviceOfManagerDownload_->setDelegate(
        std::dynamic_pointer_cast<V3_BooksOfDownloadManagerDelegate>(shared_from_this()));
}

void V3_DownloadManagerControl::requestModuleList(
    const BookKey& book, std::function<void(const std::optional<std::vector<std::string>>&)> answered,
    Done noAnswer) {
    requests().send(DownloadManager::requestGetBookDownloadableModuleUnitBookEid_success_failure,
                    book.bookCode, whenAnswered(std::move(answered)).onNoAnswer(std::move(noAnswer)));
}

void V3_DownloadManagerControl::bookListFilled(std::int32_t index) {
    const auto position = static_cast<std::size_t>(index);
    const auto model = modelOfDownloadManager();
    const UserBookShelfOnLocal& book = model->array_books()[position];
    auto notDownloaded = std::make_shared<std::vector<std::string>>();
    const auto queue = queueOf({book.bookId, book.bookCode});
    for (const auto& unit : *model->array_unitsOfKindsBook()[position]) {
        if (V3_DBAbountUnitsDownloadDao::bookUnitIsInLocal_eid_unitName(book.bookId, book.bookCode, unit)) {
            continue;
        }
        notDownloaded->push_back(unit);
        // Started elsewhere (the study screen, an earlier visit): it holds one of the book's places.
        if (!listHas(queue.running, unit) && serviceOfManagerDownload_->isModuleInFlightWithIdentity(
                                                 currentUnitIdentity(book.bookCode, unit))) {
            listRemove(queue.waiting, unit);
            queue.running->push_back(unit);
        }
    }
    model->array_unitsOfUnDownloadBook()[position] = std::move(notDownloaded);
}

void V3_DownloadManagerControl::reloadViewSeletedBook(std::int32_t index) {
    curSelect_Book()->setArray_book_unDownloadUnits(
        modelOfDownloadManager()->array_unitsOfUnDownloadBook()[static_cast<std::size_t>(index)]);
    ModuleManagerScreen::reloadViewSeletedBook(index);
}

bool V3_DownloadManagerControl::beginDownloadAll() {
    openDownloadGate();
    const auto notDownloaded = curSelect_Book()->array_book_unDownloadUnits();
    if (!notDownloaded || notDownloaded->empty()) {
        showFailedTips("下载已全部完成");
        deselectAllStateButton();
        return false;
    }
    return true;
}

int V3_DownloadManagerControl::onlineState() const {
    return NetworkOfDownload::sharedDownloadNetworkService()->onlineState();
}

bool V3_DownloadManagerControl::isOnline() const {
    return NetworkOfDownload::sharedDownloadNetworkService()->isOnline();
}

bool V3_DownloadManagerControl::unitIsInLocal(const BookKey& book, const std::string& unit) const {
    return V3_DBAbountUnitsDownloadDao::bookUnitIsInLocal_eid_unitName(book.bookId, book.bookCode, unit);
}

std::optional<std::string> V3_DownloadManagerControl::downloadRowAddress(const BookKey& book,
                                                                         const std::string& unit) const {
    const auto record = Util_RecordOfKindsDownload::recordOfDownloadStateWithIdentity(
        currentUnitIdentity(book.bookCode, unit));
    if (!record) {
        return std::nullopt;
    }
    return record->identityOfDownload();
}

void V3_DownloadManagerControl::setDownloadRowState(const BookKey& book, const std::string& unit,
                                                    std::int64_t state) {
    Util_RecordOfKindsDownload::updateRecordOfDownloadState_state(currentUnitIdentity(book.bookCode, unit),
                                                                  state);
}

void V3_DownloadManagerControl::insertUserState(const BookKey& book, const std::string& unit,
                                                std::int64_t state) {
    V3_DBAbountUnitsDownloadDao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown(
        book.bookId, book.bookCode, unit, state);
}

void V3_DownloadManagerControl::updateUserState(const BookKey& book, const std::string& unit,
                                                std::int64_t state) {
    V3_DBAbountUnitsDownloadDao::updateRecordOfUserBookUnit_unit_stateDown(book.bookCode, unit, state);
}

void V3_DownloadManagerControl::deleteUserRow(const BookKey& book, const std::string& unit) {
    V3_DBAbountUnitsDownloadDao::deleteRecordOfUseBookUnit_unit(book.bookCode, unit);
}

std::vector<ModuleManagerScreen::UserUnitRow> V3_DownloadManagerControl::userRowsOf(const BookKey& book) {
    std::vector<UserUnitRow> rows;
    for (const auto& row :
         V3_DBAbountUnitsDownloadDao::bookUnitsOfAllUserRecord_eid(book.bookId, book.bookCode)) {
        rows.push_back(walkedRow(row));
    }
    return rows;
}

void V3_DownloadManagerControl::deleteUnitRequestData(const BookKey& book, const std::string& unit) {
    V3_DBAbountUnitsDownloadDao::deleteBookUnitHasRequestData_eid_unit("", book.bookCode, unit);
}

void V3_DownloadManagerControl::requestUnitAddress(const BookKey& book, const std::string& unit) {
    serviceOfManagerDownload_->requestBookUnitGetMetaDataWithBid_bookEid_moduleName(book.bookId,
                                                                                    book.bookCode, unit);
}

void V3_DownloadManagerControl::resumeUnitTask(const BookKey& book, const std::string& unit, Done success,
                                               Done fail) {
    serviceOfManagerDownload_->resumeBookModulesDownloadTaskWithIdentity_withSuccessPause_isFailPause(
        currentUnitIdentity(book.bookCode, unit), std::move(success), std::move(fail));
}

// The manager knows a module download by its identity, which is also its row's.
void V3_DownloadManagerControl::pauseUnitTask(const std::string& address, const std::string& bookId,
                                              const BookKey& book, const std::string& unit, Done success,
                                              Done fail) {
    (void)address;
    serviceOfManagerDownload_
        ->pauseBookModulesOfDownloadTaskWithIdentity_withBookId_withSuccessPause_isFailPause(
            currentUnitIdentity(book.bookCode, unit), bookId, std::move(success), std::move(fail));
}

void V3_DownloadManagerControl::pauseUnitTaskIncludeZip(const std::string& address, const std::string& bookId,
                                                        const BookKey& book, const std::string& unit,
                                                        Done success, Done fail) {
    (void)address;
    serviceOfManagerDownload_
        ->pauseBookModulesOfDownloadTaskIncludeZipFileWithIdentity_withBookId_successPause_failPause(
            currentUnitIdentity(book.bookCode, unit), bookId, std::move(success), std::move(fail));
}

ModuleManagerScreen::BookKey V3_DownloadManagerControl::bookOfIdentity(const std::string& identity) const {
    const std::string bookCode = Resource_RecordOfKindsDownload::eidOfUnitsWithIdentity(identity);
    const auto index = indexOfBookCode(bookCode);
    return {index ? model()->array_books()[static_cast<std::size_t>(*index)].bookId : "", bookCode};
}

}  // namespace parlivo
