#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"

namespace parlivo {

// The three-column grid of book covers of the catalogue and bookshelf views: its sizes on
// phone and tablet (ShelfMetrics), a white header and footer. Shelf cells are taller than
// catalogue cells by the name under the cover.
class BooksGridLayout : public ui::CollectionViewDelegateFlowLayout {
  public:
    static constexpr const char* kHeaderView = "headerView";

    // At `frame`, the white header and footer registered; the data source and delegate are
    // held weakly.
    static std::shared_ptr<ui::CollectionView> makeGrid(
        const ui::Rect& frame, const std::shared_ptr<ui::CollectionViewDataSource>& source,
        const std::shared_ptr<BooksGridLayout>& layout);
    static std::shared_ptr<ui::CollectionReusableView> whiteSupplementaryView(
        ui::CollectionView& collectionView, const std::string& kind, const ui::IndexPath& indexPath);

    std::optional<ui::Size> collectionView_layout_sizeForItemAtIndexPath(
        ui::CollectionView& collectionView, ui::CollectionViewLayout& layout,
        const ui::IndexPath& indexPath) override;
    std::optional<ui::EdgeInsets> collectionView_layout_insetForSectionAtIndex(
        ui::CollectionView& collectionView, ui::CollectionViewLayout& layout, int section) override;
    std::optional<double> collectionView_layout_minimumLineSpacingForSectionAtIndex(
        ui::CollectionView& collectionView, ui::CollectionViewLayout& layout, int section) override;
    std::optional<ui::Size> collectionView_layout_referenceSizeForHeaderInSection(
        ui::CollectionView& collectionView, ui::CollectionViewLayout& layout, int section) override;
    std::optional<ui::Size> collectionView_layout_referenceSizeForFooterInSection(
        ui::CollectionView& collectionView, ui::CollectionViewLayout& layout, int section) override;

  protected:
    virtual bool showsNamesBelowCovers() const = 0;
};

}  // namespace parlivo
