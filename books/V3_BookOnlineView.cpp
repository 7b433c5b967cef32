#include "books/V3_BookOnlineView.h"

#include <algorithm>

#include "books/ShelfMetrics.h"
#include "books/V3_BookOnlineCell.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UICollectionViewCreation.h"
#include "foundation/views/UICollectionViewFlowLayoutCreation.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

constexpr const char* kCell = "V3_BookOnlineCell";
constexpr const char* kHeaderView = "headerView";

}  // namespace

V3_BookOnlineView::V3_BookOnlineView(const ui::Rect& frame) : View(frame) {}

void V3_BookOnlineView::setUp() {
    View::setUp();
    drawListView();
}

void V3_BookOnlineView::drawListView() {
    if (booksCollectView_) {
        booksCollectView_->removeFromSuperview();
    }
    const auto self = std::dynamic_pointer_cast<V3_BookOnlineView>(shared_from_this());
    const double h = CategorySegmentBar::height();
    booksCollectView_ = UICollectionViewCreation::
        createCollectionViewWithFrame_collectionViewLayout_backgroundColor_delegate_dataSource(
            {0, h, ui::Screen::mainWidth(), frame().height() - h},
            UICollectionViewFlowLayoutCreation::
                createCollectionViewFlowLayoutWithScrollDirection_minimumY_minimumX(
                    ui::CollectionViewScrollDirection::Vertical, 4, 4),
            ui::Color::whiteColor(), self, self);
    addSubview(booksCollectView_);
    booksCollectView_->registerClass_forCellWithReuseIdentifier<V3_BookOnlineCell>(kCell);
    for (const char* kind :
         {ui::kCollectionElementKindSectionHeader, ui::kCollectionElementKindSectionFooter}) {
        booksCollectView_
            ->registerClass_forSupplementaryViewOfKind_withReuseIdentifier<ui::CollectionReusableView>(
                kind, kHeaderView);
    }
}

void V3_BookOnlineView::setArrayDataSources(std::vector<std::shared_ptr<ModelBookInfoOfOnline>> books) {
    arrayDataSources_ = std::move(books);
    if (booksCollectView_) {
        booksCollectView_->reloadData();
    }
}

void V3_BookOnlineView::drawHeaderSegmentView() {
    bar_.draw(*this, arrayStoreInfo_, [this](std::int32_t index) {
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
    cell->drawOnlineSubView();
    cell->setBookInfoModel(arrayDataSources_.at(static_cast<std::size_t>(indexPath.item())));
    return cell;
}

std::shared_ptr<ui::CollectionReusableView>
V3_BookOnlineView::collectionView_viewForSupplementaryElementOfKind_atIndexPath(
    ui::CollectionView& collectionView, const std::string& kind, const ui::IndexPath& indexPath) {
    auto view = collectionView.dequeueReusableSupplementaryViewOfKind_withReuseIdentifier_forIndexPath(
        kind, kHeaderView, indexPath);
    view->setBackgroundColor(ui::Color::whiteColor());
    return view;
}

std::optional<ui::Size> V3_BookOnlineView::collectionView_layout_sizeForItemAtIndexPath(
    ui::CollectionView&, ui::CollectionViewLayout&, const ui::IndexPath&) {
    const double width = ShelfMetrics::current().item.width;
    return ui::Size{width, 1.5 * width};
}

std::optional<ui::EdgeInsets> V3_BookOnlineView::collectionView_layout_insetForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, int) {
    const double side = ShelfMetrics::current().sideInset;
    return ui::EdgeInsets{0, side, 0, side};
}

std::optional<double> V3_BookOnlineView::collectionView_layout_minimumLineSpacingForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, int) {
    return ShelfMetrics::current().lineSpacing;
}

std::optional<ui::Size> V3_BookOnlineView::collectionView_layout_referenceSizeForHeaderInSection(
    ui::CollectionView&, ui::CollectionViewLayout&, int) {
    return ui::Size{ui::Screen::mainWidth(), ShelfMetrics::current().headerHeight};
}

std::optional<ui::Size> V3_BookOnlineView::collectionView_layout_referenceSizeForFooterInSection(
    ui::CollectionView&, ui::CollectionViewLayout&, int) {
    return ui::Size{ui::Screen::mainWidth(), ShelfMetrics::current().footerHeight};
}

void V3_BookOnlineView::booksInIndexIsSelect(std::int64_t index) {
    if (const auto delegate = delegate_.lock()) {
        delegate->booksInIndexIsSelect(index);
    }
}

}  // namespace parlivo
