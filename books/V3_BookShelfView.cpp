/*
 * Shows the shelf as a grid with a closing add tile, and stands between the cells and the owner:
 * it is the cells' delegate and passes their reports up unchanged. Updates travel the other way,
 * from a book's code through rowOf() to the cell on display. Their lookups run on the main queue,
 * against the list as it is then. setUp() creates the grid, so it has to run before a list is set.
 */
#include "books/V3_BookShelfView.h"

#include <algorithm>

#include "books/V3_BookShelfAddCell.h"
#include "books/V3_BookShelfCell.h"
#include "library/DownloadTaskState.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

constexpr const char* kBookCell = "V3_BookShelfCell";
constexpr const char* kAddCell = "V3_BookShelfAddCell";

}  // namespace

V3_BookShelfView::V3_BookShelfView(const ui::Rect& frame) : View(frame) {}

// The grid is made here and not in the constructor, since shared_from_this() works only once a
// shared_ptr owns the view.
void V3_BookShelfView::setUp() {
    View::setUp();
    drawListView();
}

void V3_BookShelfView::drawListView() {
    if (booksCollectView_) {
        booksCollectView_->removeFromSuperview();
    }
    const auto self = std::dynamic_pointer_cast<V3_BookShelfView>(shared_from_this());
    booksCollectView_ =
        makeGrid({0, 0, ui::Screen::mainScreen().bounds().width(), frame().height()}, self, self);
    addSubview(booksCollectView_);
    // Both cell classes must be registered before the grid asks for a tile, under the same
    // identifiers used to dequeue them.
    booksCollectView_->registerClass_forCellWithReuseIdentifier<V3_BookShelfCell>(kBookCell);
    booksCollectView_->registerClass_forCellWithReuseIdentifier<V3_BookShelfAddCell>(kAddCell);
}

void V3_BookShelfView::setArrayDataSources(std::vector<UserBookShelfOnLocal> items) {
    arrayDataSources_ = std::move(items);
    booksCollectView_->reloadData();
}

// Gives the first row with this code, so the third book answers 2; a book not on the shelf gives
// no value.
std::optional<int> V3_BookShelfView::rowOf(const std::string& eid) const {
    const auto found = std::find_if(arrayDataSources_.begin(), arrayDataSources_.end(),
                                    [&](const UserBookShelfOnLocal& item) { return item.bookCode == eid; });
    if (found == arrayDataSources_.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - arrayDataSources_.begin());
}

void V3_BookShelfView::resetDownloadStateOfBook_state(const std::string& eid, std::uint64_t state) {
    asyncOnMain(weak_from_this(), [this, eid, state] {
        // Looked up inside the posted block, as the list may have changed since the call.
        const auto row = rowOf(eid);
        if (!row) {
            return;
        }
        // A row without a cell on display is skipped; when it is scrolled in, its state is read
        // from the local records instead.
        if (const auto cell = std::dynamic_pointer_cast<V3_BookShelfCell>(
                booksCollectView_->cellForItemAtIndexPath({0, *row}))) {
            cell->setDownloadState(state);
        }
        // The list is updated even when no cell is visible, so the item handed to a later cell
        // already says the package is present.
        if (state == DownloadTaskStateDown) {
            arrayDataSources_[static_cast<std::size_t>(*row)].bookState = BookPackageStatePresent;
        }
    });
}

void V3_BookShelfView::resetDownloadProgressOfBook_progress_downProgressObj(
    const std::string& eid, float progress, const std::optional<DownloadProgress>& report) {
    (void)report;
    asyncOnMain(weak_from_this(), [this, eid, progress] {
        const auto row = rowOf(eid);
        if (!row) {
            return;
        }
        if (const auto cell = std::dynamic_pointer_cast<V3_BookShelfCell>(
                booksCollectView_->cellForItemAtIndexPath({0, *row}))) {
            cell->resetPorgressView(progress);
        }
    });
}

void V3_BookShelfView::reloadBookDetailCellWithEid(const std::string& eid) {
    asyncOnMain(weak_from_this(), [this, eid] {
        if (const auto row = rowOf(eid)) {
            booksCollectView_->reloadItemsAtIndexPaths({{0, *row}});
        }
    });
}

// ---- The grid ---------------------------------------------------------------------------

int V3_BookShelfView::collectionView_numberOfItemsInSection(ui::CollectionView&, int) {
    // The extra item is the add tile, whose index equals the number of books: an empty shelf has 1
    // item, 5 books make 6.
    return static_cast<int>(arrayDataSources_.size()) + 1;
}

std::shared_ptr<ui::CollectionViewCell> V3_BookShelfView::collectionView_cellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    const auto self = std::dynamic_pointer_cast<V3_BookShelfView>(shared_from_this());
    if (indexPath.item() == static_cast<int>(arrayDataSources_.size())) {
        const auto add = std::static_pointer_cast<V3_BookShelfAddCell>(
            collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(kAddCell, indexPath));
        add->setDelegate(self);
        add->drawAddBookView();
        return add;
    }
    const auto cell = std::static_pointer_cast<V3_BookShelfCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(kBookCell, indexPath));
    // A reused cell still carries its former book's path and content, so all of it is set again.
    // The model comes last: drawSubView() would otherwise take off the download button that the
    // model puts on.
    cell->setDelegate(self);
    cell->setCurIndexPath(indexPath);
    cell->drawSubView();
    cell->setBookDetailModel(arrayDataSources_.at(static_cast<std::size_t>(indexPath.item())));
    return cell;
}

std::shared_ptr<ui::CollectionReusableView>
V3_BookShelfView::collectionView_viewForSupplementaryElementOfKind_atIndexPath(
    ui::CollectionView& collectionView, const std::string& kind, const ui::IndexPath& indexPath) {
    return whiteSupplementaryView(collectionView, kind, indexPath);
}

// ---- The cells' reports -----------------------------------------------------------------

void V3_BookShelfView::booksOfLocalAddOperation() {
    if (const auto delegate = owner()) {
        delegate->booksOfLocalAddOperation();
    }
}

// Book rows start at 0 and the add tile comes last, so the cell's row is also the owner's index
// into its own list.
void V3_BookShelfView::booksInIndexIsSelect(std::int64_t index) {
    if (const auto delegate = owner()) {
        delegate->booksInIndexIsSelect(index);
    }
}

void V3_BookShelfView::booksInIndexIsLongSelect(std::int64_t index) {
    if (const auto delegate = owner()) {
        delegate->booksInIndexIsLongSelect(index);
    }
}

void V3_BookShelfView::startDownloadTaskWithBookEid(const std::string& eid) {
    if (const auto delegate = owner()) {
        delegate->startDownloadTaskWithBookEid(eid);
    }
}

void V3_BookShelfView::resumeDownloadTaskWithBookEid(const std::string& eid) {
    if (const auto delegate = owner()) {
        delegate->resumeDownloadTaskWithBookEid(eid);
    }
}

// The counts are those the cell read from its record; the owner stores them before pausing.
void V3_BookShelfView::pauseDownloadTaskWithBookEid_downloadData_totalData(const std::string& eid,
                                                                           std::int64_t downloadData,
                                                                           std::int64_t totalData) {
    if (const auto delegate = owner()) {
        delegate->pauseDownloadTaskWithBookEid_downloadData_totalData(eid, downloadData, totalData);
    }
}

void V3_BookShelfView::reDownloadTheDownloadFailedBookEid(const std::string& eid) {
    if (const auto delegate = owner()) {
        delegate->reDownloadTheDownloadFailedBookEid(eid);
    }
}

}  // namespace parlivo
