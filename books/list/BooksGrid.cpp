/*
 * Creates the grid for book covers and answers its layout questions. Every size callback asks
 * ShelfMetrics afresh, so no measurement is stored here. A subclass decides through
 * showsNamesBelowCovers whether cells have room for a name. makeGrid registers the header and
 * footer but no cell classes; the caller has to register those before the grid asks for cells.
 */
#include "books/list/BooksGrid.h"

#include "books/ShelfMetrics.h"
#include "foundation/views/UICollectionViewCreation.h"
#include "foundation/views/UICollectionViewFlowLayoutCreation.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/Screen.h"

namespace parlivo {

std::shared_ptr<ui::CollectionView> BooksGridLayout::makeGrid(
    const ui::Rect& frame, const std::shared_ptr<ui::CollectionViewDataSource>& source,
    const std::shared_ptr<BooksGridLayout>& layout) {
    auto grid = UICollectionViewCreation::
        createCollectionViewWithFrame_collectionViewLayout_backgroundColor_delegate_dataSource(
            frame,
            UICollectionViewFlowLayoutCreation::
                createCollectionViewFlowLayoutWithScrollDirection_minimumY_minimumX(
                    ui::CollectionViewScrollDirection::Vertical, 4, 4),
            ui::Color::whiteColor(), layout, source);
    // Registration goes by kind as well as identifier, so header and footer each need their own,
    // though they share one name. whiteSupplementaryView dequeues under that same name and relies
    // on this loop.
    for (const char* kind :
         {ui::kCollectionElementKindSectionHeader, ui::kCollectionElementKindSectionFooter}) {
        grid->registerClass_forSupplementaryViewOfKind_withReuseIdentifier<ui::CollectionReusableView>(
            kind, kHeaderView);
    }
    return grid;
}

std::shared_ptr<ui::CollectionReusableView> BooksGridLayout::whiteSupplementaryView(
    ui::CollectionView& collectionView, const std::string& kind, const ui::IndexPath& indexPath) {
    auto view = collectionView.dequeueReusableSupplementaryViewOfKind_withReuseIdentifier_forIndexPath(
        kind, kHeaderView, indexPath);
    view->setBackgroundColor(ui::Color::whiteColor());
    return view;
}

std::optional<ui::Size> BooksGridLayout::collectionView_layout_sizeForItemAtIndexPath(
    ui::CollectionView&, ui::CollectionViewLayout&, const ui::IndexPath&) {
    const ui::Size shelfItem = ShelfMetrics::current().item;
    // With a shelf item of 200 by 340, shelf cells keep that size, while catalogue cells become
    // 200 by 300, just the cover.
    return showsNamesBelowCovers() ? shelfItem : ui::Size{shelfItem.width, 1.5 * shelfItem.width};
}

std::optional<ui::EdgeInsets> BooksGridLayout::collectionView_layout_insetForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, int) {
    const double side = ShelfMetrics::current().sideInset;
    // The section has insets at the sides alone; the space above and below the books comes from
    // the header and footer heights.
    return ui::EdgeInsets{0, side, 0, side};
}

std::optional<double> BooksGridLayout::collectionView_layout_minimumLineSpacingForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, int) {
    return ShelfMetrics::current().lineSpacing;
}

std::optional<ui::Size> BooksGridLayout::collectionView_layout_referenceSizeForHeaderInSection(
    ui::CollectionView&, ui::CollectionViewLayout&, int) {
    return ui::Size{ui::Screen::mainWidth(), ShelfMetrics::current().headerHeight};
}

std::optional<ui::Size> BooksGridLayout::collectionView_layout_referenceSizeForFooterInSection(
    ui::CollectionView&, ui::CollectionViewLayout&, int) {
    return ui::Size{ui::Screen::mainWidth(), ShelfMetrics::current().footerHeight};
}

}  // namespace parlivo
