/*
 * Connects the detail panel to the download service for one book. The panel's requests become
 * service calls for the book held in detailOfBook_, and the service's answers return through
 * onMainForBook or through guarded callbacks before they touch the panel. The panel has two states
 * to keep in step: that of the user's book, which chooses between download, downloading and study,
 * and that of the progress view inside it. typeOfDownload_ links the steps of a download, since
 * both the request and the later save read it.
 */
#include "books/detail/BookDetailController.h"

#include "books/BookScreenDownloads.h"
#include "books/V3_BookShelfController.h"
#include "foundation/views/FormMetrics.h"
#include "library/DownloadTaskState.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/Localization.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/NavigationController.h"
#include "study/BookStudyController.h"

namespace parlivo {

// The service pointer is set here and used elsewhere without a null check, so nothing may call the
// service before this has run. The callback given to setUpDetailScreen uses it too, which is
// harmless only as long as that callback is run later and not during set-up.
void BookDetailController::viewDidLoad() {
    BookDetailPanelScreen::viewDidLoad();
    setUpDetailScreen([this] { downloadLoadDetailUnWIFIcertain(); });
    setUpViews();
    downloadOfNetWorkService_ = NetWorkServiceOfDownload::sharedNetworkServiceOfDownload();
}

void BookDetailController::viewWillAppear(bool animated) {
    BookDetailPanelScreen::viewWillAppear(animated);
    downloadLoadDetailUnWIFIcertain();
}

void BookDetailController::downloadLoadDetailUnWIFIcertain() {
    // The service is shared and other screens can set themselves as its delegate, so this screen
    // claims it again on each appearance. shared_from_this needs the screen to be owned by a
    // shared_ptr already, which rules out calling this from a constructor.
    downloadOfNetWorkService_->setDelegate(
        std::dynamic_pointer_cast<DownloadBooksDelegate>(shared_from_this()));
    loadData();
    viewDetail_->setNeedsDisplay();
}

void BookDetailController::actionOfDownload(std::uint64_t kind) {
    // The kind is stored inside the callback, not before the question is asked, so a cancelled
    // question leaves typeOfDownload_ as it was. The same callback serves as first and third
    // argument; the empty one between them makes a cancel change nothing on the panel.
    const auto start = weakCallback(weak_from_this(), [this, kind] {
        typeOfDownload_ = kind;
        requestDownloadUrl();
    });
    downloadOfNetWorkService_->downloadLoadUseUnWIFIcertain_cancel_wifiMethod(
        start, [] {}, start);
}

void BookDetailController::requestDownloadUrl() {
    // The panel shows a download in preparation before the service is asked. A failure report
    // later sets it back to StateDownload, and nullopt resets the progress while there is no
    // report to show.
    viewDetail_->setStateOfUserBook(BookInfoView2::StateDownloading);
    viewDetail_->progressOfDownloadView()->setDownloadState(DownloadTaskStatePrepare);
    viewDetail_->layoutPorgressView();
    viewDetail_->resetPorgressView(std::nullopt);

    // A book that is already on the device needs no request: it is recorded, the progress view
    // goes straight from Prepare to Down, and the panel offers study. Without the return the
    // package would be requested again.
    if (UtilBooksOnLocal::bookIsHasInLocal(detailOfBook_->bookId())) {
        saveDownloadInfoIntoDataBase();
        viewDetail_->progressOfDownloadView()->setDownloadState(DownloadTaskStateDown);
        viewDetail_->setStateOfUserBook(BookInfoView2::StateStudy);
        return;
    }
    // Any kind other than kWholeBook asks for the preview, so a new kind needs its own case here
    // and in saveDownloadInfoIntoDataBase.
    downloadOfNetWorkService_->requestGetBookMetaDataWithBookId_withEid_withMode(
        detailOfBook_->bookId(), detailOfBook_->code(),
        typeOfDownload_ == bookscreen::kWholeBook ? "all" : "preview");
}

// Called for both kinds, but a preview leaves no record of the book.
void BookDetailController::saveDownloadInfoIntoDataBase() {
    if (typeOfDownload_ == bookscreen::kWholeBook) {
        UtilBooksOnLocal::saveBookInfoToLocal(*detailOfBook_);
    }
}

void BookDetailController::gotoStudyView() {
    auto study = std::make_shared<BookStudyController>();
    study->setHidesBottomBarWhenPushed(true);
    study->setBookId(detailOfBook_->bookId());
    study->setBookEid(detailOfBook_->code());
    // The shelf check comes before the push, and it runs even when there is no navigation
    // controller and no study screen opens.
    UtilBooksOnLocal::checkIsInUserShelfWhenStudy_withBookCode(detailOfBook_->bookId(),
                                                               detailOfBook_->code());
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(study, true);
    }
}

void BookDetailController::gotoMineBooksView() {
    bookscreen::replaceAboveFirstScreen(*this, std::make_shared<V3_BookShelfController>());
}

// ---- The panel's requests ---------------------------------------------------------------

void BookDetailController::studyTheBook() {
    gotoStudyView();
}

void BookDetailController::downLoadTheBook() {
    actionOfDownload(bookscreen::kWholeBook);
}

// Skips the question that actionOfDownload asks and keeps the kind chosen last.
void BookDetailController::onlyDownloadTheBook() {
    requestDownloadUrl();
}

// Shared by pause and resume. When the service has no row for the book, the panel's picture of a
// running download is out of date, so it is redrawn; the tip is shown in either case.
std::function<void()> BookDetailController::refusal() {
    return requests().callback([this] {
        if (!downloadOfNetWorkService_->bookInLocalIsHasDownload(detailOfBook_->bookId())) {
            viewDetail_->setNeedsDisplay();
        }
        showFailedTips(localizedString("书已经下载好或者已被删除，无法暂停"));
    });
}

void BookDetailController::pauseThedownloadTask() {
    // Without a row the service is still asked, with an empty download string, so that a refusal
    // reaches the user through refusal().
    const auto row = downloadOfNetWorkService_->bookInLocalIsHasDownload(detailOfBook_->bookId());
    downloadOfNetWorkService_->pauseTheDownloadTask_book_withSuccessPause_isFailPause(
        row ? row->downloadStr() : "", detailOfBook_->bookId(), requests().callback([this] {
            // A paused book stays in StateDownloading; only the progress view tells a pause from a
            // running transfer.
            viewDetail_->setStateOfUserBook(BookInfoView2::StateDownloading);
            viewDetail_->progressOfDownloadView()->setDownloadState(DownloadTaskStatePause);
        }),
        refusal());
}

// The byte counts are not needed here, because the service is asked by book id and download
// string.
void BookDetailController::pauseThedownloadTaskWithCompele_total(std::int64_t, std::int64_t) {
    pauseThedownloadTask();
}

void BookDetailController::resumeThedownloadTask() {
    downloadOfNetWorkService_->resumeDownloadTaskWithTheBook_withBookCode_withSuccessResume_isFailResume(
        detailOfBook_->bookId(), detailOfBook_->code(), requests().callback([this] {
            viewDetail_->progressOfDownloadView()->setDownloadState(DownloadTaskStateDuring);
            // The progress view can be resumed while it is not on the panel, as no
            // requestDownloadUrl need have laid it out on this screen. It is laid out only then,
            // so one already in place is left alone.
            if (!viewDetail_->progressOfDownloadView()->superview()) {
                viewDetail_->layoutPorgressView();
            }
        }),
        refusal());
}

// ---- The service's reports --------------------------------------------------------------

void BookDetailController::onMainForBook(const std::string& bookId, std::function<void()> work) {
    requests().onMain([this, bookId, work = std::move(work)] {
        if (bookId == detailOfBook_->bookId()) {
            work();
        }
    });
}

void BookDetailController::requestTheBookLocationResult_withBookId(const std::string& url,
                                                                   const std::string& bookId) {
    onMainForBook(bookId, [this, url] {
        // The record is written before the shelf screen is created, so the shelf can already find
        // a whole book whose transfer has just begun.
        saveDownloadInfoIntoDataBase();
        bookDownloadLocation_ = url;
        gotoMineBooksView();
        viewDetail_->progressOfDownloadView()->setDownloadState(DownloadTaskStateDuring);
    });
}

void BookDetailController::requestTheBookLocationResultFailed_response(const std::string& bookId,
                                                                       const std::optional<HttpError>&) {
    onMainForBook(bookId, [this] {
        showFailedTips(localizedString("获取书本下载地址失败，请稍后重试"));
        viewDetail_->setStateOfUserBook(BookInfoView2::StateDownload);
    });
}

void BookDetailController::downloadTheProgressOfBook_progress_downProgressObj(
    const std::string& bookId, float, const DownloadProgress& progressObj) {
    // The bare fraction is ignored; the panel works from the full progress report, copied into the
    // work because the reference does not outlive the call.
    onMainForBook(bookId, [this, progressObj] { viewDetail_->resetPorgressView(progressObj); });
}

void BookDetailController::cacheSuccessOfBook_response(const std::string& bookId, const std::string&) {
    onMainForBook(bookId, [this] {
        viewDetail_->progressOfDownloadView()->setDownloadState(DownloadTaskStateDown);
        viewDetail_->setStateOfUserBook(BookInfoView2::StateStudy);
    });
}

void BookDetailController::downloadFailedOfBook_response(const std::string& bookId,
                                                         const std::optional<HttpError>&) {
    onMainForBook(bookId, [this] {
        showFailedTips(localizedString("下载失败，请稍后重试"));
        // The panel offers the download again while the progress view keeps the failed state. The
        // next requestDownloadUrl sets that to Prepare.
        viewDetail_->setStateOfUserBook(BookInfoView2::StateDownload);
        viewDetail_->progressOfDownloadView()->setDownloadState(DownloadTaskStateFailed);
    });
}

}  // namespace parlivo
