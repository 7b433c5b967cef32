/*
 * Runs the grid of book covers and stands between its cells and the owning screen. Cells have this
 * view as their delegate, and their reports go on to the view's own delegate, or are dropped when
 * that is gone. In the other direction, download progress and states arrive by book id and are
 * applied on the main queue. The grid comes into being in setUp, which must have run before the
 * list or the catalogue kind is set, because those setters use the grid unchecked.
 */
#include "books/list/BooksListView.h"

#include <algorithm>

#include "books/list/BooksOfAddCell.h"
#include "books/list/BooksOfLocalCell.h"
#include "books/list/BooksOfOnlineCell.h"
#include "books/list/CategorySegmentBar.h"
#include "library/DownloadTaskState.h"
#include "platform/core/WeakCallback.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

constexpr const char* kLocalCell = "BooksOfLocalCell";
constexpr const char* kOnlineCell = "BooksOfOnlineCell";
constexpr const char* kEarlierAddCell = "BooksOfAddCell";

}  // namespace

BooksListView::BooksListView(const ui::Rect& frame) : View(frame) {}

// The grid is built here and not in the constructor, because drawListView needs shared_from_this,
// which works only once a shared pointer owns the view.
void BooksListView::setUp() {
    View::setUp();
    drawListView();
}

void BooksListView::drawListView() {
    // A repeated call replaces the grid. The new one starts at the top with the full height, so
    // the catalogue kind has to be set again to make room for the bar.
    if (booksCollectView_) {
        booksCollectView_->removeFromSuperview();
    }
    const auto self = std::dynamic_pointer_cast<BooksListView>(shared_from_this());
    booksCollectView_ = makeGrid({0, 0, ui::Screen::mainWidth(), frame().height()}, self, self);
    booksCollectView_->registerClass_forCellWithReuseIdentifier<BooksOfLocalCell>(kLocalCell);
    booksCollectView_->registerClass_forCellWithReuseIdentifier<BooksOfOnlineCell>(kOnlineCell);
    booksCollectView_->registerClass_forCellWithReuseIdentifier<BooksOfAddCell>(kEarlierAddCell);
    addSubview(booksCollectView_);
}

void BooksListView::setBooksOfType(std::uint64_t kind) {
    booksOfType_ = kind;
    // The shift is relative to the present frame, so set this kind once per drawn grid. With a bar
    // of 50, a grid of height 800 at 0 moves to 50 with height 750; a second call would move it to
    // 100 with 700.
    if (kind == kBooksOfOnline) {
        const double bar = CategorySegmentBar::height();
        ui::Rect frame = booksCollectView_->frame();
        frame.origin.y += bar;
        frame.size.height -= bar;
        booksCollectView_->setFrame(frame);
    }
}

void BooksListView::setArrayDataSources(std::vector<UserBookShelfOnLocal> items) {
    arrayDataSources_ = std::move(items);
    booksCollectView_->reloadData();
}

// Gives the first match when an id occurs twice, and no value when the book is not in the list.
std::optional<int> BooksListView::rowOf(const std::string& bookId) const {
    const auto found = std::find_if(arrayDataSources_.begin(), arrayDataSources_.end(),
                                    [&](const UserBookShelfOnLocal& item) { return item.bookId == bookId; });
    if (found == arrayDataSources_.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - arrayDataSources_.begin());
}

template <typename Work>
void BooksListView::onVisibleCellOf(const std::string& bookId, Work work) {
    // The row is looked up inside the queued work, since the list may have been replaced while it
    // waited; a book that has left the list is skipped. The cell is null when the row has none on
    // screen, and the work still runs, so it must check.
    asyncOnMain(weak_from_this(), [this, bookId, work] {
        const auto row = rowOf(bookId);
        if (!row) {
            return;
        }
        work(*row, std::dynamic_pointer_cast<BooksOfLocalCell>(
                       booksCollectView_->cellForItemAtIndexPath({0, *row})));
    });
}

void BooksListView::resetDownloadProgressOfBook_progress_downProgressObj(
    const std::string& bookId, float progress, const std::optional<DownloadProgress>&) {
    onVisibleCellOf(bookId, [progress](int, const std::shared_ptr<BooksOfLocalCell>& cell) {
        if (cell) {
            cell->resetPorgressView(progress);
        }
    });
}

void BooksListView::resetDownloadStateOfBook_state(const std::string& bookId, std::uint64_t state) {
    onVisibleCellOf(bookId, [this, state](int row, const std::shared_ptr<BooksOfLocalCell>& cell) {
        if (cell) {
            cell->setDownloadState(state);
        }
        // Outside the cell check on purpose of scrolling: a cell created later takes its book from
        // this list, and would otherwise be given the old package state.
        if (state == DownloadTaskStateDown) {
            arrayDataSources_[static_cast<std::size_t>(row)].bookState = BookPackageStatePresent;
        }
    });
}

// ---- The grid ---------------------------------------------------------------------------

int BooksListView::collectionView_numberOfItemsInSection(ui::CollectionView&, int) {
    const int items = static_cast<int>(arrayDataSources_.size());
    // Seven books on the shelf make eight cells, with the add tile at row 7; an empty shelf still
    // shows the add tile.
    return booksOfType_ == kBooksOfLocal ? items + 1 : items;
}

std::shared_ptr<ui::CollectionViewCell> BooksListView::collectionView_cellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    const auto self = std::dynamic_pointer_cast<BooksListView>(shared_from_this());
    const auto row = static_cast<std::size_t>(indexPath.item());
    // Tested first because this row equals the list's size and has no item behind it.
    if (booksOfType_ == kBooksOfLocal && row == arrayDataSources_.size()) {
        const auto add = std::static_pointer_cast<BooksOfAddCell>(
            collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(kEarlierAddCell, indexPath));
        add->setDelegate(self);
        add->drawSubView();
        return add;
    }
    // The unchecked cast rests on drawListView having registered BooksOfLocalCell under this
    // identifier; keep the two in step.
    const auto cell = std::static_pointer_cast<BooksOfLocalCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(kLocalCell, indexPath));
    cell->setDelegate(self);
    cell->setCurIndexPath(indexPath);
    cell->drawSubView();
    // A row past the end still yields a drawn cell, just without a book.
    if (row < arrayDataSources_.size()) {
        cell->setBookDetailModel(arrayDataSources_[row]);
    }
    return cell;
}

std::shared_ptr<ui::CollectionReusableView>
BooksListView::collectionView_viewForSupplementaryElementOfKind_atIndexPath(
    ui::CollectionView& collectionView, const std::string& kind, const ui::IndexPath& indexPath) {
    return whiteSupplementaryView(collectionView, kind, indexPath);
}

// ---- The cells' reports -----------------------------------------------------------------

void BooksListView::booksInIndexIsSelect(std::int64_t index) {
    // The locked pointer keeps the delegate alive until the call returns.
    if (const auto delegate = owner()) {
        delegate->booksInIndexIsSelect(index);
    }
}

void BooksListView::bookLocalAddAction() {
    if (const auto delegate = owner()) {
        delegate->bookLocalAddAction();
    }
}

void BooksListView::booksInIndexIsLongSelect(std::int64_t index) {
    if (const auto delegate = owner()) {
        delegate->booksInIndexIsLongSelect(index);
    }
}

void BooksListView::booksDownloadPause_bookUrlLocation(const std::string& bookId, const std::string& url) {
    if (const auto delegate = owner()) {
        delegate->booksDownloadPause_bookUrlLocation(bookId, url);
    }
}

void BooksListView::booksDownloadResume_withBookCode(const std::string& bookId, const std::string& bookCode) {
    if (const auto delegate = owner()) {
        delegate->booksDownloadResume_withBookCode(bookId, bookCode);
    }
}

// The list stays untouched here; the resulting state comes back from the owner through
// resetDownloadStateOfBook_state.
void BooksListView::booksDownloadStart_withEid(const std::string& bookId, const std::string& bookCode) {
    if (const auto delegate = owner()) {
        delegate->booksDownloadStart_withEid(bookId, bookCode);
    }
}

}  // namespace parlivo
