/*
 * Drives one book's detail screen between the panel that sends requests, the shared download
 * manager and the local records. Starting and resuming pass through onlineStateChangedAction
 * before they reach the manager, while pausing goes there directly. The manager's reports come
 * back through onMainForBook, and only then is the panel touched. The button's state
 * (setStateOfUserBook) and the ring's state (setDownloadState) are separate values, set by
 * separate calls.
 */
#include "books/V3_BookDetailController.h"

#include "books/BookScreenDownloads.h"
#include "books/V3_BookShelfController.h"
#include "download/store/Util_RecordOfKindsDownload.h"
#include "foundation/RunWhenOnline.h"
#include "foundation/views/FormMetrics.h"
#include "library/DownloadTaskState.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/Localization.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "study/BookStudyController.h"

namespace parlivo {

namespace {

constexpr const char* kRefusedPauseOrResume = "书已经下载好或者已被删除，无法暂停";

}  // namespace

void V3_BookDetailController::viewDidLoad() {
    BookDetailPanelScreen::viewDidLoad();
    setUpDetailScreen([this] { wifiIsChangedAction(); });
    // The manager has to be in place before the screen appears, since viewWillAppear reaches it
    // through huifuAllDownload.
    managerOfDownload_ = V3_BooksOfDownloadManager::shareManagerOfDownloadBook();
    setUpViews();
}

void V3_BookDetailController::viewWillAppear(bool animated) {
    BookDetailPanelScreen::viewWillAppear(animated);
    huifuAllDownload();
}

void V3_BookDetailController::wifiIsChangedAction() {
    huifuAllDownload();
}

void V3_BookDetailController::huifuAllDownload() {
    // The manager is shared, so another screen may have made itself the delegate since this one
    // was last visible; claiming it on each appearance brings the reports back here.
    managerOfDownload_->setDelegate(
        std::dynamic_pointer_cast<V3_BooksOfDownloadManagerDelegate>(shared_from_this()));
    loadData();
    viewDetail_->setNeedsDisplay();
}

void V3_BookDetailController::onlineStateChangedAction(const std::function<void()>& action) {
    runWhenOnline(action);
}

void V3_BookDetailController::actionOfDownload(std::uint64_t kind) {
    // The action may have to wait for the user's confirmation on mobile data, so it holds the
    // screen weakly. The kind is stored inside it, so a declined download leaves the earlier kind
    // in typeOfDownload_.
    onlineStateChangedAction(weakCallback(weak_from_this(), [this, kind] {
        typeOfDownload_ = kind;
        requestDownloadUrl();
    }));
}

void V3_BookDetailController::requestDownloadUrl() {
    startDownload(false);
}

void V3_BookDetailController::startDownload(bool afterFailure) {
    // The panel is put into the preparing state before the manager is asked, so that the outcome
    // of the call can still replace it below.
    viewDetail_->setStateOfUserBook(BookInfoView2::StateDownloading);
    viewDetail_->progressOfDownloadView()->setDownloadState(DownloadTaskStatePrepare);
    viewDetail_->layoutPorgressView();
    viewDetail_->resetPorgressView(std::nullopt);

    // False means the book's folder is already there and no download was started. The record and
    // the finished state are therefore set here instead of waiting for a report.
    if (!bookscreen::startWholeBook(*managerOfDownload_, detailOfBook_->code(), afterFailure)) {
        saveDownloadInfoIntoDataBase();
        viewDetail_->progressOfDownloadView()->setDownloadState(DownloadTaskStateDown);
        viewDetail_->setStateOfUserBook(BookInfoView2::StateStudy);
    }
}

void V3_BookDetailController::saveDownloadInfoIntoDataBase() {
    // Only the whole-book kind is recorded locally; the value tested is the one actionOfDownload
    // stored last.
    if (typeOfDownload_ == bookscreen::kWholeBook) {
        UtilBooksOnLocal::saveBookInfoToLocal(*detailOfBook_);
    }
}

void V3_BookDetailController::gotoStudyView() {
    const auto navigation = navigationController();
    // Without a navigation controller nothing happens at all, not even the shelf check further
    // down.
    if (!navigation) {
        return;
    }
    auto study = std::make_shared<BookStudyController>();
    study->setHidesBottomBarWhenPushed(true);
    study->setBookId(detailOfBook_->bookId());
    study->setBookEid(detailOfBook_->code());
    UtilBooksOnLocal::checkIsInUserShelfWhenStudy_withBookCode(detailOfBook_->bookId(),
                                                               detailOfBook_->code());

    auto shelf = std::make_shared<V3_BookShelfController>();
    // The title is set on the shelf and not on the study screen, because a back button takes its
    // title from the screen beneath the visible one.
    shelf->navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        localizedString("书架"), ui::BarButtonItem::Style::Plain, {}, {}));
    // The stack becomes first screen, shelf, study. This detail screen drops out of it, so going
    // back from study leads to the shelf.
    navigation->setViewControllers_animated({navigation->viewControllers().front(), shelf, study}, true);
}

void V3_BookDetailController::gotoMineBooksView() {
    bookscreen::replaceAboveFirstScreen(*this, std::make_shared<V3_BookShelfController>());
}

std::string V3_BookDetailController::identity() const {
    return Resource_RecordOfKindsDownload::identityOfBookWithEid(detailOfBook_->code());
}

// ---- The panel's requests ---------------------------------------------------------------

void V3_BookDetailController::downLoadTheBook() {
    actionOfDownload(bookscreen::kWholeBook);
}

void V3_BookDetailController::studyTheBook() {
    gotoStudyView();
}

void V3_BookDetailController::onlyDownloadTheBook() {
    onlineStateChangedAction(weakCallback(weak_from_this(), [this] { requestDownloadUrl(); }));
}

void V3_BookDetailController::reDownloadTheBookWhenDownloadFailed() {
    // The flag only changes what startWholeBook is told; the panel is prepared just as for a first
    // download.
    onlineStateChangedAction(weakCallback(weak_from_this(), [this] { startDownload(true); }));
}

std::function<void()> V3_BookDetailController::refusalTip() {
    return requests().callback([this] { showFailedTips(kRefusedPauseOrResume); });
}

void V3_BookDetailController::pauseThedownloadTaskWithCompele_total(std::int64_t complete,
                                                                    std::int64_t total) {
    // The progress reached is stored before the pause is requested, so it is on record even if the
    // manager refuses.
    Util_RecordOfKindsDownload::updateRecordOfDownloadProgress_downloadData_totalData(identity(), complete,
                                                                                      total);
    // The panel changes only in the success callback: a refused pause shows the tip and leaves
    // button and ring as they were.
    managerOfDownload_->pauseDownloadTaskOfBookWithIdentity_withSuccessPause_isFailPause(
        identity(), requests().callback([this] {
            viewDetail_->setStateOfUserBook(BookInfoView2::StateDownloading);
            viewDetail_->progressOfDownloadView()->setDownloadState(DownloadTaskStatePause);
        }),
        refusalTip());
}

void V3_BookDetailController::resumeThedownloadTask() {
    // Resuming uses the network again and so goes through the same check as a new download.
    onlineStateChangedAction(weakCallback(weak_from_this(), [this] {
        managerOfDownload_->resumeDownloadTaskOfBookWithIdentity_withSuccessPause_isFailPause(
            identity(), requests().callback([this] {
                viewDetail_->progressOfDownloadView()->setDownloadState(DownloadTaskStateDuring);
            }),
            refusalTip());
    }));
}

// ---- The manager's reports --------------------------------------------------------------

void V3_BookDetailController::onMainForBook(const std::string& identity, std::function<void()> work) {
    // The identity is copied into the closure, because the caller's reference need not last until
    // the main queue gets to it.
    requests().onMain([this, identity, work = std::move(work)] {
        // The books are compared when the work runs, not when the report arrives, so detailOfBook_
        // is read on the main queue and in its state at that moment.
        if (Resource_RecordOfKindsDownload::bookEidWithIdentity(identity) == detailOfBook_->code()) {
            work();
        }
    });
}

void V3_BookDetailController::requestTheBookLocationResult_withIdentity(const std::string& url,
                                                                        const std::string& identity) {
    (void)url;
    onMainForBook(identity, [this] {
        // The book is saved first, so that it is on record by the time the shelf opens.
        saveDownloadInfoIntoDataBase();
        gotoMineBooksView();
        viewDetail_->progressOfDownloadView()->setDownloadState(DownloadTaskStateDuring);
    });
}

void V3_BookDetailController::requestTheBookLocationResultFailed_response(
    const std::string& identity, const std::optional<HttpError>& error) {
    onMainForBook(identity, [this, error] {
        bookscreen::showLocationFailureTip(*this, error);
        // The button goes back to offering the download, so the user can try again from here.
        viewDetail_->setStateOfUserBook(BookInfoView2::StateDownload);
    });
}

void V3_BookDetailController::downloadTheProgressOfTheTask_downProgressObj(const std::string& identity,
                                                                           const DownloadProgress& progress) {
    onMainForBook(identity, [this, progress] { viewDetail_->resetPorgressView(progress); });
}

void V3_BookDetailController::cacheSuccessOfTheTask_response(const std::string& identity,
                                                             const std::optional<std::string>& response) {
    (void)response;
    onMainForBook(identity, [this] {
        // Ring and button reach the same end state that startDownload sets for a book already on
        // the device.
        viewDetail_->progressOfDownloadView()->setDownloadState(DownloadTaskStateDown);
        viewDetail_->setStateOfUserBook(BookInfoView2::StateStudy);
    });
}

void V3_BookDetailController::downloadFailedOfTheTask_response(const std::string& identity,
                                                               const std::optional<HttpError>& error) {
    (void)error;
    onMainForBook(identity, [this] {
        showFailedTips(localizedString("下载失败，请稍后重试"));
        // The button offers the download again while the ring keeps the failed state; each needs
        // its own call.
        viewDetail_->setStateOfUserBook(BookInfoView2::StateDownload);
        viewDetail_->progressOfDownloadView()->setDownloadState(DownloadTaskStateFailed);
    });
}

void V3_BookDetailController::reDownloadWithNoNeedToRequest(const std::string& identity) {
    onMainForBook(identity, [this] {
        // Unlike requestTheBookLocationResult_withIdentity, this report neither saves the book nor
        // leaves the screen; only the ring moves on.
        viewDetail_->progressOfDownloadView()->setDownloadState(DownloadTaskStateDuring);
    });
}

void V3_BookDetailController::cacheDataIsHasDelete_isDelete(const std::string& identity, bool isDelete) {
    (void)isDelete;
    // No state is set here: the panel is only asked to draw itself again.
    onMainForBook(identity, [this] { viewDetail_->setNeedsDisplay(); });
}

void V3_BookDetailController::deleteTaskOfCache(const std::string& identity) {
    onMainForBook(identity, [this] { viewDetail_->setNeedsDisplay(); });
}

}  // namespace parlivo
