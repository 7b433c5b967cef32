/*
 * Checks what the book download screen lists for a shelf and for the units of its books. The tests
 * first store book, shelf and unit rows, and for one book a package folder, then open the screen
 * and read the cells back as text. Seeding has to come before opening, since the lists are read
 * from what is stored by then. Download rows belong to a user, and the screen is opened here for
 * user 0. The download harness runs from SetUp to TearDown around each test.
 */
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/screens/BookDownloadViewController.h"
#include "download/views/UnitDownloadCell.h"
#include "foundation/store/DBInit.h"
#include "foundation/text/NSStringAES.h"
#include "library/ModelBookStoreUnitDownload.h"
#include "platform/core/FileIo.h"
#include "tests/support/packages/DownloadTest.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

using Names = std::vector<std::string>;

const std::string kDownloadScreenCode = "7A1";
// The code names the package folder, while the id ties the book, shelf and unit rows together.
const std::string kDownloadScreenBookId = "id-7A1";

// The earlier "下载管理" over the signed-out shelf: "7A1" on the device with three units, and
// "8B2" on the shelf without its package.
class BookDownloadScreenTest : public ScreenTest, public DownloadHarness {
  protected:
    // ScreenTest is the first base and so is constructed before the harness, which takes its
    // server. Swapping the bases would hand over a server that does not exist yet.
    BookDownloadScreenTest() : DownloadHarness(server) {}
    void SetUp() override {
        ScreenTest::SetUp();
        startDownloads();
        DBInit::dbInit();
    }
    void TearDown() override {
        // Downloads stop before the screen environment is torn down, the reverse of the order in
        // SetUp.
        stopDownloads();
        ScreenTest::TearDown();
    }
    static void seedShelf() {
        seedBookFolder(kDownloadScreenCode);
        addBookRow(kDownloadScreenBookId, kDownloadScreenCode, "MODULE 1,MODULE 2,WORD");
        // The unit list is looked for under the MD5 of its file name. Its entries are separated by
        // "|" and end in the unit name, and those names match the ones in the book row.
        fileio::writeFileAtomically(folderOf(kDownloadScreenCode) + "/" + NSStringAES::MD5String("units.xml"),
                                    "<book><moduleobj>1,2,MODULE 1|3,4,MODULE 2|5,6,WORD</moduleobj></book>",
                                    0644);
        addShelfRow(0, kDownloadScreenBookId, kDownloadScreenCode);
        addBookRow("id-8B2", "8B2", "MODULE 1");
        addShelfRow(0, "id-8B2", "8B2");
    }
    static void markDownloaded(std::int32_t userId, const std::string& unit) {
        ModelBookStoreUnitDownload row;
        row.setUserId(userId);
        row.setBookId(kDownloadScreenBookId);
        row.setUnitName(unit);
        // An ASSERT can only be used in a function returning void, which is why this helper gives
        // nothing back.
        ASSERT_TRUE(row.insert());
    }
    std::shared_ptr<BookDownloadView> open() {
        auto screen = std::make_shared<BookDownloadViewController>();
        showInNavigation(screen);
        driver.settle();
        return screen->bookDownloadView();
    }
    // Each visible unit row as "<name>: <download line>".
    static Names unitRows(BookDownloadView& view) {
        Names rows;
        for (int row = 0; row < static_cast<int>(view.singleBookUnits().size()); ++row) {
            // The table gives no cell for a row that is not on screen, so such rows are left out
            // and the result can be shorter than the unit list.
            const auto cell = std::dynamic_pointer_cast<UnitDownloadCell>(
                view.unitTableView()->cellForRowAtIndexPath({0, row}));
            if (cell) {
                rows.push_back(cell->nameLabel()->text() + ": " + cell->downloadLabel()->text());
            }
        }
        return rows;
    }
};

TEST_F(BookDownloadScreenTest, WithoutShelfRowsBothColumnsAreEmptyUnderTheTwoButtons) {
    const auto view = open();
    EXPECT_THAT(driver.snapshot(), ShowsText("下载管理"));
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"全部开始", "全部清空"}));
    EXPECT_EQ(view->booksTableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(view->unitTableView()->numberOfRowsInSection(0), 0);
}

TEST_F(BookDownloadScreenTest, UnitsShowWhatThisUserDownloadedAndTheButtonsDoNothing) {
    seedShelf();
    markDownloaded(0, "MODULE 2");
    markDownloaded(9, "WORD");  // another user's download
    const auto view = open();
    // Only "MODULE 2" counts as downloaded. The row for "WORD" belongs to user 9 and must not
    // change what user 0 sees.
    const Names shown = {"MODULE 1: 未下载，点击开始下载", "MODULE 2: 下载成功",
                         "WORD: 未下载，点击开始下载"};
    EXPECT_EQ(unitRows(*view), shown);

    driver.tap("全部开始");
    driver.tap("全部清空");
    driver.tap("MODULE 1");
    EXPECT_EQ(unitRows(*view), shown);
    // The two rows are the ones stored above, so none of the three taps has added or removed a
    // download.
    EXPECT_EQ(ModelBookStoreUnitDownload::all().size(), 2u);
    EXPECT_EQ(alertTitle(), "");

    // The book without its package has no units.
    driver.tap("Book id-8B2");
    EXPECT_EQ(view->unitTableView()->numberOfRowsInSection(0), 0);
}

TEST_F(BookDownloadScreenTest, ABookRowGrowsWithItsNameUpToTwoHundredFortyPoints) {
    // Named "Book id-WWW…": names far longer than the column can show.
    for (const std::size_t length : {400, 800}) {
        // The long names are put on the shelf before seedShelf adds its books, so they become rows
        // 0 and 1 and "7A1" becomes row 2.
        const std::string longId = "id-" + std::string(length, 'W');
        addBookRow(longId, "9Z" + std::to_string(length), "MODULE 1");
        addShelfRow(0, longId, "9Z" + std::to_string(length));
    }
    seedShelf();
    const auto view = open();
    const auto heightOf = [&](int row) {
        return view->booksTableView()->cellForRowAtIndexPath({0, row})->frame().size.height;
    };
    EXPECT_GT(heightOf(0), 200);
    EXPECT_LE(heightOf(0), 240);
    // Doubling the name from 400 to 800 letters makes no difference, so both rows have reached the
    // limit.
    EXPECT_EQ(heightOf(1), heightOf(0));
    EXPECT_GE(heightOf(2), 44);
    EXPECT_LT(heightOf(2), heightOf(0));
}

}  // namespace
}  // namespace parlivo::testing
