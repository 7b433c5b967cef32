/*
 * Checks the download history screen and the cells of the book, unit and download lists. The
 * history tests store rows in the local database, open a new screen and read its sections and rows
 * back as text lines, which shows the filter by signed-in user, the grouping by day and the
 * fallback for a book that is no longer stored. The cell tests put real tables on a shown screen
 * and select rows, because colour, notch and check mark follow the table's selection. Database and
 * screen have to be set up before the rows and tables that use them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "download/screens/DownloadRecordViewController.h"
#include "download/views/DownloadRecordCell.h"
#include "download/views/SelectBookCell.h"
#include "download/views/SelectUnitCell.h"
#include "download/views/UnitDownloadCell.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/store/DBInit.h"
#include "library/ModelBookStoreShare.h"
#include "library/ModelBookStoreUnitDownload.h"
#include "platform/ui/Screen.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

using Names = std::vector<std::string>;

// Shanghai times of the history rows.
constexpr double kMarch1Evening = 1772366400;  // 2026-03-01 20:00:00
// The same day as the evening row but earlier, so two rows share one section and their order
// within it can be checked.
constexpr double kMarch1Morning = 1772327730;  // 2026-03-01 09:15:30
// Exactly midnight UTC, which is 08:00 in Shanghai; the expected texts below hold only when times
// are shown in Shanghai time.
constexpr double kMarch2Morning = 1772409600;  // 2026-03-02 08:00:00
// The last second of the year in Shanghai, while UTC is still at 15:59:59. One second more would
// move the row into a January section.
constexpr double kNewYearsEve = 1767196799;    // 2025-12-31 23:59:59

class DownloadRecordsTest : public ScreenTest {
  protected:
    // The database has to exist before the book is inserted. This is the one book stored, so a
    // record with another book id has no name to show.
    void SetUp() override {
        ScreenTest::SetUp();
        DBInit::dbInit();
        ModelBookStoreShare book;
        book.setBookId("id-7A1");
        book.setBookCode("7A1");
        book.setBookName("七年级上册");
        ASSERT_TRUE(book.insert());
    }

    // The assertion needs a void function and returns only from this helper: after a failed insert
    // the test is marked as failed, yet its body runs on.
    static void addRecord(std::int32_t userId, const std::string& bookId, const std::string& unit,
                          double time) {
        ModelBookStoreUnitDownload row;
        row.setUserId(userId);
        row.setBookId(bookId);
        row.setUnitName(unit);
        row.setTimeStampDownload(time);
        ASSERT_TRUE(row.insert());
    }

    // Each section's title, then its rows as "name | time".
    Names shown() {
        // A new screen on each call, so that a later call loads the records for whoever is signed
        // in by then.
        auto screen = std::make_shared<DownloadRecordViewController>();
        showInNavigation(screen);
        Names lines;
        auto& table = *screen->tableView();
        // Titles and cells are asked from the screen itself, section by section, so rows that do
        // not fit on the display are listed too.
        for (int section = 0; section < table.numberOfSections(); ++section) {
            lines.push_back(*screen->tableView_titleForHeaderInSection(table, section));
            for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
                const auto cell = std::dynamic_pointer_cast<DownloadRecordCell>(
                    screen->tableView_cellForRowAtIndexPath(table, {section, row}));
                lines.push_back(cell->bookNameLabel()->text() + " | " + cell->dateLabel()->text());
            }
        }
        return lines;
    }
};

TEST_F(DownloadRecordsTest, TheUsersRecordsByDayNewestDayFirstAndInStoredOrderWithinADay) {
    auto user = std::make_shared<ModelUser>();
    user->setUserId(1001);
    // Signed in before the screen is built, since the rows it lists are those of the current user.
    ConfigGlobal::sharedCofigGlobal()->setLoginUser(user);
    addRecord(1001, "id-7A1", "MODULE 2", kMarch1Evening);
    addRecord(2002, "id-7A1", "MODULE 3", kMarch1Evening);  // another user's
    addRecord(1001, "id-7A1", "MODULE 1", kMarch2Morning);
    // Without a stored book there is no name to put before the unit, so the line shows the unit
    // name alone, without brackets.
    addRecord(1001, "id-gone", "WORD", kMarch1Morning);  // its book has left the device
    addRecord(1001, "id-7A1", "MODULE 1", kNewYearsEve);
    addRecord(0, "id-7A1", "MODULE 4", kMarch1Morning);  // the signed-out user's

    // Four of the six rows belong to user 1001 and fall on three days. The rows of users 2002 and
    // 0 are left out.
    EXPECT_EQ(shown(),
              (Names{"2026年03月02日", "七年级上册(MODULE 1) | 2026-03-02 08:00:00", "2026年03月01日",
                     "七年级上册(MODULE 2) | 2026-03-01 20:00:00", "WORD | 2026-03-01 09:15:30",
                     "2025年12月31日", "七年级上册(MODULE 1) | 2025-12-31 23:59:59"}));
    // The lines above came from the screen's methods; this checks that the same order also reaches
    // the display.
    EXPECT_THAT(driver.snapshot(),
                ShowsTextsInOrder({"2026年03月02日", "2026-03-02 08:00:00", "2026年03月01日",
                                   "2026-03-01 20:00:00", "2025年12月31日"}));

    // With nobody signed in the list falls back to the rows stored under user id 0.
    ConfigGlobal::clearLoginInfo();
    EXPECT_EQ(shown(), (Names{"2026年03月01日", "七年级上册(MODULE 4) | 2026-03-01 09:15:30"}));
}

TEST_F(DownloadRecordsTest, NoRecordsGiveAnEmptyList) {
    // Each section would add at least its title line, so an empty result means there are no
    // sections either.
    EXPECT_TRUE(shown().empty());
}

// Two rows of the one registered cell kind.
class TwoRows : public ui::TableViewDataSource {
  public:
    // Two rows are the fewest that let one be selected while the other is not, and let the
    // selection move between them.
    int tableView_numberOfRowsInSection(ui::TableView&, int) override { return 2; }
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& table, const ui::IndexPath& indexPath) override {
        // Works only on a table that has a cell class registered under "cell", which tableOf does
        // before it sets this data source.
        return table.dequeueReusableCellWithIdentifier_forIndexPath("cell", indexPath);
    }
};

std::vector<ui::Point> cornersOf(const ui::Path& path) {
    std::vector<ui::Point> corners;
    for (const auto& element : path.elements()) {
        // Elements of other kinds, such as the one that closes a path, add no corner, so a closed
        // triangle yields three points.
        if (element.kind == ui::Path::ElementKind::MoveTo || element.kind == ui::Path::ElementKind::LineTo) {
            corners.push_back(element.point);
        }
    }
    return corners;
}

// The cells of the book and unit pickers, as the tables select them.
class SelectionCellsTest : public ScreenTest {
  protected:
    // Registers the cell class before the data source can ask for a cell, then lets the layout
    // settle, so that cellForRowAtIndexPath finds the rows when the test asks for them.
    template <class Cell>
    std::shared_ptr<ui::TableView> tableOf(double width) {
        auto table = ui::TableView::create({0, 0, width, 300});
        table->registerClass_forCellReuseIdentifier<Cell>("cell");
        table->setDataSource(rows);
        table->setRowHeight(60);
        screen->view()->addSubview(table);
        driver.settle();
        return table;
    }

    // The screen is shown first because tableOf adds its tables to this screen's view.
    void SetUp() override {
        ScreenTest::SetUp();
        showInNavigation(screen);
    }

    // Kept by the fixture so that the data source lives as long as the tables may ask it for rows.
    std::shared_ptr<TwoRows> rows = std::make_shared<TwoRows>();
    std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
};

TEST_F(SelectionCellsTest, ASelectedBookIsCyanWithANotchAndAUnitsCheckFollowsTheSelection) {
    struct Case {
        ui::DeviceProfile device;
        ui::Rect bookName;
        double fontSize;
        ui::Rect unitName;
        ui::Rect downloadLine;
    };
    // The phone widths fit the tables: 64 - 10 = 54, 256 - 40 = 216 and 256 - 25 = 231. The tablet
    // widths do not; they work out from a screen 768 wide, as 768 / 5 - 30 = 123.6, 768 * 4 / 5 -
    // 40 = 574.4 and 614.4 - 25 = 589.4.
    for (const Case& test :
         {Case{ui::DeviceProfile::Phone, {5, 0, 54, 44}, 12, {35, 0, 216, 44}, {15, 30, 231, 30}},
          Case{ui::DeviceProfile::Tablet, {15, 0, 123.6, 44}, 15, {35, 0, 574.4, 44}, {15, 30, 589.4, 30}}}) {
        // Changed before the tables are made, so that the new cells take the sizes of this device.
        ui::Screen::mainScreen().setProfile(test.device);
        const auto books = tableOf<SelectBookCell>(64);
        books->selectRowAtIndexPath_animated_scrollPosition(ui::IndexPath{0, 0}, false,
                                                            ui::TableViewScrollPosition::None);
        const auto first = std::dynamic_pointer_cast<SelectBookCell>(books->cellForRowAtIndexPath({0, 0}));
        const auto second = std::dynamic_pointer_cast<SelectBookCell>(books->cellForRowAtIndexPath({0, 1}));
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->nameLabel()->frame(), test.bookName);
        EXPECT_EQ(first->nameLabel()->font().pointSize(), test.fontSize);
        EXPECT_EQ(first->nameLabel()->numberOfLines(), 5);
        EXPECT_EQ(first->backgroundColor()->hexString(), "#55E8EE");
        // The notch is shown and hidden by adding its layer to the cell and taking it off again,
        // so having a superlayer means being visible.
        ASSERT_TRUE(first->triangleLayer()->superlayer());
        // The triangle stands on the right edge of the 64-wide cell and points 10 points inwards,
        // with its tip at y 30, the middle of the 60-point row.
        const std::vector<ui::Point> notch = {{64, 20}, {54, 30}, {64, 40}};
        EXPECT_EQ(cornersOf(first->triangleLayer()->path()), notch);
        EXPECT_EQ(first->triangleLayer()->fillColor(), ui::Color::whiteColor());

        // The table allows one selection, so choosing the second row deselects the first, which
        // has to lose both its colour and its notch.
        books->selectRowAtIndexPath_animated_scrollPosition(ui::IndexPath{0, 1}, false,
                                                            ui::TableViewScrollPosition::None);
        EXPECT_EQ(first->backgroundColor()->hexString(), "#E6E6E6");
        EXPECT_FALSE(first->triangleLayer()->superlayer());
        EXPECT_TRUE(second->triangleLayer()->superlayer());

        const auto units = tableOf<SelectUnitCell>(256);
        // With multiple selection a second tap on a selected row deselects it, which the second
        // tap below relies on to clear the check mark.
        units->setAllowsMultipleSelection(true);
        const auto unit = std::dynamic_pointer_cast<SelectUnitCell>(units->cellForRowAtIndexPath({0, 1}));
        ASSERT_TRUE(unit);
        EXPECT_EQ(unit->nameLabel()->frame(), test.unitName);
        EXPECT_EQ(unit->checkIcon()->image()->name(), "checkbox_uncheck");
        driver.tap(unit);
        EXPECT_EQ(unit->checkIcon()->image()->name(), "checked");
        driver.tap(unit);
        EXPECT_EQ(unit->checkIcon()->image()->name(), "checkbox_uncheck");

        const auto downloads = tableOf<UnitDownloadCell>(256);
        const auto line =
            std::dynamic_pointer_cast<UnitDownloadCell>(downloads->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->downloadLabel()->frame(), test.downloadLine);
        // The tables share the origin (0, 0), so those of the first device would otherwise lie
        // beneath the tables made for the second.
        for (const auto& table : {books, units, downloads}) {
            table->removeFromSuperview();
        }
    }
}

}  // namespace
}  // namespace parlivo::testing
