/*
 * Runs the shelf screen: it reads the books from local storage, gives the grid a copy, and answers
 * its taps and download presses. Taps come as row numbers into arrayBooksData_, so that list and
 * the grid's copy must keep the same order. The download manager knows a book by identity and the
 * grid by code, so requests go out through identityOf() and reports come back through codeOf().
 * State changes reach the grid through showState(). viewDidLoad() builds the grid before
 * viewWillAppear() fills it and fetches the manager, which the download methods then use.
 */
#include "books/V3_BookShelfController.h"

#include <algorithm>

#include "account/UtilLoginMethod.h"
#include "books/BookScreenDownloads.h"
#include "books/ShelfAlerts.h"
#include "books/V3_BookDetailController.h"
#include "books/V3_BookOnlineController.h"
#include "download/store/Util_RecordOfKindsDownload.h"
#include "foundation/RunWhenOnline.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIAlertViewBlocks.h"
#include "library/DownloadTaskState.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace parlivo {

namespace {

std::string identityOf(const std::string& eid) {
    return Resource_RecordOfKindsDownload::identityOfBookWithEid(eid);
}

std::string codeOf(const std::string& identity) {
    return Resource_RecordOfKindsDownload::bookEidWithIdentity(identity);
}

}  // namespace

V3_BookShelfController::V3_BookShelfController() {
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

V3_BookShelfController::~V3_BookShelfController() {
    // The class has several bases, and the pointer value can differ between them; the cast fixes
    // which one is looked up.
    NotificationCenter::defaultCenter().removeObserver(static_cast<const ui::Responder*>(this));
}

void V3_BookShelfController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStanderBackButton();
    setTitle(localizedString("我的书架"));
    view()->setBackgroundColor(ui::Color::clearColor());
    // Runs before viewWillAppear() reads the shelf, so books merged here are in the first list
    // shown.
    UtilLoginMethod::userLoginedSuccessToCombine();
    arrayBooksData_.clear();
    setRightStanderImgButton_selectImg_withSel(ui::bundleImageName("title_button_shuku_n.png"),
                                               ui::bundleImageName("title_button_shuku_p.png"),
                                               [this] { gotoOnlineBookView(); });
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(weak_from_this(), bookscreen::kUpdateAllDownloadNotification, nullptr,
                       [this](const Notification&) { resumeDownloadTaskWhenWillActive(); });
    center.addObserver(
        weak_from_this(), V3_BooksOfDownloadManager::kCancelResumeNotification, nullptr,
        [this](const Notification& notification) { cancelResumeDataWithIdententiy(notification); });
    setUpViews();
}

void V3_BookShelfController::setUpViews() {
    view_bookShelf_ = ui::make<V3_BookShelfView>(FormMetrics::formFrameFor(*this));
    view_bookShelf_->setBackgroundColor(ui::Color::whiteColor());
    view_bookShelf_->setDelegate(std::dynamic_pointer_cast<V3_BookOperationDelegate>(shared_from_this()));
    view()->addSubview(view_bookShelf_);
}

void V3_BookShelfController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    resumeDownloadTaskWhenWillActive();
}

void V3_BookShelfController::resumeDownloadTaskWhenWillActive() {
    // Done again at each appearance because the manager is shared and another screen may have set
    // itself as its delegate meanwhile; without this its reports would not come here.
    managerOfDownload_ = V3_BooksOfDownloadManager::shareManagerOfDownloadBook();
    managerOfDownload_->setDelegate(
        std::dynamic_pointer_cast<V3_BooksOfDownloadManagerDelegate>(shared_from_this()));
    view_bookShelf_->setArrayDataSources(loadBooksData());
}

// Returns a reference to the member, which the next load overwrites; the grid takes its list by
// value and so keeps its own copy.
const std::vector<UserBookShelfOnLocal>& V3_BookShelfController::loadBooksData() {
    arrayBooksData_ = UtilBooksOnLocal::localBookshelf();
    return arrayBooksData_;
}

// ---- Navigation -------------------------------------------------------------------------

void V3_BookShelfController::gotoOnlineBookView() {
    bookscreen::replaceAboveFirstScreen(*this, std::make_shared<V3_BookOnlineController>());
}

void V3_BookShelfController::gotoDetailOfBook(const std::string& bookId) {
    bookscreen::pushDetailOfBook(*this, std::make_shared<V3_BookDetailController>(), bookId);
}

void V3_BookShelfController::gotoStudyAction(const UserBookShelfOnLocal& item) {
    // The back item belongs to this screen but shows on the one pushed above it, so it is set
    // before the push.
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        localizedString("书架"), ui::BarButtonItem::Style::Bordered, weak_from_this(),
        [this](ui::BarButtonItem&) { backAction(); }));
    bookscreen::pushStudyOfBook(*this, item);
}

// ---- Taps on the shelf ------------------------------------------------------------------

void V3_BookShelfController::booksOfLocalAddOperation() {
    gotoOnlineBookView();
}

void V3_BookShelfController::booksInIndexIsSelect(std::int64_t index) {
    // The valid rows are those of the books: with 3 books, 0 to 2 pass, while 3, the add tile's
    // row, and negatives are dropped.
    if (index < 0 || static_cast<std::size_t>(index) >= arrayBooksData_.size()) {
        return;
    }
    const UserBookShelfOnLocal item = arrayBooksData_[static_cast<std::size_t>(index)];
    // The state is looked up at the moment of the tap instead of being read from the item's stored
    // bookState: an unfinished download gives a notice, a missing package an offer leading to the
    // detail screen, and a ready book opens.
    switch (Util_RecordOfKindsDownload::bookOfUserStateInLocal(item.bookCode)) {
        case ShelfBookCheckNotYetDownloaded:
            shelfalerts::showNotYetDownloaded();
            break;
        case ShelfBookCheckPackageMissing:
            shelfalerts::offerDownloadAgain(
                weakCallback(weak_from_this(), [this, bookId = item.bookId] { gotoDetailOfBook(bookId); }));
            break;
        case ShelfBookCheckReady:
            gotoStudyAction(item);
            break;
    }
}

void V3_BookShelfController::booksInIndexIsLongSelect(std::int64_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= arrayBooksData_.size()) {
        return;
    }
    // Kept in a member because the sheet answers later with just a button number, and the removal
    // then needs to know the book.
    selectLocalBook_ = arrayBooksData_[static_cast<std::size_t>(index)];
    // An unfinished download has its own question; a ready book and one whose package is missing
    // both get the removal sheet.
    if (Util_RecordOfKindsDownload::bookOfUserStateInLocal(selectLocalBook_.bookCode) ==
        ShelfBookCheckNotYetDownloaded) {
        deleteTheDownloadTask(index);
        return;
    }
    shelfalerts::showRemovalSheet(*this,
                                  std::dynamic_pointer_cast<ui::ActionSheetDelegate>(shared_from_this()));
}

void V3_BookShelfController::deleteTheDownloadTask(std::int64_t index) {
    (void)index;
    // The code is copied into the callback, so another long press cannot change which download is
    // deleted. The list is not touched here: it is read again when the manager reports through
    // deleteTaskOfCache().
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        localizedString("确定删除当前未下载完的数据包吗?"), "", std::nullopt,
        {
            localizedString("否"),
            localizedString("是"),
        },
        weakCallback(weak_from_this(),
                     [this, eid = selectLocalBook_.bookCode](int buttonIndex) {
                         // "是": without a cancel button "否", the first, answers −1.
                         if (buttonIndex == 0) {
                             managerOfDownload_->deleteTheDownloadingTask(eid);
                         }
                     }),
        {});
}

void V3_BookShelfController::actionSheet_clickedButtonAtIndex(ui::ActionSheet& actionSheet, int buttonIndex) {
    // Buttons are told apart by title, not position, so the sheet must show exactly these strings;
    // another title, such as a cancel button's, does nothing.
    const std::string title = actionSheet.buttonTitleAtIndex(buttonIndex);
    if (title == shelfalerts::kRemoveFromShelf) {
        confirmRemoval("是否将本书从书架移除？",
                       &Util_RecordOfKindsDownload::deleteUserShelfBookWithEid_finishRefreshView);
    } else if (title == shelfalerts::kDeleteAndRemove) {
        confirmRemoval(
            "是否删除本书并从书架移除？",
            &Util_RecordOfKindsDownload::deleteUserShelfBookCombineLocalResourceWithEid_finishRefreshView);
    }
}

void V3_BookShelfController::confirmRemoval(const std::string& message,
                                            void (*remove)(const std::string& eid,
                                                           const std::function<void()>& finish)) {
    // The book is copied when the question is asked, so the answer applies to that book even if
    // selectLocalBook_ changes.
    shelfalerts::confirmRemoval(
        message, weakCallback(weak_from_this(), [this, remove, selected = selectLocalBook_] {
            remove(selected.bookCode, [this, &selected] {
                // The row is searched for again because the list may have been reloaded while the
                // question was open. Id, code and user must all match; if no row does, nothing is
                // erased and the grid is just refreshed.
                const auto gone = std::find_if(
                    arrayBooksData_.begin(), arrayBooksData_.end(), [&](const UserBookShelfOnLocal& item) {
                        return item.bookId == selected.bookId && item.bookCode == selected.bookCode &&
                               item.userId == selected.userId;
                    });
                if (gone != arrayBooksData_.end()) {
                    arrayBooksData_.erase(gone);
                }
                view_bookShelf_->setArrayDataSources(arrayBooksData_);
            });
        }));
}

// ---- Downloads of shelf books -----------------------------------------------------------

void V3_BookShelfController::downloadWithCheckonlineStateAction(const std::function<void()>& action) {
    runWhenOnline(action);
}

void V3_BookShelfController::showState(const std::string& eid, std::uint64_t state) {
    view_bookShelf_->resetDownloadStateOfBook_state(eid, state);
}

void V3_BookShelfController::startBook(const std::string& eid, bool afterFailure) {
    downloadWithCheckonlineStateAction(weakCallback(weak_from_this(), [this, eid, afterFailure] {
        // Prepare is posted before the start so that a later state follows it in the queue. When
        // startWholeBook() returns false the book goes straight to Down, which also marks it
        // present in the grid's list.
        showState(eid, DownloadTaskStatePrepare);
        if (!bookscreen::startWholeBook(*managerOfDownload_, eid, afterFailure)) {
            showState(eid, DownloadTaskStateDown);
        }
    }));
}

void V3_BookShelfController::startDownloadTaskWithBookEid(const std::string& eid) {
    startBook(eid, false);
}

void V3_BookShelfController::reDownloadTheDownloadFailedBookEid(const std::string& eid) {
    startBook(eid, true);
}

void V3_BookShelfController::resumeDownloadTaskWithBookEid(const std::string& eid) {
    // The cell turns to During only once the manager confirms; on failure the empty callback
    // leaves the shown state as it was.
    downloadWithCheckonlineStateAction(weakCallback(weak_from_this(), [this, eid] {
        managerOfDownload_->resumeDownloadTaskOfBookWithIdentity_withSuccessPause_isFailPause(
            identityOf(eid), requests().callback([this, eid] { showState(eid, DownloadTaskStateDuring); }),
            [] {});
    }));
}

// Needs no online check, unlike starting and resuming. It serves both the button and the cancel
// notification.
void V3_BookShelfController::pauseBook(const std::string& eid) {
    managerOfDownload_->pauseDownloadTaskOfBookWithIdentity_withSuccessPause_isFailPause(
        identityOf(eid), requests().callback([this, eid] { showState(eid, DownloadTaskStatePause); }), [] {});
}

void V3_BookShelfController::pauseDownloadTaskWithBookEid_downloadData_totalData(const std::string& eid,
                                                                                 std::int64_t downloadData,
                                                                                 std::int64_t totalData) {
    // The counts are stored before the pause is requested, so the record already holds them when
    // the manager handles it.
    Util_RecordOfKindsDownload::updateRecordOfDownloadProgress_downloadData_totalData(
        identityOf(eid), downloadData, totalData);
    pauseBook(eid);
}

void V3_BookShelfController::cancelResumeDataWithIdententiy(const Notification& notification) {
    const auto* identity = notification.objectAs<std::string>();
    // An absent object, one of another type or a blank string names no book, so there is nothing
    // to pause.
    if (!identity || text::isBlank(*identity)) {
        return;
    }
    pauseBook(codeOf(*identity));
}

void V3_BookShelfController::insertBookDownloadInfo(const UserBookShelfOnLocal& item) {
    bookscreen::recordBookOnDevice(
        item, Resource_RecordOfKindsDownload::directoryOfDownloadBookWithEid(item.bookCode));
}

// ---- The manager's reports --------------------------------------------------------------

void V3_BookShelfController::requestTheBookLocationResult_withIdentity(const std::string& url,
                                                                       const std::string& identity) {
    (void)url;
    // The book is recorded before During is shown. If it has left the shelf meanwhile, no record
    // is made and showState() finds no row to change.
    requests().onMain([this, eid = codeOf(identity)] {
        const auto item =
            std::find_if(arrayBooksData_.begin(), arrayBooksData_.end(),
                         [&](const UserBookShelfOnLocal& shown) { return shown.bookCode == eid; });
        if (item != arrayBooksData_.end()) {
            insertBookDownloadInfo(*item);
        }
        showState(eid, DownloadTaskStateDuring);
    });
}

void V3_BookShelfController::requestTheBookLocationResultFailed_response(
    const std::string& identity, const std::optional<HttpError>& error) {
    // The error is copied because the block may run after this call has returned. This failure
    // also brings a tip, whereas downloadFailedOfTheTask_response() only changes the state.
    requests().onMain([this, eid = codeOf(identity), error] {
        bookscreen::showLocationFailureTip(*this, error);
        showState(eid, DownloadTaskStateFailed);
    });
}

void V3_BookShelfController::downloadTheProgressOfTheTask_downProgressObj(const std::string& identity,
                                                                          const DownloadProgress& progress) {
    // With 50 of 200 units the fraction is 0.25; with a total of 0 or −1 it is 0, which the cell
    // displays as 0.001.
    requests().onMain([this, eid = codeOf(identity), progress] {
        // An unknown or empty total shows no progress yet.
        const float fraction = progress.totalUnitCount > 0 ? static_cast<float>(progress.completedUnitCount) /
                                                                 static_cast<float>(progress.totalUnitCount)
                                                           : 0.0f;
        view_bookShelf_->resetDownloadProgressOfBook_progress_downProgressObj(eid, fraction, progress);
    });
}

void V3_BookShelfController::cacheSuccessOfTheTask_response(const std::string& identity,
                                                            const std::optional<std::string>& response) {
    (void)response;
    requests().onMain([this, eid = codeOf(identity)] { showState(eid, DownloadTaskStateDown); });
}

void V3_BookShelfController::downloadFailedOfTheTask_response(const std::string& identity,
                                                              const std::optional<HttpError>& error) {
    (void)error;
    requests().onMain([this, eid = codeOf(identity)] { showState(eid, DownloadTaskStateFailed); });
}

void V3_BookShelfController::reDownloadWithNoNeedToRequest(const std::string& identity) {
    requests().onMain([this, eid = codeOf(identity)] { showState(eid, DownloadTaskStateDuring); });
}

void V3_BookShelfController::cacheDataIsHasDelete_isDelete(const std::string& identity, bool isDelete) {
    (void)isDelete;
    // Whatever the flag says, the book is shown as paused with its progress back at 0.
    requests().onMain([this, eid = codeOf(identity)] {
        showState(eid, DownloadTaskStatePause);
        view_bookShelf_->resetDownloadProgressOfBook_progress_downProgressObj(eid, 0, std::nullopt);
    });
}

void V3_BookShelfController::deleteTaskOfCache(const std::string& identity) {
    (void)identity;
    // The whole shelf is read again, so the identity is not needed to find the row.
    requests().onMain([this] { view_bookShelf_->setArrayDataSources(loadBooksData()); });
}

}  // namespace parlivo
