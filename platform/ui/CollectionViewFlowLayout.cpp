/*
 * Places items in lines that break when the next item no longer fits, section after section along
 * the scroll direction, with optional header and footer strips. prepareLayout does all the
 * measuring in one pass and leaves a flat list of elements, the index where each section starts
 * and two running extremes of the element edges. The queries call prepareIfNeeded and then only
 * read these: a rect query narrows the list by binary search, a lookup by index path scans one
 * section. Setters that really change a value invalidate the layout.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace parlivo::ui {

namespace {

// Sizes made of fractions (a third of a width) must still fit a line they add up to.
constexpr double kFitTolerance = 1e-9;

}  // namespace

// Setting an equal value returns early, so it costs no new layout. Without a collection view the
// layout is still invalidated, but there is no layout pass to ask for.
template <class T>
void CollectionViewFlowLayout::change(T& value, const T& newValue) {
    if (value == newValue) {
        return;
    }
    value = newValue;
    invalidateLayout();
    if (const auto view = collectionView()) {
        view->setNeedsLayout();
    }
}

void CollectionViewFlowLayout::setScrollDirection(CollectionViewScrollDirection direction) {
    change(scrollDirection_, direction);
}

void CollectionViewFlowLayout::setItemSize(Size size) {
    change(itemSize_, size);
}

void CollectionViewFlowLayout::setMinimumLineSpacing(double spacing) {
    change(minimumLineSpacing_, spacing);
}

void CollectionViewFlowLayout::setMinimumInteritemSpacing(double spacing) {
    change(minimumInteritemSpacing_, spacing);
}

void CollectionViewFlowLayout::setSectionInset(const EdgeInsets& insets) {
    change(sectionInset_, insets);
}

void CollectionViewFlowLayout::setHeaderReferenceSize(Size size) {
    change(headerReferenceSize_, size);
}

void CollectionViewFlowLayout::setFooterReferenceSize(Size size) {
    change(footerReferenceSize_, size);
}

// One running position moves along the scroll direction as elements are added, so elements_ ends
// up grouped by section, each as header, items, footer; find relies on that grouping. With no
// collection view everything stays empty and the queries find nothing.
void CollectionViewFlowLayout::prepareLayout() {
    elements_.clear();
    sectionStarts_.clear();
    farthestUpTo_.clear();
    nearestFrom_.clear();
    contentSize_ = {};
    const auto view = collectionView();
    if (!view) {
        return;
    }
    // Null when the delegate is of another type; the layout's own values then apply throughout.
    const auto flow = std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(view->delegate());
    const bool vertical = scrollDirection_ == CollectionViewScrollDirection::Vertical;
    const Size bounds = view->bounds().size;
    const EdgeInsets& contentInset = view->contentInset();
    // The length a line may take: a view 320 wide with content insets of 10 on both sides gives
    // 300. Insets larger than the view give 0, not a negative length.
    const double breadth = std::max(0.0, vertical ? bounds.width - contentInset.left - contentInset.right
                                                  : bounds.height - contentInset.top - contentInset.bottom);
    // Lengths along a line and across lines (the scroll direction), and back.
    const auto along = [vertical](Size size) { return vertical ? size.width : size.height; };
    const auto across = [vertical](Size size) { return vertical ? size.height : size.width; };
    const auto sizeOf = [vertical](double length, double thickness) {
        return vertical ? Size{length, thickness} : Size{thickness, length};
    };
    // Here a runs along the line and b along the scroll direction: x and y when scrolling
    // vertically, y and x when scrolling horizontally.
    const auto place = [vertical](double a, double b, Size size) {
        return vertical ? Rect{{a, b}, size} : Rect{{b, a}, size};
    };

    double position = 0;
    const auto addSupplementary = [&](const char* kind, int section, Size reference) {
        const double thickness = across(reference);
        // Only the thickness of the reference size counts, since the strip spans the whole
        // breadth. With no thickness there is no element and the position stays.
        if (thickness > 0) {
            elements_.push_back({CollectionElementCategory::SupplementaryView,
                                 kind,
                                 {section, 0},
                                 place(0, position, sizeOf(breadth, thickness))});
            position += thickness;
        }
    };
    const int sections = view->numberOfSections();
    // Placed in one allocation: a long grid would otherwise move its elements many times.
    std::size_t placed = 2 * static_cast<std::size_t>(std::max(0, sections));
    for (int section = 0; section < sections; ++section) {
        placed += static_cast<std::size_t>(std::max(0, view->numberOfItemsInSection(section)));
    }
    // An upper bound: two sections of 10 and 5 items reserve 4 + 15 = 19 places, though strips
    // without thickness take none.
    elements_.reserve(placed);
    sectionStarts_.reserve(static_cast<std::size_t>(std::max(0, sections)) + 1);
    for (int section = 0; section < sections; ++section) {
        sectionStarts_.push_back(elements_.size());
        CollectionView& target = *view;
        // The delegate may answer each question with no value, which falls back to the layout's
        // property for that section alone.
        const EdgeInsets inset =
            (flow ? flow->collectionView_layout_insetForSectionAtIndex(target, *this, section) : std::nullopt)
                .value_or(sectionInset_);
        const double lineSpacing =
            (flow ? flow->collectionView_layout_minimumLineSpacingForSectionAtIndex(target, *this, section)
                  : std::nullopt)
                .value_or(minimumLineSpacing_);
        const double interitem = (flow ? flow->collectionView_layout_minimumInteritemSpacingForSectionAtIndex(
                                             target, *this, section)
                                       : std::nullopt)
                                     .value_or(minimumInteritemSpacing_);
        addSupplementary(
            kCollectionElementKindSectionHeader, section,
            (flow ? flow->collectionView_layout_referenceSizeForHeaderInSection(target, *this, section)
                  : std::nullopt)
                .value_or(headerReferenceSize_));

        const double start = vertical ? inset.left : inset.top;
        const double room = breadth - start - (vertical ? inset.right : inset.bottom);
        // The leading inset is added after the header, so section insets move the items but not
        // the header.
        position += vertical ? inset.top : inset.left;
        const int count = view->numberOfItemsInSection(section);
        std::vector<Size> sizes(static_cast<std::size_t>(count), itemSize_);
        for (int item = 0; item < count && flow; ++item) {
            // Sizes are gathered before lines are broken, so the delegate is asked once per item
            // in a pass although the loops below read each size several times.
            sizes[item] = flow->collectionView_layout_sizeForItemAtIndexPath(target, *this, {section, item})
                              .value_or(itemSize_);
        }
        // Each line takes its first item unconditionally, so an item longer than the room gets a
        // line to itself and the loop still advances. With room 300, items of 90 and spacing 10,
        // three items use 290 and a fourth would need 390, so it starts the next line.
        for (int first = 0; first < count;) {
            int last = first + 1;
            double used = along(sizes[first]);
            while (last < count && used + interitem + along(sizes[last]) <= room + kFitTolerance) {
                used += interitem + along(sizes[last]);
                ++last;
            }
            double thickness = 0;
            double lengths = 0;
            for (int item = first; item < last; ++item) {
                thickness = std::max(thickness, across(sizes[item]));
                lengths += along(sizes[item]);
            }
            // A line that another one follows is stretched to both ends: three items of 90 in 300
            // get gaps of (300 - 270) / 2 = 15. The section's last line keeps the minimum spacing.
            const bool justified = last < count && last - first > 1;
            const double even = last - first > 1 ? (room - lengths) / (last - first - 1) : 0;
            // A negative minimum lets items overlap only as far as they must to share a line.
            const double gap = justified ? even : std::max(interitem, std::min(0.0, even));
            double a = start;
            for (int item = first; item < last; ++item) {
                // Centres the item across its line: one 40 thick in a line of 60 starts 10 further
                // in.
                const double b = position + (thickness - across(sizes[item])) / 2;
                elements_.push_back(
                    {CollectionElementCategory::Cell, "", {section, item}, place(a, b, sizes[item])});
                a += along(sizes[item]) + gap;
            }
            // Line spacing goes only between lines. A section without items skips this loop and
            // takes up just its insets and strips.
            position += thickness + (last < count ? lineSpacing : 0);
            first = last;
        }
        position += vertical ? inset.bottom : inset.right;
        addSupplementary(
            kCollectionElementKindSectionFooter, section,
            (flow ? flow->collectionView_layout_referenceSizeForFooterInSection(target, *this, section)
                  : std::nullopt)
                .value_or(footerReferenceSize_));
    }
    contentSize_ = sizeOf(breadth, position);
    // A closing entry, so that the last section also ends where the next index begins.
    sectionStarts_.push_back(elements_.size());

    // Kept with the results because the extremes below hold y edges or x edges according to it,
    // and a rect query must read the same axis.
    preparedVertical_ = vertical;
    const auto near = [vertical](const Rect& frame) { return vertical ? frame.minY() : frame.minX(); };
    const auto far = [vertical](const Rect& frame) { return vertical ? frame.maxY() : frame.maxX(); };
    farthestUpTo_.resize(elements_.size());
    nearestFrom_.resize(elements_.size());
    // Centring leaves the edges unsorted: items 60, 40 and 60 thick in one line at 0 end at 60, 50
    // and 60. The running maximum 60, 60, 60 never decreases, which the binary search needs.
    double farthest = -std::numeric_limits<double>::infinity();
    for (std::size_t index = 0; index < elements_.size(); ++index) {
        farthest = std::max(farthest, far(elements_[index].frame));
        farthestUpTo_[index] = farthest;
    }
    // The same for the starts, taken from the back: 0, 10, 0 becomes 0, 0, 0. The loop tests the
    // unsigned index before decrementing it, so it ends after element 0.
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t index = elements_.size(); index-- > 0;) {
        nearest = std::min(nearest, near(elements_[index].frame));
        nearestFrom_[index] = nearest;
    }
}

// For three elements spanning 0-50, 50-100 and 100-150, the range 60 to 90 gives {1, 2}, the
// middle one alone. Elements that merely touch the range are kept as candidates.
std::pair<std::size_t, std::size_t> CollectionViewFlowLayout::candidatesAlongScroll(double from,
                                                                                    double to) const {
    // Before `first` every element ends before `from`; from `last` on every one starts after `to`.
    const auto first = std::lower_bound(farthestUpTo_.begin(), farthestUpTo_.end(), from);
    const auto last = std::upper_bound(nearestFrom_.begin(), nearestFrom_.end(), to);
    const auto begin = static_cast<std::size_t>(first - farthestUpTo_.begin());
    // If from lies beyond to, the second search can land before the first; the maximum then makes
    // the range empty instead of reversed.
    return {begin, std::max(begin, static_cast<std::size_t>(last - nearestFrom_.begin()))};
}

Size CollectionViewFlowLayout::collectionViewContentSize() {
    prepareIfNeeded();
    return contentSize_;
}

std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElementsInRect(
    const Rect& rect) {
    prepareIfNeeded();
    const auto [begin, end] = preparedVertical_ ? candidatesAlongScroll(rect.minY(), rect.maxY())
                                                : candidatesAlongScroll(rect.minX(), rect.maxX());
    std::vector<CollectionViewLayoutAttributes> found;
    // The candidates are only bounded along the scroll direction, so each frame is still tested
    // against the whole rect. The result keeps the layout order.
    std::copy_if(
        elements_.begin() + static_cast<std::ptrdiff_t>(begin),
        elements_.begin() + static_cast<std::ptrdiff_t>(end), std::back_inserter(found),
        [&rect](const CollectionViewLayoutAttributes& element) { return element.frame.intersects(rect); });
    return found;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(
    const IndexPath& indexPath) {
    return find("", indexPath);
}

std::optional<CollectionViewLayoutAttributes>
CollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind_atIndexPath(const std::string& kind,
                                                                                 const IndexPath& indexPath) {
    return find(kind, indexPath);
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::find(const std::string& kind,
                                                                             const IndexPath& indexPath) {
    prepareIfNeeded();
    // The starts hold one entry more than there are sections: with 3 sections there are 4, so
    // section 2 passes and 3 is refused. Negative sections need their own test, because -1
    // converted to unsigned and increased by 1 wraps to 0 and would pass.
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) + 1 >= sectionStarts_.size()) {
        return std::nullopt;
    }
    const auto sectionBegin =
        elements_.begin() + static_cast<std::ptrdiff_t>(sectionStarts_[indexPath.section]);
    const auto sectionEnd =
        elements_.begin() + static_cast<std::ptrdiff_t>(sectionStarts_[indexPath.section + 1]);
    const auto found =
        std::find_if(sectionBegin, sectionEnd, [&](const CollectionViewLayoutAttributes& element) {
            // The kind must match too, since a header, a footer and the first item of a section
            // share the index path {section, 0}.
            return element.representedElementKind == kind && element.indexPath == indexPath;
        });
    // An item number outside the section ends up here as well, so callers need not check it first.
    if (found == sectionEnd) {
        return std::nullopt;
    }
    return *found;
}

}  // namespace parlivo::ui
