// A search bar and the display of its results: editing activates the display, its results
// table shows below the bar while there is text, follows each change after the bar's delegate
// has heard it, and goes with the display.
#include "platform/ui/SearchDisplayController.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/SearchBar.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::ui {
namespace {

using ::testing::ElementsAre;

// A screen whose table has the search bar as its header; the results table shows one row
// repeating what the delegate last heard, and the screen writes down the bar's calls.
class SearchScreen : public ViewController, public SearchBarDelegate, public TableViewDataSource {
  public:
    // The casts start from shared_from_this, so the screen must already be owned by a shared
    // pointer, as the fixture's make_shared ensures. The display needs the finished bar, which is
    // why it is created after it.
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        table = TableView::create(view()->bounds());
        bar = SearchBar::create({0, 0, 320, SearchBar::kHeight});
        bar->setDelegate(std::dynamic_pointer_cast<SearchBarDelegate>(shared_from_this()));
        table->setTableHeaderView(bar);
        view()->addSubview(table);
        display =
            SearchDisplayController::initWithSearchBar_contentsController(bar, sharedAs<ViewController>());
        display->setSearchResultsDataSource(
            std::dynamic_pointer_cast<TableViewDataSource>(shared_from_this()));
        // The results table belongs to the display, so its cell class is registered here, before
        // the data source is first asked to dequeue a "row".
        display->searchResultsTableView()->registerClass_forCellReuseIdentifier<TableViewCell>("row");
    }

    void searchBarTextDidBeginEditing(SearchBar&) override {
        // Notes the state during the call, which lets a test see that the display is already
        // active when the delegate hears that editing began.
        calls.push_back(std::string("begin, active ") + (display->isActive() ? "yes" : "no"));
    }
    void searchBar_textDidChange(SearchBar&, const std::string& text) override {
        // The results row is built from this value. If the table reloaded before this call, typing
        // "ab" would leave a row for "a".
        heard = text;
        calls.push_back("change " + text);
    }
    void searchBarSearchButtonClicked(SearchBar& searchBar) override {
        calls.push_back("search " + searchBar.text());
        // Ends the search from inside the bar's own callback, as a screen would on the search key.
        display->setActive_animated(false, true);
    }

    // One row whatever the text, even an empty one. A missing row in the tests therefore means
    // that the table is not shown, not that it has no data.
    int tableView_numberOfRowsInSection(TableView&, int) override { return 1; }
    std::shared_ptr<TableViewCell> tableView_cellForRowAtIndexPath(TableView& tableView,
                                                                   const IndexPath& indexPath) override {
        auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath("row", indexPath);
        cell->textLabel()->setText("搜索：" + heard);
        return cell;
    }

    std::shared_ptr<TableView> table;
    std::shared_ptr<SearchBar> bar;
    std::shared_ptr<SearchDisplayController> display;
    std::string heard;
    std::vector<std::string> calls;
};

class SearchDisplayControllerTest : public parlivo::testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Shown after the base set-up, since the driver finds and touches what is on the screen.
        screen = show(std::make_shared<SearchScreen>());
    }

    std::shared_ptr<SearchScreen> screen;
};

TEST_F(SearchDisplayControllerTest, TypingShowsTheResultsBelowTheBarAfterTheDelegateHeardEachChange) {
    EXPECT_FALSE(screen->display->isActive());
    driver.typeInto("搜索", "ab");

    EXPECT_TRUE(screen->display->isActive());
    // Typing arrives letter by letter, so "ab" makes two changes, and the begin call comes before
    // both.
    EXPECT_THAT(screen->calls, ElementsAre("begin, active yes", "change a", "change ab"));
    EXPECT_TRUE(driver.exists("搜索：ab"));
    const auto results = screen->display->searchResultsTableView();
    // The results fill the space from the bar's lower edge down to the bottom of the screen's
    // view, leaving the bar free for typing.
    EXPECT_EQ(results->frame().origin.y, screen->bar->frame().maxY());
    EXPECT_EQ(results->frame().maxY(), screen->view()->bounds().maxY());
}

TEST_F(SearchDisplayControllerTest, AnEmptyBarShowsNoResultsWhileTheDisplayStaysActive) {
    driver.typeInto("搜索", "a");
    driver.clearText();
    EXPECT_TRUE(screen->display->isActive());
    // Looks for the prefix alone, so a row with empty text, "搜索：", would be found as well.
    EXPECT_FALSE(driver.existsContaining("搜索："));
    driver.type("b");
    EXPECT_TRUE(driver.exists("搜索：b"));
}

TEST_F(SearchDisplayControllerTest, TheSearchKeyTellsTheDelegateAndDeactivatingTakesTheResultsAway) {
    driver.typeInto("搜索", "ab");
    driver.pressReturn();

    EXPECT_EQ(screen->calls.back(), "search ab");
    EXPECT_FALSE(screen->display->isActive());
    EXPECT_FALSE(driver.existsContaining("搜索："));
    // Deactivating also ends editing, which is what allows the tap below to begin it again.
    EXPECT_FALSE(screen->bar->searchField()->isEditing());
    EXPECT_EQ(screen->bar->text(), "ab");  // the bar keeps its text

    // Editing again brings the results back.
    driver.tap(screen->bar->searchField());
    // No new change is typed: the bar kept "ab" and the screen still remembers it, so the same row
    // returns at once.
    EXPECT_TRUE(screen->display->isActive());
    EXPECT_TRUE(driver.exists("搜索：ab"));
}

TEST_F(SearchDisplayControllerTest, CancellingEndsTheSearchAndEmptiesTheBarWithoutTellingTheDelegate) {
    // The cancel button is there only while the display is active, so it is looked for before,
    // during and after the search.
    EXPECT_FALSE(driver.exists("取消"));
    driver.typeInto("搜索", "ab");
    // A copy taken before cancelling. Emptying the bar must not add a "change " entry, or the
    // comparison at the end fails.
    const auto heard = screen->calls;
    driver.tap("取消");

    EXPECT_FALSE(screen->display->isActive());
    EXPECT_FALSE(driver.exists("取消"));
    EXPECT_FALSE(driver.existsContaining("搜索："));
    EXPECT_EQ(screen->bar->text(), "");
    EXPECT_EQ(screen->calls, heard);
}

}  // namespace
}  // namespace parlivo::ui
