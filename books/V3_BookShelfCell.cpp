/*
 * Fills one reusable shelf tile and turns its touches into reports for the delegate. drawSubView()
 * must come before setBookDetailModel() on each reuse: the first takes the old download button off
 * the tile, the second puts it back when the new book is downloading. Download states arrive
 * through setDownloadState(), which passes them to the record and the button. Taps and long
 * presses are reported by row, button presses by book code.
 */
#include "books/V3_BookShelfCell.h"

#include "download/store/Util_RecordOfKindsDownload.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/LongPressGestureRecognizer.h"

namespace parlivo {

namespace {

constexpr double kLeastProgress = 0.001;

}  // namespace

void V3_BookShelfCell::drawSubView() {
    // The button stays in its member and is only detached, so a cell reused for a book that is not
    // downloading shows none.
    if (progressOfDownloadView_) {
        progressOfDownloadView_->removeFromSuperview();
    }
    tile_.drawShelf(*this, [this] { bookSelectAction(); });
    auto longPress = std::make_shared<ui::LongPressGestureRecognizer>();
    longPress->addTarget(weak_from_this(),
                         [this](ui::GestureRecognizer& recognizer) { handleLongPress(recognizer); });
    tile_.ctrl->addGestureRecognizer(longPress);
}

void V3_BookShelfCell::setBookDetailModel(const UserBookShelfOnLocal& item) {
    bookDetailModel_ = item;
    const auto state = Util_RecordOfKindsDownload::bookStateInLocal(item.bookCode);
    tile_.showShelf(item, state == BookPackageStateMissing);
    if (state != BookPackageStateDownloading) {
        return;
    }
    record_ = Util_RecordOfKindsDownload::recordOfDownloadStateWithIdentity(
        Resource_RecordOfKindsDownload::identityOfBookWithEid(item.bookCode));
    // The record has to be set first: drawing a new button reads its counts, and
    // setDownloadState() reaches the button only once it exists.
    if (record_) {
        drawDownloadProgressView();
        setDownloadState(static_cast<std::uint64_t>(record_->downloadState()));
    }
}

void V3_BookShelfCell::setDownloadState(std::uint64_t state) {
    downloadState_ = state;
    if (record_) {
        record_->setDownloadState(static_cast<std::int64_t>(state));
    }
    // A cell without a button still keeps the state and updates its record; only the display step
    // is left out.
    if (!progressOfDownloadView_) {
        return;
    }
    progressOfDownloadView_->setDownloadState(state);
    showShelfProgressForState(*progressOfDownloadView_, state);
}

void V3_BookShelfCell::drawDownloadProgressView() {
    if (!progressOfDownloadView_) {
        progressOfDownloadView_ = ui::make<DownloadProgressView>(shelfProgressFrame(*this));
        if (record_) {
            resetTheDownloadTaskOfProgressWithTotal_complete(record_->totalMeta(), record_->currentMeta());
        }
        progressOfDownloadView_->setDelegate(std::dynamic_pointer_cast<V3_BookShelfCell>(shared_from_this()));
    }
    contentView()->addSubview(progressOfDownloadView_);
}

void V3_BookShelfCell::resetTheDownloadTaskOfProgressWithTotal_complete(std::int64_t total,
                                                                        std::int64_t complete) {
    // A zero on either side gives 0.001, which also avoids dividing by a zero total; 50 of 200
    // gives 0.25. The button must already exist when this is called.
    progressOfDownloadView_->setProgress(total != 0 && complete != 0
                                             ? static_cast<float>(complete) / static_cast<float>(total)
                                             : kLeastProgress);
}

void V3_BookShelfCell::resetPorgressView(float progress) {
    asyncOnMain(weak_from_this(), [this, progress] {
        if (progressOfDownloadView_) {
            progressOfDownloadView_->setProgress(progress == 0 ? kLeastProgress : progress);
        }
    });
}

void V3_BookShelfCell::layoutPorgressView() {
    asyncOnMain(weak_from_this(), [this] {
        if (progressOfDownloadView_) {
            progressOfDownloadView_->setHidden(false);
        }
    });
}

void V3_BookShelfCell::hideProgressView() {
    asyncOnMain(weak_from_this(), [this] {
        if (progressOfDownloadView_) {
            progressOfDownloadView_->setHidden(true);
        }
    });
}

void V3_BookShelfCell::bookSelectAction() {
    if (const auto delegate = delegate_.lock()) {
        delegate->booksInIndexIsSelect(curIndexPath_.row);
    }
}

void V3_BookShelfCell::handleLongPress(ui::GestureRecognizer& recognizer) {
    // A held press passes through several states; acting on Began alone gives one report per
    // press.
    if (recognizer.state() != ui::GestureRecognizer::State::Began) {
        return;
    }
    if (const auto delegate = delegate_.lock()) {
        delegate->booksInIndexIsLongSelect(curIndexPath_.row);
    }
}

void V3_BookShelfCell::downloadTaskWithPrepare() {
    if (const auto delegate = delegate_.lock()) {
        delegate->startDownloadTaskWithBookEid(bookDetailModel_.bookCode);
    }
}

// Passes the record's last counts along so the receiver can store them before pausing; without a
// record both are 0.
void V3_BookShelfCell::pauseWithLastCounts() {
    if (const auto delegate = delegate_.lock()) {
        delegate->pauseDownloadTaskWithBookEid_downloadData_totalData(bookDetailModel_.bookCode,
                                                                      record_ ? record_->currentMeta() : 0,
                                                                      record_ ? record_->totalMeta() : 0);
    }
}

void V3_BookShelfCell::downloadTaskWithDuring() {
    pauseWithLastCounts();
}

// A resumed download counts as running, so a press pauses it just as in downloadTaskWithDuring().
void V3_BookShelfCell::downloadTaskWithResume() {
    pauseWithLastCounts();
}

// The name tells the state the button was in when pressed, so a press on a paused download asks to
// resume it.
void V3_BookShelfCell::downloadTaskWithPause() {
    if (const auto delegate = delegate_.lock()) {
        delegate->resumeDownloadTaskWithBookEid(bookDetailModel_.bookCode);
    }
}

void V3_BookShelfCell::downloadTaskWithFailed() {
    if (const auto delegate = delegate_.lock()) {
        delegate->reDownloadTheDownloadFailedBookEid(bookDetailModel_.bookCode);
    }
}

}  // namespace parlivo
