/*
 * Connects the shelf grid with the store of local books and with the whole-book download service.
 * Each appearance reads the shelf into arrayBooksData_ and gives it to the grid, whose row numbers
 * then index that same list. Taps are decided by the state of the book's package, and a long press
 * leads through a sheet and a question to removal. Download presses go from the grid to the
 * service; its answers are moved to the main queue and reach the grid as states or progress, found
 * by book id.
 */
#include "books/shelf/BookStoreMineController.h"

#include <algorithm>

#include "books/BookScreenDownloads.h"
#include "books/ShelfAlerts.h"
#include "books/V3_BookOnlineController.h"
#include "books/detail/BookDetailController.h"
#include "foundation/views/FormMetrics.h"
#include "library/DownloadTaskState.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/Localization.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/NavigationController.h"

namespace parlivo {

BookStoreMineController::BookStoreMineController() {
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

void BookStoreMineController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStanderBackButton();
    setTitle(localizedString("我的书架"));
    view()->setBackgroundColor(ui::Color::clearColor());
    arrayBooksData_.clear();
    setRightStanderImgButton_selectImg_withSel(ui::bundleImageName("title_button_shuku_n.png"),
                                               ui::bundleImageName("title_button_shuku_p.png"),
                                               [this] { gotoBookStore(); });
    downloadSerVice_ = NetWorkServiceOfDownload::sharedNetworkServiceOfDownload();
    layoutView();
}

void BookStoreMineController::layoutView() {
    viewBooksList_ = ui::make<BooksListView>(FormMetrics::formFrameFor(*this));
    viewBooksList_->setBackgroundColor(ui::Color::whiteColor());
    // The cast goes through shared_from_this, so the controller must already be owned by a
    // shared_ptr when its view loads.
    viewBooksList_->setDelegate(std::dynamic_pointer_cast<BooksListViewDelegate>(shared_from_this()));
    viewBooksList_->setBooksOfType(BooksListView::kBooksOfLocal);
    view()->addSubview(viewBooksList_);
}

void BookStoreMineController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    downloadSerVice_ = NetWorkServiceOfDownload::sharedNetworkServiceOfDownload();
    downloadSerVice_->setDelegate(std::dynamic_pointer_cast<DownloadBooksDelegate>(shared_from_this()));
    // Read on each appearance, not once at load, so changes made on screens opened from here show
    // on return.
    viewBooksList_->setArrayDataSources(loadBooksData());
}

// Replaces the member and returns a reference to it, so a later call changes what an earlier
// caller sees through that reference.
const std::vector<UserBookShelfOnLocal>& BookStoreMineController::loadBooksData() {
    arrayBooksData_ = UtilBooksOnLocal::localBookshelf();
    return arrayBooksData_;
}

// Returns a copy, which stays good if the shelf is read again. With three books, 0 to 2 give an
// item, while 3 and -1 give none.
std::optional<UserBookShelfOnLocal> BookStoreMineController::itemAt(std::int64_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= arrayBooksData_.size()) {
        return std::nullopt;
    }
    return arrayBooksData_[static_cast<std::size_t>(index)];
}

// ---- Navigation -------------------------------------------------------------------------

void BookStoreMineController::gotoBookStore() {
    bookscreen::replaceAboveFirstScreen(*this, std::make_shared<V3_BookOnlineController>());
}

void BookStoreMineController::gotoDetailOfBook(const std::string& bookId) {
    bookscreen::pushDetailOfBook(*this, std::make_shared<BookDetailController>(), bookId);
}

void BookStoreMineController::gotoStudyAction(const UserBookShelfOnLocal& item) {
    bookscreen::pushStudyOfBook(*this, item);
}

// ---- Taps on the shelf ------------------------------------------------------------------

void BookStoreMineController::bookLocalAddAction() {
    gotoBookStore();
}

void BookStoreMineController::booksInIndexIsSelect(std::int64_t index) {
    const auto item = itemAt(index);
    if (!item) {
        return;
    }
    // The state is asked for at the tap, since a download may have started or finished after the
    // shelf was read.
    switch (UtilBooksOnLocal::stateOfBookInLocal(item->bookId)) {
        case BookPackageStateDownloading:
            shelfalerts::showNotYetDownloaded();
            break;
        case BookPackageStateMissing:
            // The alert is answered later, so the callback carries its own copy of the book id and
            // is bound weakly to this screen.
            shelfalerts::offerDownloadAgain(
                weakCallback(weak_from_this(), [this, bookId = item->bookId] { gotoDetailOfBook(bookId); }));
            break;
        case BookPackageStatePresent:
            gotoStudyAction(*item);
            break;
    }
}

void BookStoreMineController::booksInIndexIsLongSelect(std::int64_t index) {
    const auto item = itemAt(index);
    if (!item) {
        return;
    }
    // Kept for the sheet's answer, which brings a button index but no book.
    selectLocalBook_ = *item;
    // A book still downloading gets no removal sheet.
    if (UtilBooksOnLocal::stateOfBookInLocal(item->bookId) == BookPackageStateDownloading) {
        return;
    }
    shelfalerts::showRemovalSheet(*this,
                                  std::dynamic_pointer_cast<ui::ActionSheetDelegate>(shared_from_this()));
}

void BookStoreMineController::actionSheet_clickedButtonAtIndex(ui::ActionSheet& actionSheet,
                                                               int buttonIndex) {
    // The choice is made by the button's title, so the order of buttons does not matter; a title
    // that matches neither, such as a cancel button's, does nothing.
    const std::string title = actionSheet.buttonTitleAtIndex(buttonIndex);
    if (title == shelfalerts::kRemoveFromShelf) {
        confirmRemoval("是否将本书从书架移除？",
                       &UtilBooksOnLocal::bookOfUserDeleteFromShelf_withBookStoreShareId_finishRefreshView);
    } else if (title == shelfalerts::kDeleteAndRemove) {
        confirmRemoval(
            "是否删除本书并从书架移除？",
            &UtilBooksOnLocal::bookOfUserDeleteFromShelfAndLocal_withBookStoreShareId_finishRefreshView);
    }
}

void BookStoreMineController::confirmRemoval(const std::string& message,
                                             void (*remove)(const std::string& bookId,
                                                            std::int32_t bookStoreShareId,
                                                            const std::function<void()>& finish)) {
    // The id is copied when the question is put, so a later long press cannot change which book
    // the answer removes. Once the removal finishes, the shelf is read again, keeping the grid and
    // arrayBooksData_ on the same rows.
    shelfalerts::confirmRemoval(
        message, weakCallback(weak_from_this(), [this, remove, bookId = selectLocalBook_.bookId] {
            remove(bookId, 0, [this] { viewBooksList_->setArrayDataSources(loadBooksData()); });
        }));
}

// ---- Downloads of shelf books -----------------------------------------------------------

void BookStoreMineController::showState(const std::string& bookId, std::uint64_t state) {
    viewBooksList_->resetDownloadStateOfBook_state(bookId, state);
}

// Shows the preparing state at once, then settles it: a book already on the device goes straight
// to the finished state without a request, and for the others the service is asked for the book's
// data.
void BookStoreMineController::booksDownloadStart_withEid(const std::string& bookId,
                                                         const std::string& bookCode) {
    showState(bookId, DownloadTaskStatePrepare);
    if (UtilBooksOnLocal::bookIsHasInLocal(bookId)) {
        showState(bookId, DownloadTaskStateDown);
        return;
    }
    downloadSerVice_->requestGetBookMetaDataWithBookId_withEid_withMode(bookId, bookCode, "");
}

void BookStoreMineController::booksDownloadPause_bookUrlLocation(const std::string& bookId,
                                                                 const std::string& url) {
    // The service takes the address first and the book id second, the reverse of this method. Both
    // are strings, so the compiler would not notice a swap. The paused state is shown on success;
    // on failure the button keeps the state it had.
    downloadSerVice_->pauseTheDownloadTask_book_withSuccessPause_isFailPause(
        url, bookId, requests().callback([this, bookId] { showState(bookId, DownloadTaskStatePause); }),
        [] {});
}

void BookStoreMineController::booksDownloadResume_withBookCode(const std::string& bookId,
                                                               const std::string& bookCode) {
    // As with pausing, the running state waits for the service's success, and a failure changes
    // nothing on screen.
    downloadSerVice_->resumeDownloadTaskWithTheBook_withBookCode_withSuccessResume_isFailResume(
        bookId, bookCode, requests().callback([this, bookId] { showState(bookId, DownloadTaskStateDuring); }),
        [] {});
}

void BookStoreMineController::insertBookDownloadInfo(const UserBookShelfOnLocal& item) {
    bookscreen::recordBookOnDevice(item, UtilBooksOnLocal::bookDirectoryOfLocalWithBookId(item.bookId));
}

// ---- The service's reports --------------------------------------------------------------

void BookStoreMineController::requestTheBookLocationResult_withBookId(const std::string&,
                                                                      const std::string& bookId) {
    // The id is captured by value because the reference may not outlive this call, while the block
    // runs later. The search also belongs inside the block, as the main queue is where the shelf
    // list is replaced.
    requests().onMain([this, bookId] {
        const auto item =
            std::find_if(arrayBooksData_.begin(), arrayBooksData_.end(),
                         [&](const UserBookShelfOnLocal& shown) { return shown.bookId == bookId; });
        // The book may have left the shelf since the request; then nothing is recorded, but the
        // state is still passed on.
        if (item != arrayBooksData_.end()) {
            insertBookDownloadInfo(*item);
        }
        showState(bookId, DownloadTaskStateDuring);
    });
}

void BookStoreMineController::requestTheBookLocationResultFailed_response(const std::string& bookId,
                                                                          const std::optional<HttpError>&) {
    requests().onMain([this, bookId] {
        showFailedTips(localizedString("获取书本下载地址失败，请稍后重试"));
        // In the failed state a press on the cell's button calls booksDownloadStart_withEid, so
        // the user can try again from here.
        showState(bookId, DownloadTaskStateFailed);
    });
}

void BookStoreMineController::downloadTheProgressOfBook_progress_downProgressObj(
    const std::string& bookId, float progress, const DownloadProgress& progressObj) {
    // The progress object is copied too, since the service's own may change or go before the block
    // runs.
    requests().onMain([this, bookId, progress, progressObj] {
        viewBooksList_->resetDownloadProgressOfBook_progress_downProgressObj(bookId, progress, progressObj);
    });
}

void BookStoreMineController::cacheSuccessOfBook_response(const std::string& bookId, const std::string&) {
    // The same final state that booksDownloadStart_withEid shows for a book it finds on the
    // device.
    requests().onMain([this, bookId] { showState(bookId, DownloadTaskStateDown); });
}

void BookStoreMineController::downloadFailedOfBook_response(const std::string& bookId,
                                                            const std::optional<HttpError>&) {
    requests().onMain([this, bookId] {
        showFailedTips(localizedString("下载失败，请稍后重试"));
        showState(bookId, DownloadTaskStateFailed);
    });
}

}  // namespace parlivo
