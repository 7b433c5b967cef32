/*
 * Shows one shelf book and turns presses on it into delegate calls. The data comes in through
 * setBookDetailModel, which looks up a download record when the book counts as downloading, puts
 * the progress button on the tile and may ask for a lost transfer to be resumed. Presses leave by
 * the weak delegate, as a row for selection or as book ids for downloads. State changes come back
 * through setDownloadState, which keeps the cell, the record and the button in step. On a reused
 * cell drawSubView has to run before the fill, since the fill does not take an old button away.
 */
#include "books/list/BooksOfLocalCell.h"

#include "download/engine/NetWorkServiceOfDownload.h"
#include "download/views/DownloadProgressView.h"
#include "library/DownloadTaskState.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/LongPressGestureRecognizer.h"

namespace parlivo {

void BooksOfLocalCell::drawSubView() {
    // The button is only detached and the pointer kept, so drawDownloadProgressView can put the
    // same one back for the next downloading book.
    if (progressOfDownloadView_) {
        progressOfDownloadView_->removeFromSuperview();
    }
    tile_.drawShelf(*this, [this] { bookSelectAction(); });
    auto longPress = std::make_shared<ui::LongPressGestureRecognizer>();
    longPress->addTarget(weak_from_this(),
                         [this](ui::GestureRecognizer& recognizer) { handleLongPress(recognizer); });
    tile_.ctrl->addGestureRecognizer(longPress);
}

void BooksOfLocalCell::setBookDetailModel(const UserBookShelfOnLocal& item) {
    bookDetailModel_ = item;
    // Dropped before the early returns below, so that a later setDownloadState cannot write this
    // book's state into the previous book's record.
    record_.reset();
    tile_.showShelf(item, item.bookState == BookPackageStateMissing);
    if (UtilBooksOnLocal::stateOfBookInLocal(item.bookId) != BookPackageStateDownloading) {
        return;
    }
    const auto service = NetWorkServiceOfDownload::sharedNetworkServiceOfDownload();
    record_ = service->bookInLocalIsHasDownload(item.bookId);
    if (!record_) {
        return;
    }
    // The button has to exist before the state is set, because setDownloadState passes the state
    // on only to a button already made.
    drawDownloadProgressView();
    setDownloadState(static_cast<std::uint64_t>(record_->downloadState()));
    restartLostDownload();
}

// Needs a non-null record_. The transfer is looked up just for a running or ending row: an ending
// row without one fails the first two tests and is resumed by the last, keeping its partial files.
void BooksOfLocalCell::restartLostDownload() {
    const auto service = NetWorkServiceOfDownload::sharedNetworkServiceOfDownload();
    const auto hasTransfer = [&] {
        return service->downloadTaskOfTheBook_withUrlLoaction(record_->bookId(), record_->downloadStr()) !=
               nullptr;
    };
    if (record_->downloadState() == DownloadTaskStateResume) {
        downloadTaskWithPause();
    } else if (record_->downloadState() == DownloadTaskStateDuring && !hasTransfer()) {
        // The row stays: only the partial files of the lost transfer go.
        service->deleteCacheBook_withIsDeleteDataRecord(record_->bookId(), false);
        downloadTaskWithPause();
    }
    if (record_->downloadState() == DownloadTaskStateEnding && !hasTransfer()) {
        downloadTaskWithPause();
    }
}

void BooksOfLocalCell::setDownloadState(std::uint64_t state) {
    downloadState_ = state;
    if (record_) {
        record_->setDownloadState(static_cast<std::int64_t>(state));
    }
    if (progressOfDownloadView_) {
        progressOfDownloadView_->setDownloadState(state);
        showShelfProgressForState(*progressOfDownloadView_, state);
    }
}

void BooksOfLocalCell::drawDownloadProgressView() {
    if (!progressOfDownloadView_) {
        progressOfDownloadView_ = ui::make<DownloadProgressView>(shelfProgressFrame(*this));
        // shared_from_this needs the cell to be owned by a shared_ptr already, so this cannot run
        // from a constructor.
        progressOfDownloadView_->setDelegate(std::dynamic_pointer_cast<BooksOfLocalCell>(shared_from_this()));
    }
    // Also on reuse: the button was made for the cell, not for this book.
    progressOfDownloadView_->setProgress(record_ ? record_->progress() : 0);
    contentView()->addSubview(progressOfDownloadView_);
}

void BooksOfLocalCell::resetPorgressView(float progress) {
    asyncOnMain(weak_from_this(), [this, progress] {
        // Tested when the queued block runs, as a cell may never have had a button.
        if (progressOfDownloadView_) {
            progressOfDownloadView_->setProgress(progress);
        }
    });
}

void BooksOfLocalCell::bookSelectAction() {
    if (const auto delegate = delegate_.lock()) {
        delegate->booksInIndexIsSelect(curIndexPath_.row);
    }
}

void BooksOfLocalCell::handleLongPress(ui::GestureRecognizer& recognizer) {
    // A long press passes through several states; acting on Began alone gives one report per
    // press.
    if (recognizer.state() != ui::GestureRecognizer::State::Began) {
        return;
    }
    if (const auto delegate = delegate_.lock()) {
        delegate->booksInIndexIsLongSelect(curIndexPath_.row);
    }
}

// Named after the state the button is in, not the action: a press while paused asks to resume.
// restartLostDownload uses the same path.
void BooksOfLocalCell::downloadTaskWithPause() {
    if (const auto delegate = delegate_.lock()) {
        delegate->booksDownloadResume_withBookCode(bookDetailModel_.bookId, bookDetailModel_.bookCode);
    }
}

void BooksOfLocalCell::pauseTheDownload() {
    if (const auto delegate = delegate_.lock()) {
        // Without a record there is no address to give, so the delegate gets an empty one with the
        // book id.
        delegate->booksDownloadPause_bookUrlLocation(bookDetailModel_.bookId,
                                                     record_ ? record_->downloadStr() : std::string());
    }
}

void BooksOfLocalCell::downloadTaskWithDuring() {
    pauseTheDownload();
}

void BooksOfLocalCell::downloadTaskWithResume() {
    pauseTheDownload();
}

// A failed download is started anew through the start call, not resumed.
void BooksOfLocalCell::downloadTaskWithFailed() {
    if (const auto delegate = delegate_.lock()) {
        delegate->booksDownloadStart_withEid(bookDetailModel_.bookId, bookDetailModel_.bookCode);
    }
}

}  // namespace parlivo
