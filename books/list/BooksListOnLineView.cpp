/*
 * Fills the catalogue grid from its own list of books and draws the category bar. Item count and
 * cells are both overridden, so the base class's shelf list plays no part in the rows. The
 * categories have to be set before drawHeaderSegmentView, which hands them to the bar.
 */
#include "books/list/BooksListOnLineView.h"

#include "books/list/BooksOfOnlineCell.h"

namespace parlivo {

void BooksListOnLineView::setArrayDataSources(std::vector<std::shared_ptr<ModelBookInfoOfOnline>> books) {
    books_ = std::move(books);
    booksCollectView()->reloadData();
}

void BooksListOnLineView::drawHeaderSegmentView() {
    bar_.draw(*this, arrayStoreInfo_, [this](std::int32_t index) {
        if (const auto delegate = owner()) {
            delegate->booksOnlineSegmentSelect(index);
        }
    });
}

void BooksListOnLineView::segmentSelectedWithIndex(std::int32_t index) {
    bar_.select(index);
}

int BooksListOnLineView::collectionView_numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(books_.size());
}

std::shared_ptr<ui::CollectionViewCell> BooksListOnLineView::collectionView_cellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    const auto cell = std::static_pointer_cast<BooksOfOnlineCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath("BooksOfOnlineCell", indexPath));
    cell->setDelegate(std::dynamic_pointer_cast<BooksListView>(shared_from_this()));
    cell->setCurIndexPath(indexPath);
    cell->drawSubView();
    // Checked access: a row beyond the list throws. The list and the grid's count are kept in step
    // by the reload in setArrayDataSources.
    cell->setBookInfoModel(books_.at(static_cast<std::size_t>(indexPath.item())));
    return cell;
}

}  // namespace parlivo
