/*
 * Checks where the flow layout puts items, headers and footers by attaching it to a collection
 * view and reading its attributes back. Counts supplies the sections, Sizes the values for single
 * items and sections, and the text helpers turn an element into one string, so that whole layouts
 * compare as lists. One test runs a table of layouts, one changes the layout and its grid between
 * queries, and one holds narrow queries against a scan of the whole content. A layout serves a
 * single grid, so a new grid needs a new layout.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include <functional>
#include <map>
#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

// Counts per section; cells are never asked for (only the layout is read).
class Counts : public CollectionViewDataSource {
  public:
    explicit Counts(std::vector<int> counts) : counts_(std::move(counts)) {}
    int numberOfSectionsInCollectionView(CollectionView&) override {
        return static_cast<int>(counts_.size());
    }
    int collectionView_numberOfItemsInSection(CollectionView&, int section) override {
        // Not bounds-checked: the section must be below the count that
        // numberOfSectionsInCollectionView() returns.
        return counts_[section];
    }
    std::shared_ptr<CollectionViewCell> collectionView_cellForItemAtIndexPath(CollectionView&,
                                                                              const IndexPath&) override {
        return CollectionViewCell::create();
    }

  private:
    std::vector<int> counts_;
};

// Per-item sizes and per-section values, where a case gives them.
class Sizes : public CollectionViewDelegateFlowLayout {
  public:
    // No entry means nullopt, and the layout then uses its own item size: in the case with headers
    // and footers, section 1 has no entry and its item comes out 50 × 50.
    std::optional<Size> collectionView_layout_sizeForItemAtIndexPath(CollectionView&, CollectionViewLayout&,
                                                                     const IndexPath& at) override {
        const auto found = items.find(at);
        return found == items.end() ? std::nullopt : std::optional<Size>(found->second);
    }
    std::optional<EdgeInsets> collectionView_layout_insetForSectionAtIndex(CollectionView&,
                                                                           CollectionViewLayout&,
                                                                           int section) override {
        const auto found = insets.find(section);
        return found == insets.end() ? std::nullopt : std::optional<EdgeInsets>(found->second);
    }
    std::optional<Size> collectionView_layout_referenceSizeForFooterInSection(CollectionView&,
                                                                              CollectionViewLayout&,
                                                                              int section) override {
        // An entry of {0, 0} differs from no entry: the first suppresses the footer of that
        // section, the second leaves the layout's own footer size in force.
        const auto found = footers.find(section);
        return found == footers.end() ? std::nullopt : std::optional<Size>(found->second);
    }
    std::map<IndexPath, Size> items;
    std::map<int, EdgeInsets> insets;
    std::map<int, Size> footers;
};

// Expected and actual elements pass through the same three helpers, so equal strings mean the same
// kind, place and frame, and a failure prints readable lines.
std::string item(int section, int row, const Rect& frame) {
    return "item " + toString(IndexPath{section, row}) + " " + toString(frame);
}
std::string header(int section, const Rect& frame) {
    return "header " + std::to_string(section) + " " + toString(frame);
}
std::string footer(int section, const Rect& frame) {
    return "footer " + std::to_string(section) + " " + toString(frame);
}

using CollectionViewFlowLayoutTest = parlivo::testing::SandboxTest;

TEST_F(CollectionViewFlowLayoutTest, LinesFillJustifyAndEndLeftAligned) {
    struct Case {
        const char* name;
        Size bounds;
        EdgeInsets contentInset;
        std::function<void(CollectionViewFlowLayout&, Sizes&)> set;
        std::vector<int> counts;
        std::vector<std::string> elements;
        Size contentSize;
    };
    const std::vector<Case> cases{
        {"three covers a line, the last line left-aligned",
         {320, 400},
         {},
         [](CollectionViewFlowLayout& flow, Sizes&) {
             // The insets leave 300 points. Three items with two gaps of 4 need 278, a fourth
             // would need 372. On a full line the spare 30 points are spread over the two gaps, 15
             // each, so x is 10, 115 and 220. The last line keeps the minimum gap, which puts its
             // second item at 10 + 90 + 4 = 104.
             flow.setItemSize({90, 135});
             flow.setMinimumInteritemSpacing(4);
             flow.setSectionInset({0, 10, 0, 10});
         },
         {5},
         {item(0, 0, {10, 0, 90, 135}), item(0, 1, {115, 0, 90, 135}), item(0, 2, {220, 0, 90, 135}),
          item(0, 3, {10, 145, 90, 135}), item(0, 4, {104, 145, 90, 135})},
         {320, 280}},
        {"horizontal: columns filled top to bottom",
         {300, 200},
         {},
         [](CollectionViewFlowLayout& flow, Sizes&) {
             // Size and spacings stay at their defaults, 50 × 50 and 10. Of the 200 points of
             // height the insets leave 180; three items take 150, and the other 30 make two gaps
             // of 15, so y is 10, 75 and 140. Columns start 60 apart.
             flow.setScrollDirection(CollectionViewScrollDirection::Horizontal);
             flow.setSectionInset({10, 0, 10, 0});
         },
         {7},
         {item(0, 0, {0, 10, 50, 50}), item(0, 1, {0, 75, 50, 50}), item(0, 2, {0, 140, 50, 50}),
          item(0, 3, {60, 10, 50, 50}), item(0, 4, {60, 75, 50, 50}), item(0, 5, {60, 140, 50, 50}),
          item(0, 6, {120, 10, 50, 50})},
         {170, 200}},
        {"headers, footers and items centred in their line",
         {320, 400},
         {},
         [](CollectionViewFlowLayout& flow, Sizes& sizes) {
             // Only the height of a header or footer counts in a vertical layout; the widths 999
             // and 0 both come out as the full 320. The first line is 40 tall, so the item of
             // height 20 sits 10 lower, at 30 + 10 = 40.
             flow.setHeaderReferenceSize({999, 30});
             flow.setFooterReferenceSize({0, 5});
             sizes.items = {{{0, 0}, {100, 20}}, {{0, 1}, {100, 40}}};
             sizes.footers = {{1, {0, 0}}};
         },
         {2, 1},
         {header(0, {0, 0, 320, 30}), item(0, 0, {0, 40, 100, 20}), item(0, 1, {110, 30, 100, 40}),
          footer(0, {0, 70, 320, 5}), header(1, {0, 75, 320, 30}), item(1, 0, {0, 105, 50, 50})},
         {320, 155}},
        {"a wide item alone on its line, insets of the section and the content",
         {200, 400},
         {0, 10, 0, 10},
         [](CollectionViewFlowLayout&, Sizes& sizes) {
             // The content insets reduce the width from 200 to 180 and the section's to 170, so an
             // item 200 wide never fits. It still gets a line of its own and keeps its size. The
             // next line starts at 5 + 30 + 10 = 45, and the content ends at 45 + 30 + 5 = 80.
             sizes.items = {{{0, 0}, {200, 30}}, {{0, 1}, {50, 30}}, {{0, 2}, {50, 30}}};
             sizes.insets = {{0, {5, 5, 5, 5}}};
         },
         {3},
         {item(0, 0, {5, 5, 200, 30}), item(0, 1, {5, 45, 50, 30}), item(0, 2, {65, 45, 50, 30})},
         {180, 80}},
        {"horizontal headers are strips at the section's start",
         {300, 100},
         {},
         [](CollectionViewFlowLayout& flow, Sizes&) {
             // Along the scroll direction the header's width counts and its height is stretched to
             // the 100 points of the grid. Section 0 takes 20 + 50 = 70, so the next header starts
             // at x = 70.
             flow.setScrollDirection(CollectionViewScrollDirection::Horizontal);
             flow.setHeaderReferenceSize({20, 999});
             flow.setMinimumInteritemSpacing(0);
         },
         {2, 1},
         {header(0, {0, 0, 20, 100}), item(0, 0, {20, 0, 50, 50}), item(0, 1, {20, 50, 50, 50}),
          header(1, {70, 0, 20, 100}), item(1, 0, {90, 0, 50, 50})},
         {140, 100}},
    };
    for (const Case& c : cases) {
        // Made anew for every case, because a layout that already belongs to one grid is refused
        // by another.
        auto flow = std::make_shared<CollectionViewFlowLayout>();
        auto grid = CollectionView::create({{0, 0}, c.bounds}, flow);
        grid->setContentInset(c.contentInset);
        auto counts = std::make_shared<Counts>(c.counts);
        auto sizes = std::make_shared<Sizes>();
        c.set(*flow, *sizes);
        grid->setDataSource(counts);
        grid->setDelegate(sizes);
        std::vector<std::string> elements;
        // The rectangle runs from -1000 to 4000 both ways and so covers the content of each case.
        // The order of the returned elements is part of the comparison.
        for (const auto& element : flow->layoutAttributesForElementsInRect({-1000, -1000, 5000, 5000})) {
            if (element.category == CollectionElementCategory::Cell) {
                elements.push_back(item(element.indexPath.section, element.indexPath.item(), element.frame));
            } else if (element.representedElementKind == kCollectionElementKindSectionHeader) {
                elements.push_back(header(element.indexPath.section, element.frame));
            } else {
                elements.push_back(footer(element.indexPath.section, element.frame));
            }
        }
        EXPECT_EQ(elements, c.elements) << c.name;
        EXPECT_EQ(flow->collectionViewContentSize(), c.contentSize) << c.name;
    }
}

TEST_F(CollectionViewFlowLayoutTest, AnswersFollowChangesAndQueriesByPlace) {
    auto flow = std::make_shared<CollectionViewFlowLayout>();
    auto grid = CollectionView::create({0, 0, 320, 100}, flow);
    auto counts = std::make_shared<Counts>(std::vector<int>{4});
    grid->setDataSource(counts);
    // Four items with gaps of 10 need 230 of the 320 points. Their single line counts as the last
    // one, so it is not justified and item 3 starts at 3 × 60 = 180.
    EXPECT_EQ(flow->layoutAttributesForItemAtIndexPath({0, 3})->frame,
              (Rect{180, 0, 50, 50}));  // one line, the last
    EXPECT_EQ(flow->layoutAttributesForItemAtIndexPath({0, 4}), std::nullopt);
    EXPECT_EQ(flow->layoutAttributesForSupplementaryViewOfKind_atIndexPath(
                  kCollectionElementKindSectionHeader, {0, 0}),
              std::nullopt);
    // Two items of 150 now fill a line, and the spare 20 points form the gap: x = 170. Items 2 and
    // 3 are on the last line, where the gap stays 10: x = 160. No reload is needed between the
    // change and the query.
    flow->setItemSize({150, 40});
    EXPECT_EQ(flow->layoutAttributesForItemAtIndexPath({0, 1})->frame, (Rect{170, 0, 150, 40}));  // justified
    EXPECT_EQ(flow->layoutAttributesForItemAtIndexPath({0, 3})->frame, (Rect{160, 50, 150, 40}));
    grid->setFrame({0, 0, 160, 100});  // one a line
    grid->layoutIfNeeded();
    EXPECT_EQ(flow->layoutAttributesForItemAtIndexPath({0, 3})->frame, (Rect{0, 150, 150, 40}));
    // The band covers y from 45 to 55. Item 0 ends at 40 and item 1 starts at 50, so just one item
    // is touched.
    const auto inRect = flow->layoutAttributesForElementsInRect({0, 45, 160, 10});
    ASSERT_EQ(inRect.size(), 1u);
    EXPECT_EQ(inRect[0].indexPath, (IndexPath{0, 1}));

    // The layout is already attached to the grid above, which is a logic error; a missing layout
    // is an invalid argument instead.
    EXPECT_THROW(CollectionView::create({0, 0, 10, 10}, flow), std::logic_error);
    EXPECT_THROW(CollectionView::create({0, 0, 10, 10}, nullptr), std::invalid_argument);
}

TEST_F(CollectionViewFlowLayoutTest, QueriesOfManySectionsFindWhatAWholeScanFinds) {
    // Lines mixing short and tall items (centred across the line, so their tops are not in
    // order), with headers and footers, in both directions; every window of the content is
    // compared with a scan of everything.
    for (const auto direction :
         {CollectionViewScrollDirection::Vertical, CollectionViewScrollDirection::Horizontal}) {
        SCOPED_TRACE(direction == CollectionViewScrollDirection::Vertical ? "vertical" : "horizontal");
        auto flow = std::make_shared<CollectionViewFlowLayout>();
        flow->setScrollDirection(direction);
        flow->setHeaderReferenceSize({30, 30});
        flow->setFooterReferenceSize({12, 12});
        flow->setMinimumLineSpacing(4);
        flow->setMinimumInteritemSpacing(-2);
        auto grid = CollectionView::create({0, 0, 210, 210}, flow);
        auto counts = std::make_shared<Counts>(std::vector<int>(60, 17));
        auto sizes = std::make_shared<Sizes>();
        for (int section = 0; section < 60; ++section) {
            for (int row = 0; row < 17; ++row) {
                const double side = row % 3 == 1 ? 44 : 30;
                sizes->items[{section, row}] = {side, side};
            }
        }
        grid->setDataSource(counts);
        grid->setDelegate(sizes);
        const auto everything = flow->layoutAttributesForElementsInRect({-1e6, -1e6, 2e6, 2e6});
        // A section has 17 items, a header and a footer. The reference list has to be complete
        // before anything is compared with it.
        ASSERT_EQ(everything.size(), 60u * 19);
        const bool vertical = direction == CollectionViewScrollDirection::Vertical;
        const double length =
            vertical ? flow->collectionViewContentSize().height : flow->collectionViewContentSize().width;
        // Windows are 61 long and 37 apart, so neighbours overlap by 24 points. They start 50
        // before the content and run past its end, which covers the edges too.
        for (double at = -50; at < length + 50; at += 37) {
            const Rect window = vertical ? Rect{0, at, 210, 61} : Rect{at, 0, 61, 210};
            std::vector<std::string> scanned;
            for (const auto& element : everything) {
                if (element.frame.intersects(window)) {
                    // The kind is part of the string because a header and an item can share an
                    // index path. Filtering keeps the order of the full list, so the query must
                    // return its elements in that order as well.
                    scanned.push_back(element.representedElementKind + toString(element.indexPath));
                }
            }
            std::vector<std::string> found;
            for (const auto& element : flow->layoutAttributesForElementsInRect(window)) {
                found.push_back(element.representedElementKind + toString(element.indexPath));
            }
            EXPECT_EQ(found, scanned) << at;
        }
        // The last element is the footer of section 59, so the one before it is that section's
        // item 16.
        EXPECT_EQ(flow->layoutAttributesForItemAtIndexPath({59, 16})->frame,
                  everything[everything.size() - 2].frame);
        EXPECT_EQ(flow->layoutAttributesForItemAtIndexPath({60, 0}), std::nullopt);
        EXPECT_EQ(flow->layoutAttributesForItemAtIndexPath({-1, 0}), std::nullopt);
    }
}

}  // namespace
}  // namespace parlivo::ui
