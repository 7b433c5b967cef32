/*
 * Drives the earlier bookshelf screen by taps, long presses and alert buttons, and checks the
 * alerts, the navigation stack, the tables and the book folders that result. Rows and folders are
 * put in place before open() shows the shelf; a book's cell is then found by its id and acted on.
 * What a book's tap or button does depends on what was seeded beside its shelf row: a folder, a
 * download record or neither. Shelf rows belong to user 0, so nobody has to sign in.
 */
#include "books/shelf/BookStoreMineController.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "books/V3_BookOnlineController.h"
#include "books/detail/BookDetailController.h"
#include "books/list/BooksOfLocalCell.h"
#include "download/engine/NetWorkServiceOfDownload.h"
#include "download/views/DownloadProgressView.h"
#include "library/DownloadTaskState.h"
#include "library/ModelBookStoreShare.h"
#include "library/ModelBookStoreUser.h"
#include "library/UserDownloadRunningRecord.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "study/BookStudyController.h"
#include "tests/support/packages/DownloadScreenTest.h"

namespace parlivo::testing {
namespace {

// The earlier service keeps a book by id (books/<id>) and asks its address by code.
class EarlierShelfTest : public DownloadScreenTest {
  protected:
    // A book on the signed-out shelf with its device row: id "21" is code "B21".
    static void shelve(const std::string& bookId) {
        // Both rows carry the same id and code, so a test can find the cell by "2" while the
        // server is asked for "B2".
        addBookRow(bookId, "B" + bookId, "Unit1");
        addShelfRow(0, bookId, "B" + bookId);
    }
    // The record goes in through the download service itself, at progress 0.5, so between tests
    // only the book and the state differ.
    static void seedEarlierRow(const std::string& bookId, std::int64_t state) {
        NetWorkServiceOfDownload::sharedNetworkServiceOfDownload()
            ->insertDownloadRunningBookInfo_progress_location_state(bookId, 0.5f, "", state);
    }
    // The shelf is pushed over a plain first screen, so the stack shows whether a later screen was
    // put on top of the shelf or took its place.
    void open() {
        first = std::make_shared<BaseViewController>();
        screen = std::make_shared<BookStoreMineController>();
        navigation = showInNavigation(first);
        navigation->pushViewController_animated(screen, false);
        waitForIdle();
    }
    // Searches the grid at each call instead of keeping a cell, because a reload may hand a cell
    // to another book. Null means that the book has no cell, which the removal test relies on.
    std::shared_ptr<BooksOfLocalCell> cellOf(const std::string& bookId) const {
        for (const auto& cell : driver.findAllByKind<BooksOfLocalCell>()) {
            if (cell->bookDetailModel().bookId == bookId) {
                return cell;
            }
        }
        return nullptr;
    }
    // An empty result stands for a missing cell, a missing progress view or a button without a
    // title, so a comparison with a real title fails cleanly instead of dereferencing null.
    std::string ringTitle(const std::string& bookId) const {
        const auto cell = cellOf(bookId);
        return cell && cell->progressOfDownloadView()
                   ? cell->progressOfDownloadView()->stateBtn()->currentTitle().value_or("")
                   : "";
    }

    std::shared_ptr<BaseViewController> first;
    std::shared_ptr<BookStoreMineController> screen;
    std::shared_ptr<BaseNavigationController> navigation;
};

// Book 1 is tapped last because the study screen it opens is left on the stack, and the shelf's
// cells are not needed after it.
TEST_F(EarlierShelfTest, ATapOpensAPresentBookAndExplainsADownloadingOrMissingOne) {
    for (const auto profile : {ui::DeviceProfile::Phone, ui::DeviceProfile::Tablet}) {
        SCOPED_TRACE(static_cast<int>(profile));
        useDevice(profile);
        shelve("1");
        seedBookFolder("1");  // present
        shelve("2");
        seedEarlierRow("2", DownloadTaskStatePause);  // downloading
        shelve("3");                                  // missing
        open();
        EXPECT_TRUE(driver.exists("我的书架"));

        driver.tap(cellOf("2")->booksNameLal());
        EXPECT_EQ(alertTitle(), "该书还未下载好");
        EXPECT_EQ(alertButtons(), (std::vector<std::string>{"确定"}));
        driver.pressAlertButton("确定");

        driver.tap(cellOf("3")->booksNameLal());
        EXPECT_EQ(alertTitle(), "该书已被其他用户删除，请重新下载");
        driver.pressAlertButton("前往下载");
        const auto detail = topScreen<BookDetailController>(navigation);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->detailOfBook()->bookId(), "3");
        // Returns to the shelf, whose cell for book 1 is tapped next.
        navigation->popViewControllerAnimated(false);
        driver.settleMidFlight();

        driver.tap(cellOf("1")->booksNameLal());
        const auto study = topScreen<BookStudyController>(navigation);
        ASSERT_TRUE(study);
        EXPECT_EQ(study->bookId(), "1");
        EXPECT_EQ(study->bookEid(), "B1");
        // Both devices run in one test body, so this round's rows must go before shelve() adds the
        // same three ids again.
        ModelBookStoreUser::deleteAll();
        ModelBookStoreShare::deleteAll();
        UserDownloadRunningRecord::deleteAll();
    }
}

TEST_F(EarlierShelfTest, AnEmptyShelfShowsOnlyTheAddTileWhichLeadsToTheCatalogue) {
    open();
    EXPECT_FALSE(driver.findAllByKind<BooksOfLocalCell>().size());
    const auto tiles = driver.findAllByKind("BooksOfAddCell");
    ASSERT_EQ(tiles.size(), 1u);
    driver.tap(tiles[0]);
    // Two controllers, not three: the catalogue takes the shelf's place above the first screen
    // instead of being pushed over it.
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->viewControllers()[0], first);
    EXPECT_TRUE(topScreen<V3_BookOnlineController>(navigation));
}

TEST_F(EarlierShelfTest, ALongPressOnADownloadingBookOffersNothing) {
    shelve("2");
    seedEarlierRow("2", DownloadTaskStatePause);
    open();
    driver.longPress(cellOf("2")->booksNameLal());
    // No buttons means that no menu came up, so a book with a paused download cannot be removed
    // this way.
    EXPECT_TRUE(alertButtons().empty());
    EXPECT_TRUE(cellOf("2"));
}

TEST_F(EarlierShelfTest, BothRemovalsTakeTheBookOffTheShelfAndOnlyTheSecondItsFolder) {
    struct Case {
        std::string choice;
        std::string message;
        // Whether the book's folder outlives the removal; the shelf row goes in both cases.
        bool folderKept;
    };
    for (const auto& [choice, message, folderKept] :
         {Case{"从书架中移除", "是否将本书从书架移除？", true},
          Case{"删除本书并从书架中移除", "是否删除本书并从书架移除？", false}}) {
        SCOPED_TRACE(choice);
        shelve("1");
        seedBookFolder("1");
        // Book 5 is the control: a removal that took more than the pressed book would lose its
        // cell too.
        shelve("5");
        open();
        driver.longPress(cellOf("1")->booksNameLal());
        EXPECT_EQ(alertButtons(),
                  (std::vector<std::string>{"从书架中移除", "删除本书并从书架中移除", "取消"}));
        // The choice removes nothing yet. It leads to a second alert with its own message, and
        // only that alert's confirming button starts the removal.
        driver.pressAlertButton(choice);
        EXPECT_EQ(alertMessage(), message);
        EXPECT_EQ(alertButtons(), (std::vector<std::string>{"取消", "确定"}));
        driver.pressAlertButton("确定");
        ASSERT_TRUE(waitForIdle());
        EXPECT_FALSE(cellOf("1"));
        EXPECT_TRUE(cellOf("5"));
        EXPECT_TRUE(ModelBookStoreUser::selectByPropertyMaps({{"userId", 0}, {"bookId", "1"}}).empty());
        EXPECT_EQ(exists(UtilBooksOnLocal::bookDirectoryOfLocalWithBookId("1")), folderKept);
        // Book 5 is still shelved here, and the next case adds both books again.
        ModelBookStoreUser::deleteAll();
        ModelBookStoreShare::deleteAll();
    }
}

TEST_F(EarlierShelfTest, StartingABookWhoseFolderIsThereShowsItDoneWithoutARequest) {
    shelve("2");
    seedEarlierRow("2", DownloadTaskStateFailed);
    open();
    // The failed record alone gives the ring its retry title, since the folder is not there when
    // the shelf opens.
    ASSERT_EQ(ringTitle("2"), "重新下载");
    seedBookFolder("2");  // unpacked meanwhile
    driver.tap("重新下载");
    ASSERT_TRUE(waitForIdle());
    // The cell returns its state unsigned, hence the cast of the enum value before the two are
    // compared.
    EXPECT_EQ(cellOf("2")->downloadState(), static_cast<std::uint64_t>(DownloadTaskStateDown));
    // Had the tap gone the usual way, it would have asked for the address of "B2" first; no such
    // request shows that the folder settled it.
    EXPECT_TRUE(server.requestsTo(metaPath("B2")).empty());
}

TEST_F(EarlierShelfTest, AFailedAddressShowsItsTipAndARetryDownloadsTheBookOntoTheShelf) {
    shelve("2");
    seedEarlierRow("2", DownloadTaskStateFailed);
    // It is the address request that fails here, so no package transfer can begin.
    server.on("GET", metaPath("B2"), Reply::withStatus(404));
    open();
    driver.tap("重新下载");
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(driver.exists("获取书本下载地址失败，请稍后重试"));
    // The failure leaves the retry on offer, and the second half of the test depends on that same
    // button.
    EXPECT_EQ(ringTitle("2"), "重新下载");
    clock().advance(3);  // the tip goes
    driver.settle();

    serveBook("B2");
    driver.tap("重新下载");
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(cellOf("2")->downloadState(), static_cast<std::uint64_t>(DownloadTaskStateDown));
    EXPECT_TRUE(exists(UtilBooksOnLocal::bookDirectoryOfLocalWithBookId("2")));
    const auto rows = ModelBookStoreShare::selectByProperty_propertyValue("bookId", "2");
    // One row must hold the path: a finished download that added a second row for the same book
    // would fail here.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->bookCachePath(), UtilBooksOnLocal::bookDirectoryOfLocalWithBookId("2"));
}

}  // namespace
}  // namespace parlivo::testing
