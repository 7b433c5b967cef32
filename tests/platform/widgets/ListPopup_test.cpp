/*
 * A popup list is shown over a screen, tapped by the driver, and checked for its layout, its
 * report and its closing. Rows feeds the list and records what it reports, so a test compares the
 * driver's touches with rows->chosen. A tap on a row must report first and close second, while a
 * touch outside closes without a report.
 */
#include "platform/widgets/ListPopup.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

// One object plays both parts for the popup: it supplies the cells and notes the rows chosen,
// together with whether the popup was still up at that moment.
class Rows : public ListPopupDataSource, public ListPopupDelegate {
  public:
    // Inside the parentheses the name means the parameter, which hides the member, so the argument
    // is moved into the field.
    explicit Rows(std::vector<std::string> titles) : titles(std::move(titles)) {}
    int listPopup_numberOfRows(ListPopup&) override { return static_cast<int>(titles.size()); }
    std::shared_ptr<ui::TableViewCell> listPopup_cellForRow(ListPopup&, int row) override {
        auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "cell");
        cell->textLabel()->setText(titles[static_cast<std::size_t>(row)]);
        return cell;
    }
    std::optional<double> listPopup_heightForRow(ListPopup&, int) override { return 30; }
    void listPopup_didSelectRow(ListPopup& popup, int row) override {
        chosen.push_back(row);
        // This has to be asked during the callback; once the tap is over the popup has closed and
        // the answer is lost.
        stillShownWhenReported = popup.isShowing();
    }

    std::vector<std::string> titles;
    std::vector<int> chosen;
    bool stillShownWhenReported = false;
};

class ListPopupTest : public testing::ScreenTest {
  protected:
    // The popup's show() is given no parent, so a screen is put up before any test calls it.
    void SetUp() override {
        ScreenTest::SetUp();
        show(std::make_shared<ui::ViewController>());
    }

    std::shared_ptr<ListPopup> showList(const std::string& title) {
        // The height of 122 is 32 for the title row plus three rows of 30, so the three titles fit
        // without scrolling.
        auto popup = ListPopup::create({20, 100, 200, 122});
        popup->setTitle(title);
        popup->setDataSource(rows);
        popup->setDelegate(rows);
        popup->show();
        return popup;
    }

    std::shared_ptr<Rows> rows = std::make_shared<Rows>(std::vector<std::string>{"一", "二", "三"});
};

TEST_F(ListPopupTest, TheTitleRowTakesThirtyTwoPointsOrIsHiddenForAnEmptyTitle) {
    const auto titled = showList("课本");
    driver.settle();
    EXPECT_EQ(titled->frame(), (ui::Rect{20, 100, 200, 122}));
    EXPECT_TRUE(driver.exists("课本"));
    EXPECT_EQ(titled->tableView()->frame(), (ui::Rect{0, 32, 200, 90}));
    // Measured within the table, row 2 starts after two rows of 30, at 60; the title's 32 is not
    // counted.
    EXPECT_EQ(titled->tableView()->rectForRowAtIndexPath({0, 2}), (ui::Rect{0, 60, 200, 30}));

    const auto untitled = showList("");
    driver.settle();
    EXPECT_TRUE(untitled->titleLabel()->isHidden());
    // Without a title the table starts at 0 and takes the full 122, the title's 32 included.
    EXPECT_EQ(untitled->tableView()->frame(), (ui::Rect{0, 0, 200, 122}));
}

TEST_F(ListPopupTest, ATappedRowIsReportedWhileShownThenTheListAndItsDimmingClose) {
    const auto popup = showList("课本");
    EXPECT_TRUE(driver.existsId("listPopupDimming"));
    driver.tap("三");
    EXPECT_EQ(rows->chosen, std::vector<int>{2});
    EXPECT_TRUE(rows->stillShownWhenReported);
    EXPECT_FALSE(popup->isShowing());
    EXPECT_FALSE(driver.existsId("listPopupDimming"));
}

TEST_F(ListPopupTest, ATouchOutsideClosesWithoutAReportAndATouchOnTheTitleKeepsItOpen) {
    const auto popup = showList("课本");
    // This point is in the popup's own coordinates: 10 down is within the title's 32.
    driver.tapAt(popup, {100, 10});
    EXPECT_TRUE(popup->isShowing());
    // This one is in the window's coordinates, beyond the popup, which ends at 220 across and 222
    // down.
    driver.tapAt(window(), {300, 500});
    EXPECT_FALSE(popup->isShowing());
    EXPECT_FALSE(driver.exists("一"));
    EXPECT_TRUE(rows->chosen.empty());
}

}  // namespace
}  // namespace parlivo
