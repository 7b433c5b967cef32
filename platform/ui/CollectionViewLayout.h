#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"

namespace parlivo::ui {

class CollectionView;

// The kinds of a flow layout's supplementary views (the platform's own keys).
inline constexpr const char* kCollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline constexpr const char* kCollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

enum class CollectionElementCategory { Cell, SupplementaryView };

// Where one element of a collection view goes, in content coordinates.
struct CollectionViewLayoutAttributes {
    CollectionElementCategory category = CollectionElementCategory::Cell;
    // The kind of a supplementary view; empty for cells.
    std::string representedElementKind;
    IndexPath indexPath;
    Rect frame;

    bool operator==(const CollectionViewLayoutAttributes&) const = default;
};

// Places a collection view's cells and supplementary views. A layout belongs to one
// collection view (which holds it; the layout knows it weakly) and reads the counts from it.
// It computes its answers in prepareLayout(), run before the first answer after an
// invalidation; the collection view invalidates it when its data, size or insets change.
class CollectionViewLayout {
  public:
    virtual ~CollectionViewLayout() = default;

    std::shared_ptr<CollectionView> collectionView() const { return collectionView_.lock(); }
    void invalidateLayout() { prepared_ = false; }

    virtual Size collectionViewContentSize() = 0;
    // Every element whose frame overlaps the rectangle, in section order (header, items,
    // footer).
    virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
        const Rect& rect) = 0;
    // None for an item that does not exist.
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const IndexPath& indexPath) = 0;
    virtual std::optional<CollectionViewLayoutAttributes>
    layoutAttributesForSupplementaryViewOfKind_atIndexPath(const std::string& kind,
                                                           const IndexPath& indexPath) = 0;

  protected:
    // Computes the layout from the collection view's counts and size.
    virtual void prepareLayout() = 0;
    // Runs prepareLayout when the layout was invalidated.
    void prepareIfNeeded() {
        if (!prepared_) {
            prepared_ = true;
            prepareLayout();
        }
    }

  private:
    friend class CollectionView;
    std::weak_ptr<CollectionView> collectionView_;
    bool prepared_ = false;
};

}  // namespace parlivo::ui
