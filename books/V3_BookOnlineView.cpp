/*
 * Shows one category's books in a grid below the header strip. The view is handed to the grid as
 * its data source and is also the delegate of its cells, so a tap travels from cell to view to the
 * view's own delegate. New books reach the grid through setArrayDataSources, which reloads it.
 */
#include "books/V3_BookOnlineView.h"

#include <algorithm>

#include "books/V3_BookOnlineCell.h"
#include "foundation/views/FormMetrics.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

constexpr const char* kCell = "V3_BookOnlineCell";

}  // namespace

V3_BookOnlineView::V3_BookOnlineView(const ui::Rect& frame) : View(frame) {}

void V3_BookOnlineView::setUp() {
    // The grid is built here and not in the constructor, because drawListView calls
    // shared_from_this, which needs an owning shared_ptr.
    View::setUp();
    drawListView();
}

void V3_BookOnlineView::drawListView() {
    // A repeated call would otherwise leave the old grid lying under the new one.
    if (booksCollectView_) {
        booksCollectView_->removeFromSuperview();
    }
    const auto self = std::dynamic_pointer_cast<V3_BookOnlineView>(shared_from_this());
    const double h = CategorySegmentBar::height();
    // The grid takes the height the strip leaves: a frame 600 high with a strip of 40 gives a grid
    // at 40, 560 high.
    booksCollectView_ = makeGrid({0, h, ui::Screen::mainWidth(), frame().height() - h}, self, self);
    addSubview(booksCollectView_);
    booksCollectView_->registerClass_forCellWithReuseIdentifier<V3_BookOnlineCell>(kCell);
}

void V3_BookOnlineView::setArrayDataSources(std::vector<std::shared_ptr<ModelBookInfoOfOnline>> books) {
    arrayDataSources_ = std::move(books);
    if (booksCollectView_) {
        booksCollectView_->reloadData();
    }
}

void V3_BookOnlineView::drawHeaderSegmentView() {
    bar_.draw(*this, arrayStoreInfo_, [this](std::int32_t index) {
        // The delegate is looked up at the tap, so it may be set after the strip is drawn.
        if (const auto delegate = delegate_.lock()) {
            delegate->booksCategoryChangedTo(index);
        }
    });
}

void V3_BookOnlineView::segmentSelectedWithIndex(std::int32_t index) {
    bar_.select(index);
}

// ---- The grid ---------------------------------------------------------------------------

int V3_BookOnlineView::collectionView_numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(arrayDataSources_.size());
}

std::shared_ptr<ui::CollectionViewCell> V3_BookOnlineView::collectionView_cellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    const auto cell = std::static_pointer_cast<V3_BookOnlineCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(kCell, indexPath));
    cell->setDelegate(std::dynamic_pointer_cast<V3_BookOnlineView>(shared_from_this()));
    cell->setCurIndexPath(indexPath);
    // The tile must be rebuilt before the book is set; in the other order the fresh content would
    // lack the book.
    cell->drawOnlineSubView();
    cell->setBookInfoModel(arrayDataSources_.at(static_cast<std::size_t>(indexPath.item())));
    return cell;
}

std::shared_ptr<ui::CollectionReusableView>
V3_BookOnlineView::collectionView_viewForSupplementaryElementOfKind_atIndexPath(
    ui::CollectionView& collectionView, const std::string& kind, const ui::IndexPath& indexPath) {
    return whiteSupplementaryView(collectionView, kind, indexPath);
}

void V3_BookOnlineView::booksInIndexIsSelect(std::int64_t index) {
    if (const auto delegate = delegate_.lock()) {
        delegate->booksInIndexIsSelect(index);
    }
}

}  // namespace parlivo
