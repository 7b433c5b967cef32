#pragma once

#include <memory>
#include <optional>

#include "platform/ui/CollectionView.h"

namespace parlivo::UICollectionViewCreation {

// The layout must not be null nor belong to another collection view (the collection view
// throws); the delegate and data source are held weakly.
std::shared_ptr<ui::CollectionView>
createCollectionViewWithFrame_collectionViewLayout_backgroundColor_delegate_dataSource(
    const ui::Rect& frame, std::shared_ptr<ui::CollectionViewLayout> layout,
    std::optional<ui::Color> backgroundColor, std::weak_ptr<ui::CollectionViewDelegate> delegate,
    std::weak_ptr<ui::CollectionViewDataSource> dataSource);

}  // namespace parlivo::UICollectionViewCreation
