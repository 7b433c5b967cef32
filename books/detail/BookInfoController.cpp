/*
 * Shows one book and fetches its preview package. The panel's taps arrive as delegate calls: a
 * download asks for an address by book id, then starts the transfer, whose reports move the pie
 * and finally store the book in the user defaults, where the panel looks when it chooses between
 * download and study. bookDownloadLocation_ ties the steps together: a pause finds the running
 * task by it, and a resume accepts the stored data only if they carry the same address.
 */
#include "books/detail/BookInfoController.h"

#include "api/NetworkService.h"
#include "api/NetworkServiceBooks.h"
#include "books/BookScreenDownloads.h"
#include "download/engine/DownloadChecks.h"
#include "download/store/Util_RecordOfKindsDownload.h"
#include "download/views/ClearWedgeProgressView.h"
#include "library/BookFolder.h"
#include "platform/core/Localization.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/ResumeData.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "study/BookStudyController.h"

namespace parlivo {

namespace {

// The same numbers as kCoverFrame in the panel's source. The panel sits at the origin of this
// view, so both rectangles share coordinates and have to be changed together.
constexpr ui::Rect kPieFrame{30, 30, 120, 180};  // over the panel's cover

}  // namespace

BookInfoController::BookInfoController() {
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

std::string BookInfoController::resumeDataFile() {
    return bookfolder::entryInBooksFolder("book_temp");
}

void BookInfoController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStanderBackButton();
    setTitle(localizedString("书本详情"));
    view()->setBackgroundColor(ui::Color::clearColor());
    layoutView();
}

// Runs from viewDidLoad and not from the constructor, because shared_from_this works only once a
// shared_ptr owns the screen. The model set here may still lack a name, in which case the panel
// draws nothing until loadData has answered.
void BookInfoController::layoutView() {
    const auto screen = ui::Screen::mainScreen().bounds();
    viewInfo_ = ui::make<BookInfoView>(ui::Rect{0, 0, screen.width(), screen.height()});
    viewInfo_->setBackgroundColor(ui::Color::whiteColor());
    viewInfo_->setModel(modelBook_);
    viewInfo_->setDelegate(std::dynamic_pointer_cast<BookInfoViewDelegate>(shared_from_this()));
    view()->addSubview(viewInfo_);
}

void BookInfoController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    loadData();
}

void BookInfoController::loadData() {
    bookscreen::loadDetail(*this, *modelBook_, [this](std::shared_ptr<ModelBookInfoDetail> detail) {
        // The answer is a new object and the panel keeps only a weak pointer to its model. So
        // modelBook_ must take ownership first, the panel must be given the new model, and the
        // redraw comes last.
        modelBook_ = std::move(detail);
        viewInfo_->setModel(modelBook_);
        viewInfo_->setNeedsDisplay();
    });
}

// Translates the message itself, so callers pass the untranslated text.
void BookInfoController::showAlert(const std::string& message) {
    showAlertTips_withCancelTitle_withCancelAction(localizedString(message), localizedString("确定"), {});
}

void BookInfoController::downloadBookWithId(const std::string& bookId) {
    // One message for two cases: the request failed, or it succeeded with an address that cannot
    // be used. The check comes before the pie is shown, so an unusable address starts nothing.
    const auto noAddress = [this] { showAlert("获取书本下载地址失败，请稍后重试"); };
    requests().send(NetworkServiceBooks::requestBookGetBookMetaDataWithBookId_withMode_success_failure,
                    bookId, "preview",
                    whenReceived([this, bookId, noAddress](const std::string& location) {
                        if (!downloadchecks::isUsableAddress(location)) {
                            noAddress();
                            return;
                        }
                        hideProgressView();
                        layoutPorgressView();
                        // Stored before the transfer starts, since downLoadTaskPause and
                        // resumeDataOfThisDownload both compare against it. The empty resume data
                        // make this a transfer from the beginning.
                        bookDownloadLocation_ = location;
                        downLoadBookWithLocation_withBookId_withResumeData(location, bookId, {});
                    }).onFailure(noAddress));
}

void BookInfoController::downLoadBookWithLocation_withBookId_withResumeData(
    const std::optional<std::string>& location, const std::string& bookId, const Data& resumeData) {
    NetworkServiceBooks::downLoadBookWithLocation_bookId_parameters_resumeData_progress_success_failure(
        location.value_or(""), bookId, nullptr, resumeData,
        requests().callback([this](const DownloadProgress& progress) {
            // A total of zero or less means the size is unknown; the pie then stays where it is
            // and nothing is divided by zero. The casts keep the fraction: 3 of 12 units gives
            // 0.25, where integer division would give 0.
            if (progress.totalUnitCount > 0) {
                resetPorgressView(static_cast<float>(progress.completedUnitCount) /
                                  static_cast<float>(progress.totalUnitCount));
            }
        }),
        requests().callback([this](const std::string&) {
            hideProgressView();
            // There is one record under one key, so each finished download replaces the one
            // before. It has to be stored before setNeedsDisplay, because the redraw reads it to
            // offer study instead of download.
            Value stored = Value::object();
            stored["bookId"] = modelBook_->bookId();
            stored["cover"] = modelBook_->cover();
            auto& defaults = UserDefaults::standardUserDefaults();
            defaults.setObject(BookInfoView::kUserBookStoreKey, std::move(stored));
            defaults.synchronize();
            viewInfo_->setNeedsDisplay();
        }),
        requests().callback([this](const HttpError& error) {
            hideProgressView();
            // A pause ends the transfer this way too; it is no failure.
            if (error.code != kHttpErrorCancelled) {
                showAlert("下载失败，请稍后重试");
            }
        }));
}

void BookInfoController::downLoadTaskPause() {
    const auto client = NetworkService::sharedNetworkService()->serviceManager();
    for (const auto& task : client->runningDownloads()) {
        if (task->originalUrl() == bookDownloadLocation_) {
            // The callback captures the path and not the screen, so the resume data are still
            // written if the screen has gone by then. If no running task has this address, the
            // file keeps what an earlier pause left in it.
            client->pauseDownload(task, [path = resumeDataFile()](const Data& resumeData) {
                Util_RecordOfKindsDownload::writeResumeDataFile(path, resumeData);
            });
        }
    }
}

std::optional<Data> BookInfoController::resumeDataOfThisDownload() const {
    auto resumeData = downloadchecks::readableResumeData(resumeDataFile());
    if (!resumeData) {
        return std::nullopt;
    }
    const auto decoded = ResumeData::decode(*resumeData);
    // The test for an empty address matters on a screen that has not yet received one: without it,
    // decoded data with an empty url would count as a match.
    if (!decoded || bookDownloadLocation_.empty() || decoded->url != bookDownloadLocation_) {
        return std::nullopt;
    }
    return resumeData;
}

void BookInfoController::downLoadTaskResume() {
    const auto resumeData = resumeDataOfThisDownload();
    // Without usable data the download starts over, which also fetches a new address and replaces
    // bookDownloadLocation_.
    if (!resumeData) {
        downloadBookWithId(modelBook_->bookId());
        return;
    }
    if (!progressView_) {
        layoutPorgressView();
    }
    // No address is passed because the resume data carry it, and they were just checked against
    // bookDownloadLocation_.
    downLoadBookWithLocation_withBookId_withResumeData(std::nullopt, modelBook_->bookId(), *resumeData);
}

void BookInfoController::studyBookWithId(const std::string& bookId) {
    auto study = std::make_shared<BookStudyController>();
    study->setHidesBottomBarWhenPushed(true);
    study->setBookId(bookId);
    study->setBookEid(modelBook_->code());
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(study, true);
    }
}

// The pie is created once and reused. It is set to 0 before it is shown, so the end value of an
// earlier download does not appear.
void BookInfoController::layoutPorgressView() {
    if (!progressView_) {
        progressView_ = ui::make<ClearWedgeProgressView>(kPieFrame);
        view()->addSubview(progressView_);
    }
    progressView_->setProgress(0);
    progressView_->setHidden(false);
}

void BookInfoController::resetPorgressView(float progress) {
    if (progressView_) {
        progressView_->setProgress(progress);
    }
}

// The first download calls this before layoutPorgressView has created the pie, hence the null
// check.
void BookInfoController::hideProgressView() {
    if (progressView_) {
        progressView_->setHidden(true);
    }
}

}  // namespace parlivo
