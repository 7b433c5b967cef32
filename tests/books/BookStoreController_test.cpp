/*
 * Opens the online store over a served catalogue and checks its category bar, its grid and the
 * detail screens it leads to. open() serves the categories and shows the screen, which sorts them,
 * marks the chosen one and hands that category's books to viewStore(). Buttons and swipes both
 * move the one selected index, and the shown books follow it. Checks shared with other catalogue
 * screens come from CatalogueScreenTest, which reaches this screen's selection through
 * preselectCategory().
 */
#include "books/store/BookStoreController.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "books/detail/BookDetailController.h"
#include "books/detail/BookInfoController.h"
#include "books/list/BooksOfOnlineCell.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "tests/books/CatalogueScreenTest.h"

namespace parlivo::testing {
namespace {

class BookStoreTest : public CatalogueScreenTest<BookStoreController> {
  protected:
    // The category number goes in unchanged as the segment's index, counted from 0 in the sorted
    // order of the bar.
    void preselectCategory(std::int32_t category) override { screen->setSelectedSegmentWithIndex(category); }
    // The code of the first book shown, or "" for none.
    std::string firstShown() const {
        const auto& books = screen->viewStore()->arrayDataSources();
        return books.empty() ? "" : books.front()->code();
    }
    bool anyMarked() const {
        const auto titles = barTitles();
        // barTitles() ends the chosen category's title with '*'. back() needs a title of at least
        // one character.
        return std::any_of(titles.begin(), titles.end(), [](const auto& t) { return t.back() == '*'; });
    }
};

TEST_F(BookStoreTest, CategoriesAreSortedChosenByButtonAndFetchedAgainOnEveryShowing) {
    open({"jh", "1l", "3l"});
    EXPECT_TRUE(driver.exists("在线书库"));
    // Served as jh, 1l, 3l but shown as 1l, 3l, jh, and the first after sorting is the one chosen.
    EXPECT_EQ(barTitles(), (std::vector<std::string>{"小学(一起)*", "小学(三起)", "初中"}));
    EXPECT_TRUE(driver.exists("书1l-2"));

    driver.tap("初中");
    EXPECT_EQ(barTitles(), (std::vector<std::string>{"小学(一起)", "小学(三起)", "初中*"}));
    EXPECT_EQ(firstShown(), "jh-1");
    EXPECT_TRUE(driver.exists("书jh-3"));

    // Covering the screen and coming back shows it a second time, which must bring the second
    // request.
    navigation->pushViewController_animated(std::make_shared<BaseViewController>(), false);
    navigation->popViewControllerAnimated(false);
    waitForIdle();
    EXPECT_EQ(server.requestsTo(kCatalogueScreenPath).size(), 2u);
    EXPECT_EQ(firstShown(), "jh-1");  // the choice survives the reload
    EXPECT_EQ(barTitles().back(), "初中*");
}

// A left swipe never takes the index past 2; with fewer categories it goes past the list,
// marking nothing and keeping the books, and a right swipe comes back to the last category.
TEST_F(BookStoreTest, SwipesStepThroughAtMostTheFirstThreeCategories) {
    using D = ui::SwipeGestureRecognizer;
    struct Step {
        D::Direction direction;
        std::string shown;
        bool marked;
    };
    struct Case {
        std::vector<std::string> categories;
        std::vector<Step> steps;
    };
    // With two categories the index runs 0, 1, 2, 1, 0: at 2 there is no title to mark and the
    // books of 3l stay. With four it runs 0, 1, 2, 2, 1, so "zz" at index 3 is not reached by
    // swiping.
    const std::vector<Case> cases{
        {{"1l", "3l"},
         {{D::Left, "3l-1", true},
          {D::Left, "3l-1", false},
          {D::Right, "3l-1", true},
          {D::Right, "1l-1", true}}},
        {{"1l", "3l", "jh"},
         {{D::Right, "1l-1", true},
          {D::Left, "3l-1", true},
          {D::Left, "jh-1", true},
          {D::Left, "jh-1", true}}},
        {{"1l", "3l", "jh", "zz"},
         {{D::Left, "3l-1", true},
          {D::Left, "jh-1", true},
          {D::Left, "jh-1", true},
          {D::Right, "3l-1", true}}},
    };
    for (const auto& [categories, steps] : cases) {
        SCOPED_TRACE(std::to_string(categories.size()) + " categories");
        // Each case opens the screen anew and so starts from the first category.
        open(categories);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE("swipe " + std::to_string(i + 1));
            driver.swipe(screen->view(), steps[i].direction);
            EXPECT_EQ(firstShown(), steps[i].shown);
            EXPECT_EQ(anyMarked(), steps[i].marked);
        }
    }
}

TEST_F(BookStoreTest, AnEmptyCatalogueShowsNoBarAndTheGridStaysBelowItsPlace) {
    // An accepted reply with an empty list, unlike a refusal, is a valid catalogue: no alert, and
    // the screen stays.
    open(Reply::envelope(true, Value::array()));
    EXPECT_FALSE(screen->viewStore()->viewSegment());
    EXPECT_TRUE(driver.findAllByKind("BooksOfOnlineCell").empty());
    EXPECT_EQ(screen->viewStore()->booksCollectView()->frame().minY(), 44);
    EXPECT_EQ(alertMessage(), "");
}

// A refusal is no catalogue: the screen says so and leaves, as it does without an answer.
TEST_F(BookStoreTest, ARefusedOrUnansweredCatalogueAlertsAndLeaves) {
    struct Case {
        std::string name;
        Reply reply;
    };
    // The first reply arrives but says no, the second is an HTTP error; both must end in the same
    // way.
    for (const auto& [name, reply] : {Case{"refused by the server", Reply::envelope(false, "服务器错误")},
                                      Case{"no answer", Reply::withStatus(500)}}) {
        SCOPED_TRACE(name);
        open(reply);
        checkNoCatalogueAlertsAndLeaves();
    }
}

TEST_F(BookStoreTest, OnlyTheRefreshButtonShowsTheLoadingTip) {
    checkOnlyARefreshShowsTheLoadingTip();
}

TEST_F(BookStoreTest, TheGridHoldsThreeCoversARowOnPhoneAndTablet) {
    checkThreeCoversARowOnPhoneAndTablet([this] {
        // A category is served with three books, so one more tile would make this 4.
        EXPECT_EQ(screen->viewStore()->booksCollectView()->numberOfItemsInSection(0), 3);  // no add tile
    });
}

TEST_F(BookStoreTest, AReusedCatalogueCellShowsOnlyItsNewBook) {
    open({"1l", "3l"});
    const auto before = driver.findAllByKind("BooksOfOnlineCell");
    driver.tap("小学(三起)");
    const auto after = driver.findAllByKind<BooksOfOnlineCell>();
    ASSERT_EQ(after.size(), 3u);
    // Compared by pointer. If this were a new cell, the checks below would say nothing about what
    // reuse leaves behind.
    EXPECT_EQ(std::count(before.begin(), before.end(), after[0]), 1);  // the same cell, reused
    for (const auto& cell : after) {
        // Five bytes: three for "书" in UTF-8 and two for "3l".
        EXPECT_EQ(cell->booksNameLal()->text().substr(0, 5), "书3l");
        // A reused cell must replace its content; adding to it would leave a second subview here.
        EXPECT_EQ(cell->contentView()->subviews().size(), 1u);
    }
    EXPECT_FALSE(driver.existsContaining("书1l"));
}

TEST_F(BookStoreTest, ACoverOpensTheBooksDetailByItsCodeAndAnIdTheSimplerDetail) {
    open({"jh", "1l"});
    std::shared_ptr<BooksOfOnlineCell> tapped;
    for (const auto& cell : driver.findAllByKind<BooksOfOnlineCell>()) {
        // The cell is sought by its code, so the test does not depend on the order in which the
        // driver finds cells.
        if (cell->bookInfoModel()->code() == "1l-2") {
            tapped = cell;
        }
    }
    ASSERT_TRUE(tapped);
    driver.tap(tapped);
    const auto detail = topScreen<BookDetailController>(navigation);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->detailOfBook()->code(), "1l-2");
    // A cover hands over the code alone; the detail screen starts without an id.
    EXPECT_EQ(detail->detailOfBook()->bookId(), "");
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
    EXPECT_EQ(navigation->viewControllers().size(), 3u);

    navigation->popViewControllerAnimated(false);
    driver.settleMidFlight();
    screen->bookSelectedWithBookId(21);  // the simpler detail, by id
    driver.settleMidFlight();
    const auto info = topScreen<BookInfoController>(navigation);
    ASSERT_TRUE(info);
    // The number 21 reaches the simpler screen as the string "21", the form in which its model
    // keeps ids.
    EXPECT_EQ(info->modelBook()->bookId(), "21");
    EXPECT_TRUE(info->hidesBottomBarWhenPushed());
}

}  // namespace
}  // namespace parlivo::testing
