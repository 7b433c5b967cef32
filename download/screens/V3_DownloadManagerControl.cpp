// The download manager screen: its life cycle, the book choice, the prompts and the
// notifications it observes.
#include "download/screens/V3_DownloadManagerControl.h"

#include <algorithm>

#include "download/engine/NetworkOfDownload.h"
#include "download/engine/V3_BooksOfDownloadManager.h"
#include "download/store/V3_DBAbountUnitsDownloadDao.h"
#include "foundation/RunWhenOnline.h"
#include "foundation/views/UIAlertViewBlocks.h"
#include "foundation/views/UIColorHex.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

constexpr const char* kUpdateAllNotification = "becomeUpdateAllDownloadUnit";
constexpr const char* kResignActiveNotification = "becomeUpdateAllDownloadUnitResignActive";
constexpr double kNavigationBarHeight = 44;

bool isEmptyList(const ModuleNameList& list) {
    return !list || list->empty();
}

}  // namespace

V3_DownloadManagerControl::~V3_DownloadManagerControl() {
    NotificationCenter::defaultCenter().removeObserver(static_cast<const ui::Responder*>(this));
}

void V3_DownloadManagerControl::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(localizedString("下载管理"));
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setStanderNavBar();

    setLeftWideBackButton();

    auto& center = NotificationCenter::defaultCenter();
    const auto self = weak_from_this();
    center.addObserver(self, kUpdateAllNotification, nullptr,
                       [this](const Notification&) { downloadUnitsLoadUseUnWIFIcertain(); });
    center.addObserver(self, kResignActiveNotification, nullptr,
                       [this](const Notification&) { resignActive(); });
    center.addObserver(self, V3_BooksOfDownloadManager::kCancelResumeNotification, nullptr,
                       [this](const Notification&) { cancelResumeDataWithWWan(); });
    center.addObserver(self, V3_BooksOfDownloadManager::kResumeModuleNotification, nullptr,
                       [this](const Notification& notification) { resumeTheDownlaodTask(notification); });

    isCanNotDownload_ = false;
    serviceOfManagerDownload_ = DownloadManager::shareManagerOfDownloadBook();
    auto model = std::make_shared<V3_ModelOfDownloadManager>();
    controlOfManagerDownload_ = std::make_shared<ControlOfDownloadList>();
    for (const auto& book : model->array_books()) {
        controlOfManagerDownload_->conditionOfManagerOfidentity(book.bookCode);
    }
    view()->addSubview(viewDownloadManager());
    setModelOfDownloadManager(std::move(model));
}

void V3_DownloadManagerControl::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    becomeManagerDelegate();
    reloadDetailView();
}

void V3_DownloadManagerControl::becomeManagerDelegate() {
    if (serviceOfManagerDownload_) {
        serviceOfManagerDownload_->setDelegate(
            std::dynamic_pointer_cast<V3_BooksOfDownloadManagerDelegate>(shared_from_this()));
    }
}

const std::shared_ptr<V3_DownloadManagerView>& V3_DownloadManagerControl::viewDownloadManager() {
    if (viewDownloadManager_) {
        return viewDownloadManager_;
    }
    const auto screen = ui::Screen::mainScreen().bounds().size;
    viewDownloadManager_ =
        V3_DownloadManagerView::create({0, 0, screen.width, screen.height - kNavigationBarHeight - 20});
    auto& view = *viewDownloadManager_;
    // The view lives inside the screen: its handlers hold the screen weakly.
    const auto self = weak_from_this();
    view.successBookChangedHandler =
        weakCallback(self, [this](std::int32_t index) { changeSelectBookInIndex(index); });
    view.successSelectBookClearAllUnitsTaskHandler = weakCallback(self, [this] {
        UIAlertViewBlocks::
            showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
                "", localizedString("确定删除全部下载任务吗？"), localizedString("取消"),
                {localizedString("清空")},
                weakCallback(weak_from_this(), [this](int) { clearAllUnitsDownloadTask(); }), nullptr);
    });
    view.successSelectBookPauseAllUnitsTaskHandler =
        weakCallback(self, [this] { pauseAllUnitsDownloadTask_back(selectBookIndex_, nullptr); });
    view.successSelectBookDownloadAllUnitsHandler = weakCallback(self, [this] { leadUserToDownloadAll(); });
    view.successSelectBookClearTheUnitsTaskHandler = weakCallback(
        self, [this](const ui::IndexPath& indexPath) { clearUnitDownloadTaskOfIndex(indexPath); });
    view.successSelectBookChangeTheUnitsTaskStateHandler = weakCallback(
        self, [this](const ui::IndexPath& indexPath) { theBookUnitChangeStateOfDownload(indexPath); });
    view.successResumeDownloadHandler =
        weakCallback(self, [this](const ui::IndexPath& indexPath, const std::string& bookId,
                                  const std::string& bookCode, const std::string& unitName) {
            resumeTheDownloadTask_withBookId_withUnitName_withUnitName(indexPath, bookId, bookCode, unitName);
        });
    return viewDownloadManager_;
}

void V3_DownloadManagerControl::setModelOfDownloadManager(std::shared_ptr<V3_ModelOfDownloadManager> model) {
    modelOfDownloadManager_ = std::move(model);
    viewDownloadManager()->setModelOfManagerDownload(modelOfDownloadManager_);
    resetSelectBookInfo(0);
}

// ---- the book choice

void V3_DownloadManagerControl::resetSelectBookInfo(std::int32_t index) {
    curSelect_Book_ = std::make_shared<V3_ModelOfSelectBookInfoAboutDownload>();
    auto& books = modelOfDownloadManager_->array_books();
    if (index < 0 || static_cast<std::size_t>(index) >= books.size()) {
        return;
    }
    selectBookIndex_ = index;
    const UserBookShelfOnLocal book = books[static_cast<std::size_t>(index)];
    curSelect_Book_->setSelectBook(book);
    if (!isEmptyList(modelOfDownloadManager_->array_unitsOfKindsBook()[static_cast<std::size_t>(index)])) {
        reloadViewSeletedBook(index);
        return;
    }
    // A reply that comes after another book was chosen fills only the model, so the modules of
    // one book never show, or start, under another.
    const auto askedFor = curSelect_Book_;
    const auto showIfStillChosen = [this, index, askedFor] {
        if (curSelect_Book_ == askedFor) {
            reloadViewSeletedBook(index);
        }
    };
    requests().send(
        DownloadManager::requestGetBookDownloadableModuleUnitBookEid_success_failure, book.bookCode,
        whenAnswered([this, index, showIfStillChosen](const std::optional<std::vector<std::string>>& units) {
            fillBookLists(index, units);
            showIfStillChosen();
        }).onNoAnswer(showIfStillChosen));
}

void V3_DownloadManagerControl::fillBookLists(std::int32_t index,
                                              const std::optional<std::vector<std::string>>& units) {
    const auto position = static_cast<std::size_t>(index);
    auto& kinds = modelOfDownloadManager_->array_unitsOfKindsBook();
    if (units) {
        kinds[position] = std::make_shared<std::vector<std::string>>(*units);
    }
    const UserBookShelfOnLocal& book = modelOfDownloadManager_->array_books()[position];
    auto notDownloaded = std::make_shared<std::vector<std::string>>();
    const auto condition = controlOfManagerDownload_->conditionOfManagerOfidentity(book.bookCode);
    const auto running = condition->array_downloadUnit();
    const auto waiting = condition->array_waitingUnit();
    for (const auto& unit : *kinds[position]) {
        if (V3_DBAbountUnitsDownloadDao::bookUnitIsInLocal_eid_unitName(book.bookId, book.bookCode, unit)) {
            continue;
        }
        notDownloaded->push_back(unit);
        // Started elsewhere (the study screen, an earlier visit): it holds one of the book's places.
        const bool listed = std::find(running->begin(), running->end(), unit) != running->end();
        if (!listed &&
            serviceOfManagerDownload_->isModuleInFlightWithIdentity(
                Resource_RecordOfKindsDownload::identityOfUnitWithBookEid_module(book.bookCode, unit))) {
            waiting->erase(std::remove(waiting->begin(), waiting->end(), unit), waiting->end());
            running->push_back(unit);
        }
    }
    modelOfDownloadManager_->array_unitsOfUnDownloadBook()[position] = std::move(notDownloaded);
}

void V3_DownloadManagerControl::reloadViewSeletedBook(std::int32_t index) {
    const auto position = static_cast<std::size_t>(index);
    curSelect_Book_->setArray_book_units(modelOfDownloadManager_->array_unitsOfKindsBook()[position]);
    curSelect_Book_->setArray_book_unDownloadUnits(
        modelOfDownloadManager_->array_unitsOfUnDownloadBook()[position]);
    viewDownloadManager()->setSelectBookInfo(curSelect_Book_);
    viewDownloadManager()->setCurrentBookIndex(index);
}

void V3_DownloadManagerControl::changeSelectBookInIndex(std::int32_t index) {
    const auto condition = selectedCondition();
    if (condition->array_downloadUnit()->empty() && condition->array_waitingUnit()->empty()) {
        deselectAllStateButton();
        resetSelectBookInfo(index);
        return;
    }
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        "", localizedString("切换书本将暂停当前下载任务，是否切换？"), localizedString("取消"),
        {localizedString("确定")},
        weakCallback(weak_from_this(),
                     [this, index](int) {
                         deselectAllStateButton();
                         pauseAllUnitsDownloadTask_back(selectBookIndex_, nullptr);
                         resetSelectBookInfo(index);
                     }),
        nullptr);
}

void V3_DownloadManagerControl::backAction() {
    const auto condition = selectedCondition();
    if (condition->array_downloadUnit()->empty() && condition->array_waitingUnit()->empty()) {
        BaseViewController::backAction();
        return;
    }
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        "", localizedString("退出将暂停所有下载任务，是否继续退出？"), localizedString("取消"),
        {localizedString("退出")},
        weakCallback(weak_from_this(),
                     [this](int) {
                         // Leaves once the pauses are asked for, without waiting for their answers.
                         pauseAllUnitsDownloadTask_back(selectBookIndex_,
                                                        [this](bool) { BaseViewController::backAction(); });
                     }),
        nullptr);
}

// ---- network checks

void V3_DownloadManagerControl::onlineStateChangedAction_withCancel(Done goOn, Done cancel) {
    const auto network = NetworkOfDownload::sharedDownloadNetworkService();
    switch (network->onlineState()) {
        case 2:
            goOn();
            break;
        case 1:
            network->showUseViaWWANAlertWithCancel_withCertainUse(
                weakCallback(weak_from_this(), std::move(cancel)),
                weakCallback(weak_from_this(), std::move(goOn)));
            break;
        case -1:
        case 0:
            network->showUserCloseTheConnection();
            break;
        default:
            break;
    }
}

void V3_DownloadManagerControl::leadUserToDownloadAll() {
    const auto network = NetworkOfDownload::sharedDownloadNetworkService();
    switch (network->onlineState()) {
        case -1:
        case 0:
            deselectAllStateButton();
            network->showUserCloseTheConnection();
            break;
        case 1:
            askToUseMobileData(weakCallback(weak_from_this(), [this] { deselectAllStateButton(); }),
                               weakCallback(weak_from_this(), [this] { downloadAllUnitsDownloadTask(); }));
            break;
        case 2:
            downloadAllUnitsDownloadTask();
            break;
        default:
            break;
    }
}

// ---- notifications

void V3_DownloadManagerControl::downloadUnitsLoadUseUnWIFIcertain() {
    becomeManagerDelegate();
    isCanNotDownload_ = false;
    reloadDetailView();
}

void V3_DownloadManagerControl::resignActive() {
    const auto count = static_cast<std::int32_t>(modelOfDownloadManager_->array_books().size());
    for (std::int32_t index = 0; index < count; ++index) {
        pauseAllUnitsDownloadTaskAndZipUnits_back(index, [this](bool) { deselectAllStateButton(); });
    }
}

void V3_DownloadManagerControl::resumeTheDownlaodTask(const Notification& notification) {
    if (const auto* identity = notification.objectAs<std::string>()) {
        certainResumeDataWithIdentity(*identity);
    }
}

// ---- rows

void V3_DownloadManagerControl::reloadDetailCell(const ui::IndexPath& indexPath) {
    requests().onMain([this, indexPath] {
        const auto& table = viewDownloadManager()->detailView()->bookUnitsTableView();
        if (indexPath.section == 0 && indexPath.row >= 0 && indexPath.row < table->numberOfRowsInSection(0)) {
            table->reloadRowsAtIndexPaths_withRowAnimation({indexPath}, ui::TableViewRowAnimation::None);
        }
    });
}

void V3_DownloadManagerControl::reloadDetailView() {
    requests().onMain([this] { viewDownloadManager()->detailView()->bookUnitsTableView()->reloadData(); });
}

std::optional<ui::IndexPath> V3_DownloadManagerControl::rowOfUnit(const std::string& unitName) const {
    const auto units = curSelect_Book_->array_book_units();
    if (!units) {
        return std::nullopt;
    }
    const auto found = std::find(units->begin(), units->end(), unitName);
    if (found == units->end()) {
        return std::nullopt;
    }
    return ui::IndexPath{0, static_cast<int>(found - units->begin())};
}

void V3_DownloadManagerControl::reloadUnitRow(const std::string& unitName) {
    if (const auto row = rowOfUnit(unitName)) {
        reloadDetailCell(*row);
    }
}

// ---- helpers

void V3_DownloadManagerControl::deselectAllStateButton() {
    viewDownloadManager()->detailView()->btn_downloadsAllState()->setSelected(false);
}

ControlOfDownloadList::Condition V3_DownloadManagerControl::selectedCondition() {
    return controlOfManagerDownload_->conditionOfManagerOfidentity(curSelect_Book_->selectBook().bookCode);
}

bool V3_DownloadManagerControl::isSelectedBook(const std::string& bookCode) const {
    return bookCode == curSelect_Book_->selectBook().bookCode;
}

std::optional<std::int32_t> V3_DownloadManagerControl::indexOfBookCode(const std::string& bookCode) const {
    const auto& books = modelOfDownloadManager_->array_books();
    const auto found = std::find_if(books.begin(), books.end(), [&](const UserBookShelfOnLocal& book) {
        return book.bookCode == bookCode;
    });
    if (found == books.end()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(found - books.begin());
}

}  // namespace parlivo
