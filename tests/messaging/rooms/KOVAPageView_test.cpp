/*
 * Checks the paged scroll view: which pages it keeps loaded, how it clamps and settles, what it
 * tells its delegate, and how page scrolling shares gestures with tables inside a page. Small data
 * sources supply the pages and count how often they are asked, while a delegate records the
 * events. The fixture puts the page view on a screen, loads it and lets it settle, and each test
 * then scrolls, resizes or swipes and compares the current page, offset and loaded views. The page
 * width is 320 except where a test changes it, so page i is expected at i × 320.
 */
#include "messaging/rooms/views/KOVAPageView.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "messaging/rooms/views/KOVAPageScrollView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

// Pages labelled "page <i>", each the same view every time it is asked for.
class NumberedPages : public KOVAPageViewDataSource {
  public:
    // The views are made once and kept, so a test can check the superview of a page even after the
    // page view has let go of it.
    explicit NumberedPages(int count) : count(count) {
        for (int index = 0; index < count; ++index) {
            views.push_back(ui::Label::create());
            views.back()->setText("page " + std::to_string(index));
        }
    }
    int numberOfPages(KOVAPageView&) override {
        // Tests take a rise in this tally as the sign that the page view has reloaded.
        ++countAsked;
        return count;
    }
    std::shared_ptr<ui::View> pageView_viewInPage(KOVAPageView&, int index) override {
        // at() throws for an index outside the pages, so a page view that asks beyond its bounds
        // can't go unnoticed.
        return views.at(static_cast<std::size_t>(index));
    }

    const int count;
    int countAsked = 0;
    std::vector<std::shared_ptr<ui::Label>> views;
};

class PageEvents : public KOVAPageViewDelegate {
  public:
    void pageViewScrollEnd_currentIndex_totolPages(KOVAPageView&, int currentIndex, int totolPages) override {
        // Kept in order and never cleared, so tests read the last entry or compare the length with
        // an earlier one.
        scrollEnds.push_back({currentIndex, totolPages});
    }
    void pageViewDidScroll(KOVAPageView&) override { ++didScroll; }

    std::vector<std::pair<int, int>> scrollEnds;
    int didScroll = 0;
};

// A 320 × 400 page view on a plain screen.
class KOVAPageViewTest : public ScreenTest {
  protected:
    void showPages(int count, ui::Rect frame = {{0, 0}, {320, 400}}) {
        pages = std::make_shared<NumberedPages>(count);
        showPagesOf(pages, frame);
    }
    // Sets the data source and delegate first, then shows the view and reloads, so the pages are
    // laid out by the time this returns. It leaves the pages member alone, and loadedPages works
    // only after showPages.
    void showPagesOf(const std::shared_ptr<KOVAPageViewDataSource>& dataSource,
                     ui::Rect frame = {{0, 0}, {320, 400}}) {
        pageView = ui::make<KOVAPageView>(frame);
        pageView->setDataSource(dataSource);
        pageView->setPageViewDelegate(events);
        auto screen = std::make_shared<ui::ViewController>();
        screen->view()->addSubview(pageView);
        show(screen);
        pageView->reloadData();
        driver.settle();
    }

    // The pages held by the page view, checked against its scroll view's subviews and frames.
    std::set<int> loadedPages() const {
        std::set<int> loaded;
        for (int index = 0; index < pages->count; ++index) {
            const auto view = pageView->viewAtIndex(index);
            // viewAtIndex and the scroll view's subviews must agree in both directions: a page
            // held but not shown fails here, and so does one still shown after being let go.
            const bool inScrollView = pages->views[static_cast<std::size_t>(index)]->superview() ==
                                      std::static_pointer_cast<ui::View>(pageView->scrollView());
            EXPECT_EQ(view != nullptr, inScrollView) << "page " << index;
            if (view) {
                // The fixed 320 ties this helper to pages of the default width; tests at another
                // width check their frames themselves.
                EXPECT_EQ(view->frame().origin.x, index * 320.0);
                EXPECT_EQ(view->frame().size.width, 320.0);
                loaded.insert(index);
            }
        }
        return loaded;
    }

    std::shared_ptr<NumberedPages> pages;
    std::shared_ptr<PageEvents> events = std::make_shared<PageEvents>();
    std::shared_ptr<KOVAPageView> pageView;
};

TEST_F(KOVAPageViewTest, OnlyTheCurrentPageAndItsNeighboursAreLoaded) {
    // Page 9 of 5 is clamped to 4, whose only neighbour is 3. With no pages at all the view stays
    // on page 0, loads nothing and has a content width of 0.
    const struct {
        int count;
        int page;
        std::set<int> loaded;
        int shown;  // the page the view settles on
    } cases[] = {
        {3, 0, {0, 1}, 0}, {3, 2, {1, 2}, 2}, {5, 2, {1, 2, 3}, 2},
        {5, 9, {3, 4}, 4}, {1, 0, {0}, 0},    {0, 0, {}, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::Message() << row.count << " pages, page " << row.page);
        showPages(row.count);
        pageView->scrollToPage(row.page);
        driver.settle();
        EXPECT_EQ(pageView->currentPage(), row.shown);
        EXPECT_EQ(loadedPages(), row.loaded);
        EXPECT_EQ(pageView->scrollView()->contentOffset().x, row.shown * 320.0);
        EXPECT_EQ(pageView->scrollView()->contentSize().width, row.count * 320.0);
        ASSERT_FALSE(events->scrollEnds.empty());
        // The recorder is shared by all rows, but consecutive rows differ in page or count, so the
        // last entry must come from this row; with no pages it is (0, 0).
        EXPECT_EQ(events->scrollEnds.back(), std::make_pair(row.shown, row.count));
    }
    // The view left from the last row has no pages, so both indexes lie outside it and must give
    // null instead of reaching the data source.
    EXPECT_EQ(pageView->viewAtIndex(-1), nullptr);
    EXPECT_EQ(pageView->viewAtIndex(5), nullptr);
}

TEST_F(KOVAPageViewTest, MovingTwoPagesUnloadsThePageLeftBehind) {
    showPages(3);
    ASSERT_EQ(loadedPages(), (std::set<int>{0, 1}));
    pageView->scrollToPage(2);
    driver.settle();
    EXPECT_EQ(loadedPages(), (std::set<int>{1, 2}));
    // The data source still owns the label, so a null superview shows that it was taken out of the
    // scroll view and not merely forgotten.
    EXPECT_EQ(pages->views[0]->superview(), nullptr);
    EXPECT_TRUE(driver.exists("page 2"));
}

TEST_F(KOVAPageViewTest, ScrollingToTheShownPageReloadsOnlyForPageZero) {
    // From 2 to 2 nothing is asked again, while 0 to 0 reloads; the other two rows change the page
    // and therefore reload.
    const struct {
        int from;
        int to;
        bool reloads;
    } cases[] = {{0, 0, true}, {2, 2, false}, {1, 2, true}, {2, 0, true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::Message() << row.from << " -> " << row.to);
        showPages(3);
        pageView->scrollToPage(row.from);
        // Taken after the move to the starting page and with no settling before the next check, so
        // only the work done inside the second scrollToPage counts.
        const int asked = pages->countAsked;
        pageView->scrollToPage(row.to);
        EXPECT_EQ(pages->countAsked > asked, row.reloads);
        EXPECT_EQ(pageView->currentPage(), row.to);
    }
}

TEST_F(KOVAPageViewTest, PageInBoundClampsAndAMaxBelowMinCountsAsMin) {
    // In the last two rows the maximum of 1 lies below the minimum of 4, and both 3 and 0 come out
    // as 4.
    const struct {
        int value, min, max, bounded;
    } cases[] = {{5, 0, 2, 2}, {-1, 0, 2, 0}, {1, 0, 2, 1}, {3, 4, 1, 4}, {0, 4, 1, 4}};
    for (const auto& row : cases) {
        EXPECT_EQ(KOVAPageView::pageInBound_min_max(row.value, row.min, row.max), row.bounded)
            << row.value << " in " << row.min << "…" << row.max;
    }
}

TEST_F(KOVAPageViewTest, AUserDragMovesOnePageAndTellsTheDelegate) {
    showPages(3);
    // Loading the pages has already recorded scroll ends, so the test needs a new entry and not
    // just any.
    const int endsBefore = static_cast<int>(events->scrollEnds.size());

    // The drag covers 200 of the 320 points of a page; the view must not rest in between but
    // settle on page 1.
    ASSERT_TRUE(driver.scroll(pageView->scrollView(), {200, 0}));

    EXPECT_EQ(pageView->currentPage(), 1);
    // The middle page has a neighbour on each side, so all three pages are loaded.
    EXPECT_EQ(loadedPages(), (std::set<int>{0, 1, 2}));
    EXPECT_GT(events->didScroll, 0);
    ASSERT_GT(static_cast<int>(events->scrollEnds.size()), endsBefore);
    EXPECT_EQ(events->scrollEnds.back(), std::make_pair(1, 3));
    EXPECT_TRUE(driver.exists("page 1"));
}

// Before its first layout the view has no width: a scroll then is page 0, not the result of
// a division by zero.
TEST_F(KOVAPageViewTest, AScrollBeforeTheViewHasAWidthStaysOnPageZero) {
    showPages(3, {{0, 0}, {0, 400}});
    const int heard = events->didScroll;

    // With a width of 0 the usual offset divided by width, here 50 / 0, has no answer, so the view
    // has to check the width first. It also keeps the delegate out of it.
    pageView->scrollView()->setContentOffset({50, 0});

    EXPECT_EQ(pageView->currentPage(), 0);
    EXPECT_EQ(events->didScroll, heard);

    // The first real width must lay the pages out without another reloadData: pages 0 and 1 are
    // loaded and the content is 3 × 320 = 960 wide.
    pageView->setFrame({{0, 0}, {320, 400}});
    driver.settle();
    EXPECT_EQ(loadedPages(), (std::set<int>{0, 1}));
    EXPECT_EQ(pageView->scrollView()->contentSize().width, 960);
}

TEST_F(KOVAPageViewTest, ARotationKeepsThePageShownAtTheNewWidth) {
    showPages(3);
    pageView->scrollToPage(2);
    driver.settle();
    const int heard = events->didScroll;

    // The calls follow the order of a rotation: the announcement while the old size still holds,
    // then the new frame, then the animation step. The page has to be remembered before the width
    // changes, since the old offset of 640 would mean another page at the new width.
    pageView->willRotateToInterfaceOrientation_duration(ui::InterfaceOrientationMaskLandscapeLeft, 0.3);
    pageView->setFrame({{0, 0}, {480, 300}});
    pageView->willAnimateRotationToInterfaceOrientation_duration(ui::InterfaceOrientationMaskLandscapeLeft,
                                                                 0.3);

    // Within the rotation's animation, before any layout pass.
    EXPECT_EQ(pageView->scrollView()->contentOffset().x, 960);
    // At the new width of 480 three pages make 1440, page 1 starts at 480 and page 2 at 960, the
    // offset expected above.
    EXPECT_EQ(pageView->scrollView()->contentSize().width, 1440);
    EXPECT_EQ(pageView->viewAtIndex(1)->frame().origin.x, 480);
    driver.settle();
    EXPECT_EQ(pageView->currentPage(), 2);
    EXPECT_EQ(events->didScroll, heard) << "the rotation is no scroll of the user's";
}

// Three pages, the first a table whose row has a left swipe of its own and which itself has
// one too; the others plain views.
class KOVAPageViewRowPages : public KOVAPageViewDataSource {
  public:
    // The row covers only the top 55 of the table's 400 points, which leaves the table's centre at
    // 200 free for a swipe that misses the row. The targets capture this, so the object must
    // outlive the swipes; the test holds it throughout.
    KOVAPageViewRowPages() {
        table->setFrame({{0, 0}, {320, 400}});
        row->setFrame({{0, 0}, {320, 55}});
        table->addSubview(row);
        rowSwipe->setDirection(ui::SwipeGestureRecognizer::Left);
        rowSwipe->addTarget(row, [this](ui::GestureRecognizer&) { ++rowSwipes; });
        row->addGestureRecognizer(rowSwipe);
        tableSwipe->setDirection(ui::SwipeGestureRecognizer::Left);
        tableSwipe->addTarget(table, [this](ui::GestureRecognizer&) { ++tableSwipes; });
        table->addGestureRecognizer(tableSwipe);
    }
    int numberOfPages(KOVAPageView&) override { return 3; }
    std::shared_ptr<ui::View> pageView_viewInPage(KOVAPageView&, int index) override {
        return index == 0 ? std::static_pointer_cast<ui::View>(table)
                          : others.at(static_cast<std::size_t>(index));
    }

    const std::shared_ptr<ui::TableView> table = ui::TableView::create();
    const std::shared_ptr<ui::TableViewCell> row =
        ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
    const std::shared_ptr<ui::SwipeGestureRecognizer> rowSwipe =
        std::make_shared<ui::SwipeGestureRecognizer>();
    const std::shared_ptr<ui::SwipeGestureRecognizer> tableSwipe =
        std::make_shared<ui::SwipeGestureRecognizer>();
    const std::vector<std::shared_ptr<ui::View>> others{ui::View::create(), ui::View::create(),
                                                        ui::View::create()};
    int rowSwipes = 0;
    int tableSwipes = 0;
};

TEST_F(KOVAPageViewTest, ASwipeOnATableRowGoesToTheRowsRecogniserAndElsewhereInTheTableTurnsThePage) {
    const auto rowPages = std::make_shared<KOVAPageViewRowPages>();
    // This source takes the place of NumberedPages, so the test checks page and offset directly
    // and does not call loadedPages.
    showPagesOf(rowPages);

    // A left swipe would also turn to page 1; the row's recogniser takes it, and the offset stays
    // at exactly 0.
    driver.swipe(rowPages->row, ui::SwipeGestureRecognizer::Left);
    EXPECT_EQ(rowPages->rowSwipes, 1);
    EXPECT_EQ(pageView->currentPage(), 0);
    EXPECT_EQ(pageView->scrollView()->contentOffset().x, 0);

    // The table's centre lies below the row; the table's own recogniser sits on no row, so the
    // page turns ahead of it.
    driver.swipe(rowPages->table, ui::SwipeGestureRecognizer::Left);
    // Both counters must stand still: the table's recogniser gets nothing, and the row's count is
    // still the 1 from the first swipe.
    EXPECT_EQ(rowPages->tableSwipes, 0);
    EXPECT_EQ(rowPages->rowSwipes, 1);
    EXPECT_EQ(pageView->currentPage(), 1);
    EXPECT_EQ(pageView->scrollView()->contentOffset().x, 320);
}

// A row's own gestures win over page scrolling; nothing else makes a page scroll wait.
TEST(KOVAPageScrollViewRule, APageScrollWaitsOnlyForRecognisersOnViewsDirectlyInATable) {
    // The rule is asked directly, without a screen or a simulated finger, so only the view tree
    // built here decides the answer.
    const auto pageScroll = ui::make<KOVAPageScrollView>(ui::Rect{{0, 0}, {320, 400}});
    const auto pan = std::make_shared<ui::PanGestureRecognizer>();
    pageScroll->addGestureRecognizer(pan);

    const auto table = ui::TableView::create({{0, 0}, {320, 400}});
    pageScroll->addSubview(table);
    const auto row = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
    table->addSubview(row);
    const auto inRow = ui::View::create();
    // This view sits in the row's content view, so its direct superview is not the table. The rule
    // looks one level up and no further, and a recogniser here does not hold the page scroll back.
    row->contentView()->addSubview(inRow);
    const auto beside = ui::View::create();
    pageScroll->addSubview(beside);
    const auto alone = ui::View::create();

    const struct {
        const char* where;
        std::shared_ptr<ui::View> view;  // none: a recogniser on no view
        bool waits;
    } cases[] = {
        {"on a view directly in a table", row, true},  {"on the table itself", table, false},
        {"deeper inside a row", inRow, false},         {"beside the table", beside, false},
        {"on a view with no superview", alone, false}, {"on no view", nullptr, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.where);
        // A new recogniser for each row, so that it sits on that row's view alone, or on none
        // where the table gives null.
        const auto other = std::make_shared<ui::TapGestureRecognizer>();
        if (each.view) {
            each.view->addGestureRecognizer(other);
        }
        // True means that the page scroll's pan may begin only once the other recogniser has
        // failed, which is how a row's swipe gets its turn first.
        EXPECT_EQ(pageScroll->gestureRecognizer_shouldRequireFailureOfGestureRecognizer(*pan, *other),
                  each.waits);
    }
}

}  // namespace
}  // namespace parlivo::testing
