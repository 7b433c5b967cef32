/*
 * Checks the earlier shelf grid apart from its real screen: a small host controller acts as the
 * grid's delegate and writes each report down as text, so a test can compare the reports whole, in
 * order and number. open() makes a new host, shows it, and then hands over the books. Download
 * records and partial files are seeded before that, because filling a cell reads them and may at
 * once ask for a resume. Other tests call the grid directly with progress, states or a new list of
 * books and look at the cells and the items.
 */
#include "books/list/BooksListView.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "books/list/BooksOfAddCell.h"
#include "books/list/BooksOfLocalCell.h"
#include "download/engine/NetWorkServiceOfDownload.h"
#include "download/views/DownloadProgressView.h"
#include "foundation/BaseViewController.h"
#include "foundation/views/FormMetrics.h"
#include "library/BookFolder.h"
#include "library/DownloadTaskState.h"
#include "library/UserDownloadRunningRecord.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "tests/books/BookGridExpectations.h"
#include "tests/support/packages/DownloadScreenTest.h"

namespace parlivo::testing {
namespace {

namespace fs = std::filesystem;

// A screen holding the earlier shelf grid, writing down what the grid reports.
class ShelfHost : public BaseViewController, public BooksListViewDelegate {
  public:
    // The delegate is set before any books arrive, so a report made while the first cells are
    // being filled is not lost.
    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        list = ui::make<BooksListView>(FormMetrics::formFrameFor(*this));
        // shared_from_this() needs the host to be owned by a shared pointer already, which
        // make_shared in open() sees to. The cast then goes across from the controller side to the
        // delegate interface.
        list->setDelegate(std::dynamic_pointer_cast<BooksListViewDelegate>(shared_from_this()));
        list->setBooksOfType(BooksListView::kBooksOfLocal);
        view()->addSubview(list);
    }

    // The index counts from 0, so a tap on the second book is written as "select 1".
    void booksInIndexIsSelect(std::int64_t index) override {
        calls.push_back("select " + std::to_string(index));
    }
    void bookLocalAddAction() override { calls.push_back("add"); }
    void booksInIndexIsLongSelect(std::int64_t index) override {
        calls.push_back("long " + std::to_string(index));
    }
    // A pause passes the address of the transfer, whereas resume and start pass the book's code.
    void booksDownloadPause_bookUrlLocation(const std::string& bookId, const std::string& url) override {
        calls.push_back("pause " + bookId + " " + url);
    }
    void booksDownloadResume_withBookCode(const std::string& bookId, const std::string& bookCode) override {
        calls.push_back("resume " + bookId + " " + bookCode);
    }
    void booksDownloadStart_withEid(const std::string& bookId, const std::string& bookCode) override {
        calls.push_back("start " + bookId + " " + bookCode);
    }

    std::shared_ptr<BooksListView> list;
    // Reports in order of arrival. They pile up until cleared, so a test interested in a single
    // tap clears them first.
    std::vector<std::string> calls;
};

// The address that seedRow() stores, so a pause report can be checked to carry the row's own
// address.
const std::string kUrl = "http://127.0.0.1:1/images/B21-all.zip";

// The code follows from the id, so book "21" is reported as "B21". A book counts as present unless
// a test says otherwise.
UserBookShelfOnLocal item(const std::string& bookId, const std::string& name,
                          std::uint64_t state = BookPackageStatePresent) {
    UserBookShelfOnLocal shelved;
    shelved.bookId = bookId;
    shelved.bookCode = "B" + bookId;
    shelved.bookName = name;
    shelved.bookState = state;
    return shelved;
}

class BooksListViewTest : public DownloadScreenTest {
  protected:
    void open(std::vector<UserBookShelfOnLocal> items) {
        host = std::make_shared<ShelfHost>();
        // Showing the host comes first because host->list is made in viewDidLoad and is null until
        // then. As the host is new at each call, loops that open repeatedly start with no old
        // reports.
        showInNavigation(host);
        host->list->setArrayDataSources(std::move(items));
        waitForIdle();
    }
    static void seedRow(const std::string& bookId, std::int64_t state, float progress = 0.5f) {
        NetWorkServiceOfDownload::sharedNetworkServiceOfDownload()
            ->insertDownloadRunningBookInfo_progress_location_state(bookId, progress, kUrl, state);
    }
    // The package and resume data that a transfer of the book left.
    static void seedPartialFiles(const std::string& bookId) {
        for (const auto& path : partialFiles(bookId)) {
            // An ofstream creates a file but not the folders above it.
            fs::create_directories(fs::path(path).parent_path());
            // The temporary stream closes at the end of the statement, so the file is complete
            // before the grid looks for it.
            std::ofstream(path) << "partial";
        }
    }
    // Seeding and checking share this list, so they cannot drift apart to different paths.
    static std::vector<std::string> partialFiles(const std::string& bookId) {
        return {UtilBooksOnLocal::bookCacheDirectoryOfLocalWithBookId(bookId),
                bookfolder::entryInBooksFolder(bookId, ".zip")};
    }
    // False only when both files are gone. A single survivor counts as not cleared.
    static bool anyPartialFile(const std::string& bookId) {
        const auto files = partialFiles(bookId);
        return std::any_of(files.begin(), files.end(), [](const auto& path) { return fs::exists(path); });
    }
    // Sorted by id as text, so the checks do not depend on the order in which the driver finds
    // cells. That suits the one-digit ids used together here; "10" would sort before "2".
    std::vector<std::shared_ptr<BooksOfLocalCell>> cells() const {
        auto found = driver.findAllByKind<BooksOfLocalCell>();
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return a->bookDetailModel().bookId < b->bookDetailModel().bookId;
        });
        return found;
    }

    std::shared_ptr<ShelfHost> host;
};

TEST_F(BooksListViewTest, ShelfCellsAreTallerThanCatalogueCellsByTheNameOnPhoneAndTablet) {
    struct Case {
        ui::DeviceProfile profile;
        ui::Size item;
        double left;
    };
    // The catalogue's covers are 135 high on a phone and 249 on a tablet, so the name adds 40 and
    // 55 here, while the widths 90 and 166 and the margins stay the same.
    for (const auto& [profile, size, left] :
         {Case{ui::DeviceProfile::Phone, {90, 175}, 10}, Case{ui::DeviceProfile::Tablet, {166, 304}, 50}}) {
        // The device is set before open(), because viewDidLoad takes the grid's frame from the
        // form metrics.
        ui::Screen::mainScreen().setProfile(profile);
        open({item("1", "一"), item("2", "二")});
        const auto grid = host->list->booksCollectView();
        EXPECT_EQ(grid->frame().minY(), 0);  // no category bar above a shelf
        // Two books and the add tile make three items, just enough for one full row.
        ASSERT_EQ(grid->numberOfItemsInSection(0), 3);
        expectFirstRowOfThree(*grid, size, left);  // the add tile third
    }
}

TEST_F(BooksListViewTest, AnEmptyShelfShowsTheAddTileAloneWhichReportsItsTap) {
    open({});
    EXPECT_TRUE(driver.findAllByKind("BooksOfLocalCell").empty());
    const auto tiles = driver.findAllByKind<BooksOfAddCell>();
    ASSERT_EQ(tiles.size(), 1u);
    driver.tapId("bookStore_add");
    EXPECT_EQ(host->calls, (std::vector<std::string>{"add"}));
    // The tap also leaves the tile on its selected picture.
    EXPECT_EQ(tiles[0]->bookImgV()->image()->name(), "bookStore_add_selected");
}

TEST_F(BooksListViewTest, ABlankNameReadsAsUnnamedAndAMissingPackageIsBadged) {
    // Three kinds of blank name: empty, white space only, and the four letters "null" as text. The
    // fourth book has a real name and is the one whose package is missing.
    open({item("1", ""), item("2", " \n\t"), item("3", "null"),
          item("4", "Book Four", BookPackageStateMissing)});
    const auto shown = cells();
    ASSERT_EQ(shown.size(), 4u);
    const std::vector<std::string> names{"暂无书本名称", "暂无书本名称", "暂无书本名称", "Book Four"};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i]->booksNameLal()->text(), names[i]);
        // A present book has no badge image at all, so a null image is read as an empty name
        // before comparing.
        const auto badge = shown[i]->stateImgV()->image();
        EXPECT_EQ(badge ? badge->name() : "", i == 3 ? "delete_tag.png" : "");
    }
}

TEST_F(BooksListViewTest, TapsAndLongPressesReportTheRow) {
    open({item("1", "一"), item("2", "二")});
    driver.tap("二");
    driver.longPress(cells()[0]);
    // The long press lands on the first book and the tap on the second, so a swapped or fixed
    // index would show.
    EXPECT_EQ(host->calls, (std::vector<std::string>{"select 1", "long 0"}));
}

// Filling a cell restarts a download that cannot go on by itself: one interrupted, or one its
// row calls running or ending while no transfer exists (a lost running one loses its partial
// files first, keeping its row). Others wait for the user.
TEST_F(BooksListViewTest, FillingACellRestartsAnInterruptedOrLostDownload) {
    struct Case {
        std::int64_t state;
        bool restarted;
        // True only for the running state: the other two restarted states keep their partial files
        // for the resume.
        bool filesCleared;
    };
    for (const auto& [state, restarted, filesCleared] :
         {Case{DownloadTaskStateDuring, true, true}, Case{DownloadTaskStateResume, true, false},
          Case{DownloadTaskStateEnding, true, false}, Case{DownloadTaskStatePause, false, false},
          Case{DownloadTaskStatePrepare, false, false}, Case{DownloadTaskStateFailed, false, false}}) {
        SCOPED_TRACE(state);
        seedRow("21", state);
        // Written anew in each round, since the running round deletes them and the later rounds
        // need to see them kept.
        seedPartialFiles("21");
        open({item("21", "二十一", BookPackageStateDownloading)});
        const auto cell = cells().at(0);
        ASSERT_TRUE(cell->progressOfDownloadView());
        EXPECT_FALSE(cell->progressOfDownloadView()->isHidden());
        // The whole list is compared, so a cell that asked twice for the same resume would fail as
        // well.
        EXPECT_EQ(host->calls,
                  restarted ? std::vector<std::string>{"resume 21 B21"} : std::vector<std::string>{});
        EXPECT_EQ(anyPartialFile("21"), !filesCleared);
        const auto row =
            NetWorkServiceOfDownload::sharedNetworkServiceOfDownload()->bookInLocalIsHasDownload("21");
        ASSERT_TRUE(row);
        // The cell only asks through its delegate, and this host merely writes the request down,
        // so the record must still hold the seeded state.
        EXPECT_EQ(row->downloadState(), state);
        // Clears the record so that the next state is seeded into an empty table.
        UserDownloadRunningRecord::deleteAll();
    }
}

TEST_F(BooksListViewTest, TheDownloadButtonAsksForWhatItsStateOffersAndNothingWhilePreparingOrEnding) {
    struct Case {
        std::int64_t state;
        // The one report expected from the tap; empty when the button must stay silent.
        std::string call;
    };
    // A paused download resumes and a failed one starts over. Running and resuming both offer a
    // pause, which carries the stored address. Preparing and ending offer nothing, so a tap there
    // must leave the list empty.
    for (const auto& [state, call] :
         {Case{DownloadTaskStatePause, "resume 21 B21"}, Case{DownloadTaskStateDuring, "pause 21 " + kUrl},
          Case{DownloadTaskStateResume, "pause 21 " + kUrl}, Case{DownloadTaskStateFailed, "start 21 B21"},
          Case{DownloadTaskStatePrepare, ""}, Case{DownloadTaskStateEnding, ""}}) {
        SCOPED_TRACE(state);
        seedRow("21", state);
        open({item("21", "二十一", BookPackageStateDownloading)});
        host->calls.clear();  // what filling the cell restarted
        driver.tap(cells().at(0)->progressOfDownloadView()->stateBtn());
        EXPECT_EQ(host->calls, call.empty() ? std::vector<std::string>{} : std::vector<std::string>{call});
        UserDownloadRunningRecord::deleteAll();
    }
}

TEST_F(BooksListViewTest, StatesAndProgressReachTheBooksCellAndDoneMarksTheBookPresentOffScreen) {
    seedRow("1", DownloadTaskStatePause);
    std::vector<UserBookShelfOnLocal> shelf{item("1", "一", BookPackageStateDownloading)};
    // Thirty books are more than the grid shows at once, so book 30 has no cell and its changes
    // can be seen only in the data.
    for (int i = 2; i <= 30; ++i) {
        shelf.push_back(item(std::to_string(i), "书" + std::to_string(i), BookPackageStateDownloading));
    }
    open(shelf);
    const auto grid = host->list->booksCollectView();
    ASSERT_FALSE(grid->cellForItemAtIndexPath({0, 29}));  // the last book is off screen
    const auto cell = std::dynamic_pointer_cast<BooksOfLocalCell>(grid->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);

    host->list->resetDownloadProgressOfBook_progress_downProgressObj("1", 0.25f, std::nullopt);
    // No book on the shelf has id 99. If its report reached a cell regardless, book 1 would show
    // 0.75 instead of 0.25.
    host->list->resetDownloadProgressOfBook_progress_downProgressObj("99", 0.75f, std::nullopt);
    driver.settle();
    EXPECT_FLOAT_EQ(cell->progressOfDownloadView()->progress(), 0.25f);

    host->list->resetDownloadStateOfBook_state("1", DownloadTaskStateDown);
    host->list->resetDownloadStateOfBook_state("30", DownloadTaskStateDown);
    driver.settle();
    EXPECT_EQ(cell->downloadState(), static_cast<std::uint64_t>(DownloadTaskStateDown));
    // The finished cell takes the download view out altogether instead of hiding it.
    EXPECT_FALSE(cell->progressOfDownloadView()->superview());
    const auto& items = host->list->arrayDataSources();
    // Item 0 is book 1, item 29 is book 30, reported done without a cell, and item 28 is book 29,
    // which nobody reported and which must therefore stay downloading.
    EXPECT_EQ(items[0].bookState, static_cast<std::uint64_t>(BookPackageStatePresent));
    EXPECT_EQ(items[29].bookState, static_cast<std::uint64_t>(BookPackageStatePresent));
    EXPECT_EQ(items[28].bookState, static_cast<std::uint64_t>(BookPackageStateDownloading));
}

TEST_F(BooksListViewTest, AReusedShelfCellShowsOnlyItsNewBook) {
    seedRow("2", DownloadTaskStatePause);
    // Each old cell has something to leave behind: the first a badge for the missing package, the
    // second a record and a download button.
    open({item("1", "甲", BookPackageStateMissing), item("2", "乙", BookPackageStateDownloading)});
    const auto before = driver.findAllByKind("BooksOfLocalCell");
    // The new list is as long as the old one, so the two cells can be handed straight to the new
    // books.
    host->list->setArrayDataSources({item("3", "丙"), item("4", "丁")});
    driver.settle();
    const auto after = cells();
    ASSERT_EQ(after.size(), 2u);
    for (const auto& cell : after) {
        EXPECT_EQ(std::count(before.begin(), before.end(), cell), 1);  // the same cells, reused
        EXPECT_FALSE(cell->stateImgV()->image());
        EXPECT_FALSE(cell->record());
        EXPECT_EQ(cell->contentView()->subviews().size(), 1u);  // no download button left over
    }
    EXPECT_EQ(after[0]->booksNameLal()->text(), "丙");
    EXPECT_EQ(after[1]->booksNameLal()->text(), "丁");
    EXPECT_FALSE(driver.exists("甲"));
    EXPECT_FALSE(driver.exists("乙"));
}

// The download button is made once per cell: a cell that showed another book's download shows
// this book's progress, not the earlier one's.
TEST_F(BooksListViewTest, AReusedDownloadButtonShowsTheNewBooksProgress) {
    // The two records differ in progress, so a button still showing the earlier book would read
    // 0.75 where 0.25 is expected.
    seedRow("1", DownloadTaskStatePause, 0.75f);
    seedRow("2", DownloadTaskStatePause, 0.25f);
    open({item("1", "甲", BookPackageStateDownloading)});
    const auto cell = cells().at(0);
    EXPECT_FLOAT_EQ(cell->progressOfDownloadView()->progress(), 0.75f);
    host->list->setArrayDataSources({item("2", "乙", BookPackageStateDownloading)});
    driver.settle();
    // Must be the very same cell: a newly made one would show the right progress without proving
    // anything about reuse.
    ASSERT_EQ(cells().at(0), cell);
    EXPECT_FLOAT_EQ(cell->progressOfDownloadView()->progress(), 0.25f);
}

}  // namespace
}  // namespace parlivo::testing
