/*
 * Puts a collection view into a test window and checks which cells it makes, reuses, selects and
 * scrolls to. Shelf answers the counts and dequeues the views, Picks allows or refuses selections,
 * and both log what they are asked, so a test can compare the grid's questions with what is
 * visible. When the contents change, a test sets the shelf's counts and then tells the grid, by a
 * reload or an update whose numbers must agree with them. Taps travel through the window's touch
 * dispatch rather than straight to the grid.
 */
#include "platform/ui/CollectionView.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/TouchDispatch.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

using testing::makeWindow;

// A cover of the shelf: counts how often it is reused.
class CoverCell : public CollectionViewCell {
  public:
    using CollectionViewCell::CollectionViewCell;
    void prepareForReuse() override {
        // The base class keeps its own part of the reset; the counter comes on top of it.
        CollectionViewCell::prepareForReuse();
        ++reuses;
    }
    int reuses = 0;
};

// Numbered items in sections, each with a header; logs the items it is asked for.
class Shelf : public CollectionViewDataSource {
  public:
    int numberOfSectionsInCollectionView(CollectionView&) override { return static_cast<int>(counts.size()); }
    int collectionView_numberOfItemsInSection(CollectionView&, int section) override {
        return counts[section];
    }
    std::shared_ptr<CollectionViewCell> collectionView_cellForItemAtIndexPath(CollectionView& grid,
                                                                              const IndexPath& at) override {
        // Logged before the dequeue, so the list shows the order in which the grid asked, and a
        // test can clear it to see only what a later step needs.
        asked.push_back(at);
        ++made;
        return grid.dequeueReusableCellWithReuseIdentifier_forIndexPath("cover", at);
    }
    std::shared_ptr<CollectionReusableView> collectionView_viewForSupplementaryElementOfKind_atIndexPath(
        CollectionView& grid, const std::string& kind, const IndexPath& at) override {
        // The identifier is registered for section headers only, so a request for another kind
        // would throw here.
        return grid.dequeueReusableSupplementaryViewOfKind_withReuseIdentifier_forIndexPath(kind,
                                                                                            "headerView", at);
    }
    std::vector<int> counts;
    std::vector<IndexPath> asked;
    int made = 0;
};

class Picks : public CollectionViewDelegate {
  public:
    bool collectionView_shouldSelectItemAtIndexPath(CollectionView&, const IndexPath& at) override {
        // Logged before the answer is worked out, so a refused item leaves a "should" entry with
        // no "did" after it.
        calls.push_back("should " + toString(at));
        return !refused.count(at);
    }
    void collectionView_didSelectItemAtIndexPath(CollectionView&, const IndexPath& at) override {
        calls.push_back("did " + toString(at));
    }
    void collectionView_didDeselectItemAtIndexPath(CollectionView&, const IndexPath& at) override {
        calls.push_back("deselect " + toString(at));
    }
    std::set<IndexPath> refused;
    std::vector<std::string> calls;
};

// Both ends are included: items(0, 6, 11) gives six paths.
std::vector<IndexPath> items(int section, int first, int last) {
    std::vector<IndexPath> paths;
    for (int item = first; item <= last; ++item) {
        paths.push_back({section, item});
    }
    return paths;
}

// A grid 320 × 200 of 100 × 100 items: three a line, lines 110 apart.
class CollectionViewTest : public parlivo::testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        flow->setItemSize({100, 100});
        window->addSubview(grid);
        // Both registrations have to come before the layout pass at the end, which makes the first
        // cells: dequeuing an identifier that is not registered throws.
        grid->registerClass_forCellWithReuseIdentifier<CoverCell>("cover");
        grid->registerClass_forSupplementaryViewOfKind_withReuseIdentifier<CollectionReusableView>(
            kCollectionElementKindSectionHeader, "headerView");
        grid->setDelegate(picks);
        shelf->counts = {30};
        grid->setDataSource(shelf);
        window->layoutIfNeeded();
    }
    // Taps the middle of the item, converted from the grid's coordinates to the window's. The
    // layout pass comes first so that the frame and the cells are up to date; the item has to be
    // scrolled into view, or the tap lands outside the grid.
    void tapItem(const IndexPath& at) {
        window->layoutIfNeeded();
        const Rect frame = grid->layoutAttributesForItemAtIndexPath(at)->frame;
        TouchDispatch::tap(*window, grid->convertRect_toView(frame, nullptr).center());
    }

    std::shared_ptr<testing::TestWindow> window = makeWindow();
    // Has to stay above grid: members are initialised in the order of declaration, and grid is
    // created with this layout.
    std::shared_ptr<CollectionViewFlowLayout> flow = std::make_shared<CollectionViewFlowLayout>();
    std::shared_ptr<CollectionView> grid = CollectionView::create({0, 0, 320, 200}, flow);
    std::shared_ptr<Shelf> shelf = std::make_shared<Shelf>();
    std::shared_ptr<Picks> picks = std::make_shared<Picks>();
};

TEST_F(CollectionViewTest, OnlyVisibleItemsHaveCellsAndScrollingReusesThem) {
    EXPECT_EQ(grid->contentSize(), (Size{320, 10 * 100 + 9 * 10}));
    EXPECT_EQ(grid->indexPathsForVisibleItems(), items(0, 0, 5));
    EXPECT_EQ(grid->cellForItemAtIndexPath({0, 6}), nullptr);
    EXPECT_EQ(grid->cellForItemAtIndexPath({0, 4})->frame(), (Rect{110, 110, 100, 100}));

    shelf->asked.clear();
    grid->scrollBy({0, 220});  // lines 2 and 3
    EXPECT_EQ(grid->indexPathsForVisibleItems(), items(0, 6, 11));
    EXPECT_EQ(shelf->asked, items(0, 6, 11));
    EXPECT_EQ(grid->cellForItemAtIndexPath({0, 0}), nullptr);
    for (const auto& cell : grid->visibleCells()) {
        // One reuse per cell proves that the six cells were taken over from the items that left,
        // and each was reset exactly once.
        EXPECT_EQ(std::dynamic_pointer_cast<CoverCell>(cell)->reuses, 1);
        EXPECT_EQ(cell->reuseIdentifier(), "cover");
    }
    // Cells waiting for reuse must not pile up as subviews.
    EXPECT_EQ(grid->subviews().size(), 6u);

    grid->scrollToItemAtIndexPath_atScrollPosition_animated({0, 29}, CollectionViewScrollPosition::Bottom,
                                                            false);
    EXPECT_EQ(grid->contentOffset().y, 1090 - 200);
    EXPECT_NE(grid->cellForItemAtIndexPath({0, 29}), nullptr);
    // Points are in content coordinates. Item 29 covers x from 220 to 320 and y from 990 to 1090;
    // x = 105 falls into the gap between 100 and 110.
    EXPECT_EQ(grid->indexPathForItemAtPoint({250, 1050}), (IndexPath{0, 29}));
    EXPECT_EQ(grid->indexPathForItemAtPoint({105, 1050}), std::nullopt);  // between items
}

// What a screen sets up before it shows reaches the first cells made.
TEST_F(CollectionViewTest, OutsideAWindowItemsSetInCodeWaitForTheLayoutPass) {
    grid->removeFromSuperview();
    shelf->asked.clear();
    // Without a window the offset and the selection change at once, but no cell is asked for.
    // Adding the grid back and laying it out then asks just for the items at the new offset, and
    // the selected one gets its state as its cell is made.
    grid->selectItemAtIndexPath_animated_scrollPosition(IndexPath{0, 20}, false,
                                                        CollectionViewScrollPosition::CenteredVertically);
    EXPECT_EQ(grid->contentOffset().y, 660 + 50 - 100);  // line 6 in the middle
    EXPECT_TRUE(shelf->asked.empty());
    EXPECT_EQ(grid->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 20}}));

    window->addSubview(grid);
    window->layoutIfNeeded();
    EXPECT_EQ(shelf->asked, items(0, 15, 23));
    EXPECT_TRUE(grid->cellForItemAtIndexPath({0, 20})->isSelected());
}

TEST_F(CollectionViewTest, HeadersAreAskedForWhenTheLayoutHasThem) {
    EXPECT_EQ(grid->supplementaryViewForElementKind_atIndexPath(kCollectionElementKindSectionHeader, {0, 0}),
              nullptr);
    // The width of 0 is ignored and the header spans the grid. Section 0 takes 40 + 100 points, so
    // the second header starts at 140 and its items at 180, still within the 200 visible.
    flow->setHeaderReferenceSize({0, 40});
    shelf->counts = {2, 2};
    grid->reloadData();
    const auto second =
        grid->supplementaryViewForElementKind_atIndexPath(kCollectionElementKindSectionHeader, {1, 0});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->frame(), (Rect{0, 140, 320, 40}));
    EXPECT_EQ(second->reuseIdentifier(), "headerView");
    EXPECT_EQ(grid->cellForItemAtIndexPath({1, 0})->frame(), (Rect{0, 180, 100, 100}));
    // A registration holds for one kind and one identifier together: the known identifier fails
    // for a footer, and an unknown one fails for cells.
    EXPECT_THROW(grid->dequeueReusableSupplementaryViewOfKind_withReuseIdentifier_forIndexPath(
                     kCollectionElementKindSectionFooter, "headerView", {0, 0}),
                 std::logic_error);
    EXPECT_THROW(grid->dequeueReusableCellWithReuseIdentifier_forIndexPath("book", {0, 0}), std::logic_error);
}

TEST_F(CollectionViewTest, TapsSelectItemsAsTheDelegateAllows) {
    tapItem({0, 1});
    tapItem({0, 4});
    // Refusing an item leaves the earlier selection alone, so item 4 stays selected and no
    // deselect call is logged.
    picks->refused = {{0, 5}};
    tapItem({0, 5});
    // With single selection the old item is deselected after the new one has been allowed and
    // before its "did" call.
    EXPECT_EQ(picks->calls, (std::vector<std::string>{"should [0, 1]", "did [0, 1]", "should [0, 4]",
                                                      "deselect [0, 1]", "did [0, 4]", "should [0, 5]"}));
    EXPECT_EQ(grid->indexPathsForSelectedItems(), items(0, 4, 4));
    EXPECT_TRUE(grid->cellForItemAtIndexPath({0, 4})->isSelected());
    EXPECT_FALSE(grid->cellForItemAtIndexPath({0, 5})->isHighlighted());

    picks->calls.clear();
    // Item 4 is still selected from before. Tapping item 0 now adds to the selection, and tapping
    // item 4 again removes it without a "should" question.
    grid->setAllowsMultipleSelection(true);
    tapItem({0, 0});
    tapItem({0, 4});
    EXPECT_EQ(picks->calls, (std::vector<std::string>{"should [0, 0]", "did [0, 0]", "deselect [0, 4]"}));
    EXPECT_EQ(grid->indexPathsForSelectedItems(), items(0, 0, 0));

    // A control covering the cell keeps its taps, as the shelf's covers do.
    picks->calls.clear();
    int presses = 0;
    auto cover = Control::create({0, 0, 100, 100});
    cover->addTarget(cover, TouchUpInside, [&](Control&) { ++presses; });
    grid->cellForItemAtIndexPath({0, 2})->contentView()->addSubview(cover);
    tapItem({0, 2});
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(picks->calls.empty());

    // No path means that the selection is cleared. Neither this nor the next selection made in
    // code reaches the delegate, so the calls stay empty to the end.
    grid->selectItemAtIndexPath_animated_scrollPosition(std::nullopt, false,
                                                        CollectionViewScrollPosition::None);
    EXPECT_TRUE(grid->indexPathsForSelectedItems().empty());
    grid->selectItemAtIndexPath_animated_scrollPosition(IndexPath{0, 20}, false,
                                                        CollectionViewScrollPosition::CenteredVertically);
    EXPECT_EQ(grid->contentOffset().y, 660 + 50 - 100);
    EXPECT_TRUE(grid->cellForItemAtIndexPath({0, 20})->isSelected());
    EXPECT_TRUE(picks->calls.empty());
}

TEST_F(CollectionViewTest, HorizontalScrollPositionsPlaceTheItemWithinTheInsets) {
    // One item a column, columns 110 apart: 3290 wide, with 20 points of inset at the left and
    // 30 at the right.
    flow->setScrollDirection(CollectionViewScrollDirection::Horizontal);
    grid->setContentInset({0, 20, 0, 30});
    struct Case {
        int item;
        CollectionViewScrollPosition position;
        double offset;
    };
    // Item 10 covers x from 1100 to 1200, and the insets leave 20 to 290 of the grid's width. Left
    // gives 1100 - 20 = 1080, the centre 1150 - 155 = 995, and Right 1200 - 290 = 910. The last
    // two cases hit the limits: 3190 - 20 = 3170 is cut to 3290 + 30 - 320 = 3000, and 100 - 290 =
    // -190 is raised to -20.
    for (const Case& c : {Case{10, CollectionViewScrollPosition::Left, 1080},
                          Case{10, CollectionViewScrollPosition::CenteredHorizontally, 995},
                          Case{10, CollectionViewScrollPosition::Right, 910},
                          Case{29, CollectionViewScrollPosition::Left, 3000},
                          Case{0, CollectionViewScrollPosition::Right, -20}}) {
        grid->scrollToItemAtIndexPath_atScrollPosition_animated({0, c.item}, c.position, false);
        EXPECT_EQ(grid->contentOffset().x, c.offset) << c.item;
        EXPECT_EQ(grid->contentOffset().y, 0) << c.item;
        EXPECT_NE(grid->cellForItemAtIndexPath({0, c.item}), nullptr) << c.item;
    }
}

TEST_F(CollectionViewTest, UpdatesKeepCellsAndSelectionAndCheckCounts) {
    grid->selectItemAtIndexPath_animated_scrollPosition(IndexPath{0, 4}, false,
                                                        CollectionViewScrollPosition::None);
    const auto fifth = grid->cellForItemAtIndexPath({0, 4});

    shelf->asked.clear();
    // Only the reloaded item is asked for again; its neighbours keep their cell objects.
    grid->reloadItemsAtIndexPaths({{0, 2}});
    EXPECT_EQ(shelf->asked, items(0, 2, 2));
    EXPECT_EQ(grid->cellForItemAtIndexPath({0, 4}), fifth);

    // One deletion from 30 leaves 29, but the data source still answers 30. The mismatch throws,
    // and the grid's count stays as it was.
    EXPECT_THROW(grid->deleteItemsAtIndexPaths({{0, 0}}), std::logic_error);  // the shelf still has 30
    EXPECT_EQ(grid->numberOfItemsInSection(0), 30);

    shelf->asked.clear();
    bool finished = false;
    // Deletions name places before the update and insertions places after it: 30 - 1 + 1 matches
    // the shelf's 30. Items 1 to 29 move down by one place, so the cell and the selection of item
    // 4 follow to item 3.
    grid->performBatchUpdates_completion(
        [&] {
            shelf->counts = {30};
            grid->deleteItemsAtIndexPaths({{0, 0}});
            grid->insertItemsAtIndexPaths({{0, 29}});
        },
        [&](bool done) { finished = done; });
    // The completion is not called inside the update but from the main loop, so it has to be run
    // before the flag can change.
    EXPECT_FALSE(finished);
    EXPECT_EQ(grid->cellForItemAtIndexPath({0, 3}), fifth);
    EXPECT_EQ(fifth->frame(), (Rect{0, 110, 100, 100}));
    EXPECT_EQ(grid->indexPathsForSelectedItems(), items(0, 3, 3));
    // Old item 6 moves to place 5, which is visible and had no cell for it; the other five visible
    // items bring their cells along.
    EXPECT_EQ(shelf->asked, items(0, 5, 5));  // moved up into view
    MainLoop::main().runPending();
    EXPECT_TRUE(finished);

    // The offset comes back within content that shrank.
    grid->setContentOffset({0, 890});
    shelf->counts = {3};
    grid->reloadData();
    // Three items fill a single line of 100 points, less than the grid's height, so the only valid
    // offset is 0 and the old 890 must not survive the reload.
    EXPECT_EQ(grid->indexPathsForVisibleItems(), items(0, 0, 2));
    EXPECT_EQ(grid->contentOffset().y, 0);
}

}  // namespace
}  // namespace parlivo::ui
