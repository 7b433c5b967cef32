/*
 * Builds a collection view in one call, handing the frame and layout to its constructor and
 * setting the colour, data source and delegate before the caller gets it.
 */
#include "foundation/views/UICollectionViewCreation.h"

namespace parlivo::UICollectionViewCreation {

std::shared_ptr<ui::CollectionView>
createCollectionViewWithFrame_collectionViewLayout_backgroundColor_delegate_dataSource(
    const ui::Rect& frame, std::shared_ptr<ui::CollectionViewLayout> layout,
    std::optional<ui::Color> backgroundColor, std::weak_ptr<ui::CollectionViewDelegate> delegate,
    std::weak_ptr<ui::CollectionViewDataSource> dataSource) {
    // The layout is moved in, so the parameter is null from here on.
    auto collectionView = ui::CollectionView::create(frame, std::move(layout));
    collectionView->setBackgroundColor(std::move(backgroundColor));
    collectionView->setDataSource(std::move(dataSource));
    collectionView->setDelegate(std::move(delegate));
    return collectionView;
}

}  // namespace parlivo::UICollectionViewCreation
