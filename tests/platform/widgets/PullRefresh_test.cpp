// The pull-down and pull-up controls on a list, pulled with the driver's swipes.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/widgets/PullDownRefresh.h"
#include "platform/widgets/PullUpLoadMore.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

// A list of numbered rows, each 44 high.
class RefreshRows : public ui::TableViewDataSource {
  public:
    int tableView_numberOfRowsInSection(ui::TableView&, int) override { return count; }
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView&, const ui::IndexPath& indexPath) override {
        auto cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
        // Rows are numbered from 0, so the last of 20 reads 行19, the text that the pull-up test
        // looks for at the end.
        cell->textLabel()->setText("行" + std::to_string(indexPath.row));
        return cell;
    }
    // Twenty rows of 44 make 880 points in a table 400 high, so there is something to scroll. A
    // change takes effect with the table's reloadData().
    int count = 20;
};

class PullRefreshTest : public testing::ScreenTest {
  protected:
    // The rows are set before the controls are attached, and settle() comes last, so a test starts
    // with the list laid out. The callbacks just count: a refresh or load stays under way until
    // the test ends it.
    void SetUp() override {
        ScreenTest::SetUp();
        const auto screen = show(std::make_shared<ui::ViewController>());
        table_ = ui::TableView::create({0, 0, 320, 400});
        table_->setDataSource(rows_);
        screen->view()->addSubview(table_);
        pullDown_ = PullDownRefresh::attachTo(table_, [this] { ++refreshes_; });
        pullUp_ = PullUpLoadMore::attachTo(table_, [this] { ++loads_; });
        driver.settle();
    }

    std::shared_ptr<RefreshRows> rows_ = std::make_shared<RefreshRows>();
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<PullDownRefresh> pullDown_;
    std::shared_ptr<PullUpLoadMore> pullUp_;
    int refreshes_ = 0;
    int loads_ = 0;
};

TEST_F(PullRefreshTest, APullDownRefreshesOnlyAtTheTopAndOnlyOnceUntilItEnds) {
    driver.swipe(table_, ui::SwipeGestureRecognizer::Up);  // scrolls: the end is not reached
    EXPECT_GT(table_->contentOffset().y, 0);
    // This swipe starts away from the top, so it scrolls back and must not count as a pull.
    driver.swipe(table_, ui::SwipeGestureRecognizer::Down);  // back to the top
    EXPECT_EQ(refreshes_, 0);

    driver.swipe(table_, ui::SwipeGestureRecognizer::Down);
    EXPECT_EQ(refreshes_, 1);
    EXPECT_TRUE(pullDown_->isRefreshing());
    // The first refresh has not been ended, so this pull is ignored; after endRefreshing() the
    // same swipe counts again.
    driver.swipe(table_, ui::SwipeGestureRecognizer::Down);
    EXPECT_EQ(refreshes_, 1);

    pullDown_->endRefreshing();
    driver.swipe(table_, ui::SwipeGestureRecognizer::Down);
    EXPECT_EQ(refreshes_, 2);
    EXPECT_EQ(loads_, 0);
}

TEST_F(PullRefreshTest, APullUpLoadsAtTheEndUntilThereIsNoMoreData) {
    // Scrolls in steps until the table can move no further. Arriving at the end is not yet a pull,
    // so nothing has loaded.
    while (driver.scroll(table_, {0, 100})) {
    }
    EXPECT_EQ(loads_, 0);
    EXPECT_TRUE(driver.exists("行19"));
    EXPECT_TRUE(driver.exists("上拉加载更多"));
    driver.swipe(table_, ui::SwipeGestureRecognizer::Up);
    EXPECT_EQ(loads_, 1);
    EXPECT_TRUE(driver.exists("正在加载更多的数据..."));

    // This ends the load and also blocks further ones: the next swipe leaves the count at 1 until
    // resetNoMoreData().
    pullUp_->endRefreshingWithNoMoreData();
    driver.swipe(table_, ui::SwipeGestureRecognizer::Up);
    EXPECT_EQ(loads_, 1);
    EXPECT_TRUE(driver.exists("已经全部加载完毕"));

    pullUp_->resetNoMoreData();
    EXPECT_TRUE(driver.exists("上拉加载更多"));
    driver.swipe(table_, ui::SwipeGestureRecognizer::Up);
    EXPECT_EQ(loads_, 2);
}

TEST_F(PullRefreshTest, AShortListIsAtBothEndsAtOnce) {
    // Two rows are 88 points in a table of 400, so nothing scrolls and the first swipe either way
    // is already a pull.
    rows_->count = 2;
    table_->reloadData();
    driver.swipe(table_, ui::SwipeGestureRecognizer::Up);
    EXPECT_EQ(loads_, 1);
    EXPECT_TRUE(driver.exists("正在加载更多的数据..."));
    // The load above has not been ended, and it does not keep the refresh from starting.
    driver.swipe(table_, ui::SwipeGestureRecognizer::Down);
    EXPECT_EQ(refreshes_, 1);
}

}  // namespace
}  // namespace parlivo
