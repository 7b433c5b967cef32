/*
 * Makes a flow layout with its scroll direction and both spacings set, so that it can be handed to
 * a collection view with no further setup.
 */
#include "foundation/views/UICollectionViewFlowLayoutCreation.h"

namespace parlivo::UICollectionViewFlowLayoutCreation {

std::shared_ptr<ui::CollectionViewFlowLayout>
createCollectionViewFlowLayoutWithScrollDirection_minimumY_minimumX(
    ui::CollectionViewScrollDirection direction, double minimumY, double minimumX) {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(direction);
    layout->setMinimumLineSpacing(minimumY);
    layout->setMinimumInteritemSpacing(minimumX);
    return layout;
}

}  // namespace parlivo::UICollectionViewFlowLayoutCreation
