#pragma once

#include <memory>

#include "platform/ui/CollectionViewFlowLayout.h"

namespace parlivo::UICollectionViewFlowLayoutCreation {

// `minimumY` is the spacing between lines, `minimumX` between the items of a line.
std::shared_ptr<ui::CollectionViewFlowLayout>
createCollectionViewFlowLayoutWithScrollDirection_minimumY_minimumX(
    ui::CollectionViewScrollDirection direction, double minimumY, double minimumX);

}  // namespace parlivo::UICollectionViewFlowLayoutCreation
