#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewLayout.h"

namespace parlivo::ui {

// A collection delegate's answers for a flow layout, per item or section; none (the default)
// takes the layout's own value.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
  public:
    virtual std::optional<Size> collectionView_layout_sizeForItemAtIndexPath(CollectionView& collectionView,
                                                                             CollectionViewLayout& layout,
                                                                             const IndexPath& indexPath) {
        (void)collectionView;
        (void)layout;
        (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<EdgeInsets> collectionView_layout_insetForSectionAtIndex(
        CollectionView& collectionView, CollectionViewLayout& layout, int section) {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> collectionView_layout_minimumLineSpacingForSectionAtIndex(
        CollectionView& collectionView, CollectionViewLayout& layout, int section) {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> collectionView_layout_minimumInteritemSpacingForSectionAtIndex(
        CollectionView& collectionView, CollectionViewLayout& layout, int section) {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<Size> collectionView_layout_referenceSizeForHeaderInSection(
        CollectionView& collectionView, CollectionViewLayout& layout, int section) {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<Size> collectionView_layout_referenceSizeForFooterInSection(
        CollectionView& collectionView, CollectionViewLayout& layout, int section) {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
};

enum class CollectionViewScrollDirection { Vertical, Horizontal };

// Items in lines, as the platform's flow layout places them. For a vertical scroll (a
// horizontal one is the same with the axes swapped: lines are columns filled top to bottom,
// and headers and footers are strips at the left and right of their section):
//   - the width W is the collection view's width less its content insets;
//   - each section, top to bottom: the header (its reference height, full width W; none when
//     the height is 0), the section inset's top, the lines of items, the inset's bottom, the
//     footer;
//   - a line holds as many items as fit between the inset's left and right with at least the
//     minimum inter-item spacing between them (an item too wide for any line has a line of
//     its own); lines are the minimum line spacing apart and as high as their highest item,
//     each item centred vertically in its line;
//   - a line with two or more items that is not the section's last is justified: its first
//     item at the left inset, its last at the right inset, the room shared out evenly between
//     them; every other line starts at the left inset with the minimum spacing (a negative
//     minimum overlaps items only as far as they need to fit: seven items of a seventh of
//     the width each sit a seventh apart, the last line too).
// The delegate (a CollectionViewDelegateFlowLayout) may answer each size, inset and spacing
// per item or section.
class CollectionViewFlowLayout : public CollectionViewLayout {
  public:
    CollectionViewScrollDirection scrollDirection() const { return scrollDirection_; }
    void setScrollDirection(CollectionViewScrollDirection direction);
    Size itemSize() const { return itemSize_; }
    void setItemSize(Size size);
    double minimumLineSpacing() const { return minimumLineSpacing_; }
    void setMinimumLineSpacing(double spacing);
    double minimumInteritemSpacing() const { return minimumInteritemSpacing_; }
    void setMinimumInteritemSpacing(double spacing);
    const EdgeInsets& sectionInset() const { return sectionInset_; }
    void setSectionInset(const EdgeInsets& insets);
    Size headerReferenceSize() const { return headerReferenceSize_; }
    void setHeaderReferenceSize(Size size);
    Size footerReferenceSize() const { return footerReferenceSize_; }
    void setFooterReferenceSize(Size size);

    Size collectionViewContentSize() override;
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const IndexPath& indexPath) override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind_atIndexPath(
        const std::string& kind, const IndexPath& indexPath) override;

  protected:
    void prepareLayout() override;

  private:
    // Changes a value and invalidates the layout when it differs.
    template <class T>
    void change(T& value, const T& newValue);
    // The element of the kind (empty: a cell) at the place.
    std::optional<CollectionViewLayoutAttributes> find(const std::string& kind, const IndexPath& indexPath);

    CollectionViewScrollDirection scrollDirection_ = CollectionViewScrollDirection::Vertical;
    Size itemSize_{50, 50};
    double minimumLineSpacing_ = 10;
    double minimumInteritemSpacing_ = 10;
    EdgeInsets sectionInset_;
    Size headerReferenceSize_;
    Size footerReferenceSize_;

    // Where elements_ may meet the span [from, to] of the scroll axis: a range to filter.
    std::pair<std::size_t, std::size_t> candidatesAlongScroll(double from, double to) const;

    Size contentSize_;
    // Everything placed, in section order (header, items, footer).
    std::vector<CollectionViewLayoutAttributes> elements_;
    // Indexes into elements_ that keep lookups off a scan of every element (a grid of many
    // sections holds tens of thousands): where each section's elements begin (one more entry
    // for the end), and along the scroll axis the farthest edge of the elements up to each
    // one and the nearest edge of those from it on.
    std::vector<std::size_t> sectionStarts_;
    std::vector<double> farthestUpTo_;
    std::vector<double> nearestFrom_;
    bool preparedVertical_ = true;
};

}  // namespace parlivo::ui
