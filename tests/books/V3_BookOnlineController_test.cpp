/*
 * Drives the catalogue screen the way a reader would: a test opens it with category codes or a
 * canned reply, taps or swipes, then checks the bar titles, the books of the grid and the requests
 * the server got. The inherited open() and barTitles() do the shared work, and barTitles() marks
 * the selected category with a trailing asterisk. Category numbers are positions in the list
 * sorted by code, so expectations follow that order and not the order passed to open().
 */
#include "books/V3_BookOnlineController.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "books/V3_BookDetailController.h"
#include "books/V3_BookOnlineCell.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "tests/books/CatalogueScreenTest.h"

namespace parlivo::testing {
namespace {

class BookOnlineTest : public CatalogueScreenTest<V3_BookOnlineController> {
  protected:
    // The index goes to the screen unchecked, which lets a test preselect position 5 of a list of
    // two.
    void preselectCategory(std::int32_t category) override { screen->setCurSelectCategoryBook(category); }
    // The codes of the books shown, in grid order.
    std::vector<std::string> shownCodes() const {
        std::vector<std::string> codes;
        // The codes come from the screen's book list and not from its cells, so a test that needs
        // proof of drawing also looks for a title, such as 书1l-2.
        for (const auto& book : screen->loadBooksData()) {
            codes.push_back(book->code());
        }
        return codes;
    }
    void swipe(ui::SwipeGestureRecognizer::Direction direction) { driver.swipe(screen->view(), direction); }
};

TEST_F(BookOnlineTest, CategoriesAreShownSortedByCode) {
    // The codes arrive out of order on purpose: digits sort before letters, so "jh", passed first,
    // ends up last at index 2.
    open({"jh", "1l", "3l"});
    EXPECT_TRUE(driver.exists("在线书库"));
    EXPECT_EQ(barTitles(), (std::vector<std::string>{"小学(一起)*", "小学(三起)", "初中"}));
    EXPECT_EQ(shownCodes(), (std::vector<std::string>{"1l-1", "1l-2", "1l-3"}));
    EXPECT_TRUE(driver.exists("书1l-2"));

    driver.tap("初中");
    EXPECT_EQ(barTitles(), (std::vector<std::string>{"小学(一起)", "小学(三起)", "初中*"}));
    EXPECT_EQ(shownCodes()[0], "jh-1");
    EXPECT_EQ(screen->curSelectCategoryBook(), 2);
}

TEST_F(BookOnlineTest, SwipesStayWithinTheFirstThreeCategories) {
    struct Case {
        std::vector<std::string> categories;
        std::int32_t start;
        std::vector<ui::SwipeGestureRecognizer::Direction> swipes;
        std::int32_t shown;
    };
    using D = ui::SwipeGestureRecognizer;
    // A left swipe moves forward and a right swipe back, stopping at both ends. From 0, two left
    // swipes give 1 and then 2, and a third changes nothing. With four categories the swipe still
    // stops at 2, so "zz" is not reached; with two it stops at 1.
    const std::vector<Case> cases{
        {{"1l", "3l", "jh"}, 0, {D::Left, D::Left}, 2},
        {{"1l", "3l", "jh"}, 0, {D::Left, D::Left, D::Left}, 2},
        {{"1l", "3l", "jh"}, 0, {D::Right}, 0},
        {{"1l", "3l"}, 1, {D::Left}, 1},
        {{"1l", "3l", "jh", "zz"}, 2, {D::Left}, 2},
        {{"1l", "3l", "jh"}, 2, {D::Right, D::Right}, 0},
    };
    for (const auto& [categories, start, swipes, shown] : cases) {
        SCOPED_TRACE(std::to_string(categories.size()) + " from " + std::to_string(start));
        open(categories, start);
        for (const auto direction : swipes) {
            swipe(direction);
        }
        EXPECT_EQ(screen->curSelectCategoryBook(), shown);
        // The lists above are already sorted, so the screen's index can be used directly on the
        // case's own list.
        EXPECT_EQ(shownCodes()[0], categories[static_cast<std::size_t>(shown)] + "-1");
    }
}

TEST_F(BookOnlineTest, FourCategoriesShowThreeButtonsOfAThirdOfTheWidth) {
    open({"1l", "3l", "jh", "zz"});
    const auto buttons = screen->viewStore()->viewSegment()->subviews();
    std::vector<double> lefts;
    for (const auto& view : buttons) {
        // The strip may hold views other than buttons, so the cast picks out the ones to measure.
        if (std::dynamic_pointer_cast<ui::Button>(view)) {
            EXPECT_DOUBLE_EQ(view->frame().width(), 320.0 / 3);
            lefts.push_back(view->frame().minX());
        }
    }
    // Stops the test before lefts[3] is read. Three buttons of 320 / 3 fill the strip, so the
    // fourth starts at its right edge, 320.
    ASSERT_EQ(lefts.size(), 4u);
    EXPECT_GE(lefts[3], 320);  // beyond the strip, which does not scroll to it
    EXPECT_EQ(screen->viewStore()->viewSegment()->contentSize().width, 0);
}

TEST_F(BookOnlineTest, APreselectedCategoryBeyondTheListShowsNothingSelected) {
    open({"1l", "3l"}, 5);
    EXPECT_TRUE(shownCodes().empty());
    EXPECT_EQ(barTitles(), (std::vector<std::string>{"小学(一起)", "小学(三起)"}));
    // An index outside the list leaves the buttons working: a tap replaces it with a valid one and
    // the books appear.
    driver.tap("小学(三起)");
    EXPECT_EQ(shownCodes()[0], "3l-1");
}

TEST_F(BookOnlineTest, NoCatalogueAlertsAndLeavesButAnEmptyOneIsShownEmpty) {
    struct Case {
        std::string name;
        Reply reply;
        bool alert;
    };
    // A successful reply with an empty array is not a failure. It shows an empty bar without an
    // alert, while an HTTP error and a refusal both alert and leave.
    const std::vector<Case> cases{
        {"transport failure", Reply::withStatus(500), true},
        {"refused by the server", Reply::envelope(false, "服务器错误"), true},
        {"empty catalogue", Reply::envelope(true, Value::array()), false},
    };
    for (const auto& [name, reply, alert] : cases) {
        SCOPED_TRACE(name);
        open(reply);
        if (alert) {
            checkNoCatalogueAlertsAndLeaves();
        } else {
            EXPECT_TRUE(barTitles().empty());
            EXPECT_EQ(alertMessage(), "");
        }
    }
}

TEST_F(BookOnlineTest, OnlyARefreshShowsTheLoadingTip) {
    checkOnlyARefreshShowsTheLoadingTip();
    EXPECT_EQ(server.requestsTo(kCatalogueScreenPath).size(), 2u);
}

// The bar button's picture sets its image's place: a missing file would leave it empty.
TEST_F(BookOnlineTest, TheRefreshButtonShowsItsPictureAndRefreshes) {
    open({"1l"});
    const auto button =
        std::dynamic_pointer_cast<ui::Button>(screen->navigationItem()->rightBarButtonItem()->customView());
    ASSERT_TRUE(button);
    const auto picture = button->imageView()->frame();
    EXPECT_EQ(picture.size, (ui::Size{22, 22}));
    EXPECT_TRUE(button->bounds().inset(button->contentEdgeInsets()).contains(picture));
    driver.tap(button);
    waitForIdle();
    // One request comes from opening the screen, the other from the tap.
    EXPECT_EQ(server.requestsTo(kCatalogueScreenPath).size(), 2u);
}

TEST_F(BookOnlineTest, TheGridHoldsThreeCoversARowAndATapOpensTheDetailByCode) {
    checkThreeCoversARowOnPhoneAndTablet();
    // The main screen's profile is shared state, so the phone is set again after the check that
    // also uses the tablet.
    ui::Screen::mainScreen().setProfile(ui::DeviceProfile::Phone);
    open({"1l"});
    driver.tap("书1l-2");
    const auto detail = topScreen<V3_BookDetailController>(navigation);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->detailOfBook()->code(), "1l-2");
    // The catalogue hands over the code alone; the shelf does the opposite and passes only the id.
    EXPECT_EQ(detail->detailOfBook()->bookId(), "");
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
}

TEST_F(BookOnlineTest, AReusedCellShowsOnlyItsNewBook) {
    open({"1l", "3l"});
    const auto before = driver.findAllByKind("V3_BookOnlineCell");
    driver.tap("小学(三起)");
    const auto after = driver.findAllByKind("V3_BookOnlineCell");
    ASSERT_EQ(after.size(), 3u);
    // The lists hold pointers, so a match means the same cell object and not merely an equal one.
    EXPECT_EQ(std::count(before.begin(), before.end(), after[0]), 1);  // the same cell, reused
    for (const auto& cell : driver.findAllByKind<V3_BookOnlineCell>()) {
        // substr counts bytes: 书 takes three in UTF-8 and "3l" two, which makes five.
        EXPECT_EQ(cell->booksNameLal()->text().substr(0, 5), "书3l");
        // A cell that added its views again on reuse would hold more than one here.
        EXPECT_EQ(cell->contentView()->subviews().size(), 1u);
    }
    EXPECT_FALSE(driver.existsContaining("书1l"));
}

}  // namespace
}  // namespace parlivo::testing
