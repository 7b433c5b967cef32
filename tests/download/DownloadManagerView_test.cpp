// The download manager's content view and unit list, driven as a finger would: the book bar or
// column, the all-state button, the row updates that find no row.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "download/store/V3_ModelOfDownloadManager.h"
#include "download/views/V3_DownloadManagerView.h"
#include "download/views/V3_UnitDownloadStateCell.h"
#include "library/DownloadTaskState.h"
#include "platform/ui/Screen.h"
#include "tests/support/packages/ModuleDownloadTest.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

using testing::ModuleDownloadHarness;

// Joins a screen fixture and the module download harness, because the rows read stored download
// states. ScreenTest comes first among the bases, so its server exists before the harness is given
// it.
class ManagerViewTest : public testing::ScreenTest, public ModuleDownloadHarness {
  protected:
    ManagerViewTest() : ModuleDownloadHarness(server) {}
    void SetUp() override {
        ScreenTest::SetUp();
        // The downloads start on top of a set-up screen test, and TearDown stops them before the
        // screen test is taken down.
        startModuleDownloads();
        signInLocally(7);
        // The shelf is seeded for the same user number that signs in; showView needs at least one
        // book there, since at(0) throws on an empty list.
        seedManagerShelf(7);
    }
    void TearDown() override {
        stopModuleDownloads();
        ScreenTest::TearDown();
    }

    // The view over a plain screen, with the shelf's books and the first one selected with
    // these units.
    std::shared_ptr<V3_DownloadManagerView> showView(const std::vector<std::string>& units,
                                                     const std::string& bookName = "Book id-9C3") {
        const auto size = ui::Screen::mainScreen().bounds().size;
        host = std::make_shared<ui::ViewController>();
        show(host);
        auto view = V3_DownloadManagerView::create({0, 0, size.width, size.height - 64});
        host->view()->addSubview(view);
        model = std::make_shared<V3_ModelOfDownloadManager>();
        view->setModelOfManagerDownload(model);
        auto info = std::make_shared<V3_ModelOfSelectBookInfoAboutDownload>();
        // This is a copy, so a test's book name changes what the bar shows and not the model's own
        // list.
        auto book = model->array_books().at(0);
        book.bookName = bookName;
        info->setSelectBook(book);
        info->setArray_book_units(std::make_shared<std::vector<std::string>>(units));
        view->setSelectBookInfo(info);
        // Marks book 0 as current, which is what lets the view ignore a pick of the same index.
        view->setCurrentBookIndex(0);
        driver.settle();
        return view;
    }

    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<V3_ModelOfDownloadManager> model;
    // What the view's handlers were called with, in order.
    std::vector<std::string> heard;
};

TEST_F(ManagerViewTest, TheBarNamesTheBookAsStoredTextsShow) {
    // Surrounding spaces and line breaks are cut off, and the stored word "null" shows as nothing,
    // like an empty name.
    for (const auto& [stored, shown] : std::vector<std::pair<std::string, std::string>>{
             {"  七年级英语 \n", "七年级英语"}, {"null", ""}, {"", ""}}) {
        auto view = showView(kShelfModules, stored);
        EXPECT_FALSE(view->isTabletLayout());
        EXPECT_EQ(view->selectBookLal()->text(), shown);
    }
}

TEST_F(ManagerViewTest, TheAllStateButtonTurnsBeforeTheScreenHears) {
    auto view = showView(kShelfModules);
    const auto button = view->detailView()->btn_downloadsAllState();
    // The handler reads the button while it is being called, so the recorded text shows whether
    // the turn came first. Selected stands for "全部暂停".
    view->successSelectBookDownloadAllUnitsHandler = [&] {
        heard.push_back(button->isSelected() ? "start while 全部暂停" : "start while 全部开始");
    };
    view->successSelectBookPauseAllUnitsTaskHandler = [&] {
        heard.push_back(button->isSelected() ? "pause while 全部暂停" : "pause while 全部开始");
    };
    driver.tap("全部开始");
    // The driver finds the button by its text, so this tap works only because the first one has
    // already turned it.
    driver.tap("全部暂停");
    EXPECT_EQ(heard, (std::vector<std::string>{"start while 全部暂停", "pause while 全部开始"}));
    // Without handlers a tap only turns the button.
    view->successSelectBookDownloadAllUnitsHandler = nullptr;
    // The pause before left the button unselected, so this tap selects it again although no start
    // handler is set.
    driver.tap("全部开始");
    EXPECT_TRUE(button->isSelected());
}

TEST_F(ManagerViewTest, PickingTheCurrentBookCallsNothingAndAnotherTellsTheScreen) {
    auto view = showView(kShelfModules);
    view->successBookChangedHandler = [&](std::int32_t index) { heard.push_back(std::to_string(index)); };
    view->popDidSlected(0);
    view->popDidSlected(1);
    EXPECT_EQ(heard, std::vector<std::string>{"1"});
}

TEST_F(ManagerViewTest, RowUpdatesThatFindNoRowChangeNothing) {
    auto view = showView({"MODULE 1", "MODULE 2"});
    // Stored as running before the reload, so that row 0 is built as a downloading row with
    // progress to show.
    seedUserRow("MODULE 1", DownloadTaskStateDuring);
    view->detailView()->bookUnitsTableView()->reloadData();
    driver.settle();
    // With two units the valid rows are 0 and 1. Row 2 is just past the end and row 7 far beyond;
    // both updates must be dropped without adding or changing a row.
    view->detailUnitCellReload_localState_downloadState({0, 2}, 0, DownloadTaskStateDown);
    view->detailUnitCellRelodWithProgessWithCurrent_totalByte_indexP(5, 10, {0, 7});
    // This update does find its row: 1048576 and 2097152 bytes are one and two megabytes, shown as
    // "1M / 2M". It proves that the calls before it were ignored for their index and not because
    // updates do nothing.
    view->detailUnitCellRelodWithProgess_indexP({1048576, 2097152}, {0, 0});
    ASSERT_TRUE(testing::waitForIdle());
    const auto row = std::dynamic_pointer_cast<V3_UnitDownloadStateCell>(
        view->detailView()->bookUnitsTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->lal_progress()->text(), "1M / 2M");
    EXPECT_EQ(view->detailView()->bookUnitsTableView()->numberOfRowsInSection(0), 2);
}

TEST_F(ManagerViewTest, ATabletListsTheBooksInAColumnOfRowsAtLeast44High) {
    // The profile and the window's frame change before the view is made, because showView takes
    // its size from the screen's bounds at that moment.
    ui::Screen::mainScreen().setProfile(ui::DeviceProfile::Tablet);
    window()->setFrame(ui::Screen::mainScreen().bounds());
    auto view = showView(kShelfModules);
    ASSERT_TRUE(view->isTabletLayout());
    const auto& books = view->booksTableView();
    EXPECT_EQ(books->numberOfRowsInSection(0), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_GE(*view->tableView_heightForRowAtIndexPath(*books, {0, row}), 44);
    }
    // The book column takes a fifth of the 768-point width, so the unit list begins at 153.6.
    EXPECT_DOUBLE_EQ(view->detailView()->frame().origin.x, 768.0 / 5);
}

}  // namespace
}  // namespace parlivo
