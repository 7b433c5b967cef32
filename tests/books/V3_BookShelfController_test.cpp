/*
 * Runs the shelf screen over stored rows, package folders and download states that each test
 * prepares. Shelf rows are seeded before open(), because the cells are built from them; the test
 * then taps, long-presses or answers alerts and compares the cells with the rows, files and
 * requests left behind. Downloads and their state changes finish later, so waitForIdle() comes
 * before checks on their outcome. A book is known by its id in the shelf rows, by its code in
 * folders and downloads, and by "book_" plus the code in download messages.
 */
#include "books/V3_BookShelfController.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "account/UtilLoginMethod.h"
#include "books/V3_BookDetailController.h"
#include "books/V3_BookOnlineController.h"
#include "books/V3_BookShelfCell.h"
#include "library/ModelBookStoreShare.h"
#include "library/ModelBookStoreUser.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "study/BookStudyController.h"
#include "tests/support/FullDisk.h"
#include "tests/support/LoggedLines.h"
#include "tests/support/packages/DownloadScreenTest.h"

namespace parlivo::testing {
namespace {

class BookShelfTest : public DownloadScreenTest {
  protected:
    // A book on the signed-out shelf with its device row.
    static void shelve(const std::string& bookId, const std::string& code) {
        addBookRow(bookId, code, "Unit1");
        // User 0 is the signed-out reader. The shelf row belongs to one user, while the row added
        // above it describes the book for the whole device.
        addShelfRow(0, bookId, code);
    }
    // Ready "A1", downloading "B2" (paused), missing "C3", in that order.
    void seedThreeBooks() {
        // The three states come from what is left out: A1 has a folder and no download row, B2 a
        // paused row and no folder, and C3 neither, which the shelf treats as deleted.
        shelve("1", "A1");
        seedBookFolder("A1");
        shelve("2", "B2");
        seedDownload("B2", DownloadTaskStatePause, packageUrl("B2"));
        shelve("3", "C3");
    }
    void open() {
        // A screen beneath the shelf gives the navigation stack something to keep when the shelf
        // is replaced by the catalogue.
        first = std::make_shared<BaseViewController>();
        screen = std::make_shared<V3_BookShelfController>();
        navigation = showInNavigation(first);
        navigation->pushViewController_animated(screen, false);
        driver.settle();
    }
    std::vector<std::shared_ptr<V3_BookShelfCell>> cells() const {
        auto found = driver.findAllByKind<V3_BookShelfCell>();
        // The driver's order need not be the grid's, so the cells are sorted by row; tests may
        // then use cells()[0] as the first book.
        std::sort(found.begin(), found.end(),
                  [](const auto& a, const auto& b) { return a->curIndexPath().row < b->curIndexPath().row; });
        return found;
    }
    std::shared_ptr<V3_BookShelfCell> cellOf(const std::string& code) const {
        // With two cells of one code the lower row wins. A code not on the shelf gives null, which
        // the removal tests use as proof that the book is gone.
        for (const auto& cell : cells()) {
            if (cell->bookDetailModel().bookCode == code) {
                return cell;
            }
        }
        return nullptr;
    }
    template <class Screen>
    std::shared_ptr<Screen> top() const {
        return topScreen<Screen>(navigation);
    }

    std::shared_ptr<BaseViewController> first;
    std::shared_ptr<V3_BookShelfController> screen;
    std::shared_ptr<BaseNavigationController> navigation;
};

TEST_F(BookShelfTest, AnEmptyShelfShowsOnlyTheAddTileWhichOpensTheCatalogue) {
    open();
    EXPECT_TRUE(driver.exists("我的书架"));
    EXPECT_TRUE(cells().empty());
    const auto tiles = driver.findAllByKind("V3_BookShelfAddCell");
    ASSERT_EQ(tiles.size(), 1u);
    driver.tap(tiles[0]);
    // The stack still holds two screens, so the catalogue took the shelf's place instead of being
    // pushed on top of it. Going back from it leads to the first screen.
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->viewControllers()[0], first);
    EXPECT_TRUE(top<V3_BookOnlineController>());
}

// The bar button's picture sets its image's place: a missing file would leave it empty.
TEST_F(BookShelfTest, TheCatalogueButtonShowsItsPictureAndOpensTheCatalogue) {
    open();
    const auto button =
        std::dynamic_pointer_cast<ui::Button>(screen->navigationItem()->rightBarButtonItem()->customView());
    ASSERT_TRUE(button);
    const auto picture = button->imageView()->frame();
    EXPECT_EQ(picture.size, (ui::Size{44, 22}));
    // The picture must lie wholly within the area left by the button's insets, so a picture of the
    // right size in the wrong place fails too.
    EXPECT_TRUE(button->bounds().inset(button->contentEdgeInsets()).contains(picture));
    driver.tap(button);
    EXPECT_TRUE(top<V3_BookOnlineController>());
}

TEST_F(BookShelfTest, TheGridHasThreeCoversARowOnPhoneAndTablet) {
    struct Case {
        ui::DeviceProfile profile;
        ui::Size item;
    };
    // Phone: (320 − 20 − 30) / 3 = 90; tablet: (768 − 100 − 170) / 3 = 166.
    for (const auto& [profile, item] :
         {Case{ui::DeviceProfile::Phone, {90, 175}}, Case{ui::DeviceProfile::Tablet, {166, 304}}}) {
        // The profile is set before the screen is built, so that the grid is laid out for that
        // width from the start.
        ui::Screen::mainScreen().setProfile(profile);
        shelve("9", "Z9");
        open();
        const auto cell = cellOf("Z9");
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->frame().size, item);
        // Equal tops mean that the add tile follows the book in the same row instead of starting a
        // new one.
        EXPECT_EQ(driver.findAllByKind("V3_BookShelfAddCell")[0]->frame().minY(), cell->frame().minY());
        // The rows outlive the screen. Without clearing both stores the tablet pass would shelve
        // "Z9" a second time.
        ModelBookStoreUser::deleteAll();
        ModelBookStoreShare::deleteAll();
    }
}

TEST_F(BookShelfTest, ATapOpensAReadyBookAndExplainsTheOthers) {
    seedThreeBooks();
    open();
    ASSERT_EQ(cells().size(), 3u);
    // A ready book carries no state picture; only the missing one is marked as deleted.
    EXPECT_FALSE(cellOf("A1")->stateImgV()->image());
    EXPECT_EQ(cellOf("C3")->stateImgV()->image()->name(), "delete_tag.png");

    driver.tap(cellOf("B2")->booksNameLal());
    EXPECT_EQ(alertTitle(), "该书还未下载好");
    driver.pressAlertButton("确定");

    driver.tap(cellOf("C3")->booksNameLal());
    EXPECT_EQ(alertTitle(), "该书已被其他用户删除，请重新下载");
    driver.pressAlertButton("前往下载");
    const auto detail = top<V3_BookDetailController>();
    ASSERT_TRUE(detail);
    // The detail is opened by id with the code left empty, the reverse of what the catalogue does.
    EXPECT_EQ(detail->detailOfBook()->bookId(), "3");
    EXPECT_EQ(detail->detailOfBook()->code(), "");
    // Leaves the detail again, since the next tap needs the shelf's own cells on screen.
    navigation->popViewControllerAnimated(false);
    driver.settleMidFlight();

    driver.tap(cellOf("A1")->booksNameLal());
    const auto study = top<BookStudyController>();
    ASSERT_TRUE(study);
    EXPECT_EQ(study->bookEid(), "A1");
    // The title is set on the shelf's item because a navigation bar takes the back button's text
    // from the screen below the top one.
    EXPECT_EQ(screen->navigationItem()->backBarButtonItem()->title(), "书架");
}

TEST_F(BookShelfTest, ALongPressOffersTheRemovalsThatFitTheBook) {
    seedThreeBooks();
    signInLocally(8);  // the device's other users keep their rows
    addShelfRow(8, "1", "A1");
    addShelfRow(5, "1", "A1");
    // Signs out again so that the shelf opens for user 0. A1 now has three shelf rows, for users
    // 0, 8 and 5.
    UtilLoginMethod::clearLoginInfo();
    open();

    driver.longPress(cellOf("B2")->booksNameLal());
    EXPECT_EQ(alertTitle(), "确定删除当前未下载完的数据包吗?");
    EXPECT_EQ(alertButtons(), (std::vector<std::string>{"否", "是"}));
    // Declining must leave the download row alone; the wait gives a wrongly started deletion time
    // to show up.
    driver.pressAlertButton("否");
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(row("B2"));
    driver.longPress(cellOf("B2")->booksNameLal());
    driver.pressAlertButton("是");
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(row("B2"));

    driver.longPress(cellOf("A1")->booksNameLal());
    EXPECT_EQ(alertButtons(), (std::vector<std::string>{"从书架中移除", "删除本书并从书架中移除", "取消"}));
    // Deleting a ready book asks twice: this button only leads to a second alert, and the removal
    // follows its 确定.
    driver.pressAlertButton("删除本书并从书架中移除");
    EXPECT_EQ(alertMessage(), "是否删除本书并从书架移除？");
    driver.pressAlertButton("确定");
    // There is no wait here, so the cell, the folder and the row must be gone by the time the
    // button press returns.
    EXPECT_FALSE(cellOf("A1"));
    EXPECT_FALSE(exists(folderOf("A1")));
    EXPECT_TRUE(ModelBookStoreUser::selectByPropertyMaps({{"userId", 0}, {"bookCode", "A1"}}).empty());
    // Of the three rows only that of user 0 goes. A deletion that matched the code alone would
    // leave none instead of two.
    EXPECT_EQ(ModelBookStoreUser::selectByProperty_propertyValue("bookCode", "A1").size(), 2u);
}

TEST_F(BookShelfTest, DeletingAnUnfinishedDownloadTakesTheBookOffTheShelf) {
    shelve("1", "A1");
    seedBookFolder("A1");
    shelve("2", "B2");
    seedDownload("B2", DownloadTaskStatePause, packageUrl("B2"));
    // Leaves a partial file on the disk, so that the check of tempOf below covers the file as well
    // as the download row.
    seedResumeFile("B2", packageUrl("B2"), std::string(100, 'z'), 50);
    open();
    ASSERT_EQ(cells().size(), 2u);

    driver.longPress(cellOf("B2")->booksNameLal());
    driver.pressAlertButton("是");
    ASSERT_TRUE(waitForIdle());
    ASSERT_EQ(cells().size(), 1u);  // the shelf is read again
    EXPECT_EQ(cells()[0]->bookDetailModel().bookCode, "A1");
    // The screen's list has to shrink along with the cells, or a later tap could address the wrong
    // book.
    EXPECT_EQ(screen->arrayBooksData().size(), 1u);
    EXPECT_FALSE(row("B2"));
    EXPECT_FALSE(exists(tempOf("B2")));
    EXPECT_TRUE(exists(folderOf("A1")));
}

TEST_F(BookShelfTest, RemovingFromTheShelfKeepsThePackage) {
    shelve("1", "A1");
    seedBookFolder("A1");
    open();
    driver.longPress(cellOf("A1")->booksNameLal());
    driver.pressAlertButton("从书架中移除");
    EXPECT_EQ(alertMessage(), "是否将本书从书架移除？");
    driver.pressAlertButton("确定");
    EXPECT_TRUE(cells().empty());
    EXPECT_TRUE(exists(folderOf("A1")));
    // Only the user's shelf row is removed; the folder and the device's row for the book stay.
    EXPECT_EQ(ModelBookStoreShare::selectByProperty_propertyValue("bookId", "1").size(), 1u);
}

TEST_F(BookShelfTest, TheDownloadButtonResumesAPausedBookUntilItIsReady) {
    serveBook("B2");
    shelve("2", "B2");
    seedDownload("B2", DownloadTaskStatePause, packageUrl("B2"));
    open();
    // The cell is held across the whole download, so the checks below show that this very cell is
    // updated.
    const auto cell = cellOf("B2");
    ASSERT_TRUE(cell->progressOfDownloadView());
    EXPECT_EQ(cell->progressOfDownloadView()->stateBtn()->currentTitle(), "继续");
    driver.tap("继续");
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(cell->downloadState(), static_cast<std::uint64_t>(DownloadTaskStateDown));
    // The cell keeps its progress view after the download and merely takes it off the screen, so
    // the pointer stays valid while the superview is gone.
    EXPECT_FALSE(cell->progressOfDownloadView()->superview());
    // The two states use different enums: the cell reports the download task, the data source
    // whether the package is present. Both must change, or the grid would redraw the old state.
    EXPECT_EQ(screen->view_bookShelf()->arrayDataSources()[0].bookState,
              static_cast<std::uint64_t>(BookPackageStatePresent));
    EXPECT_TRUE(exists(folderOf("B2")));
}

// The server drops the connection half way: the book shows as failed at once, never as a
// download still running, and its retry button continues from what arrived.
TEST_F(BookShelfTest, ADroppedConnectionShowsTheBookFailedAndTheRetryContinuesIt) {
    // Both replies are cut from the same bytes, since a continued download only fits together if
    // the package has not changed in between.
    const std::string content = bookZip("B2");
    Reply cut = Reply::file(content);
    // The connection ends after 3000 bytes, numbered 0 to 2999, so the retry has to ask for
    // "bytes=3000-".
    cut.cutOffAfter = 3000;
    serveBook("B2", cut);
    shelve("2", "B2");
    seedDownload("B2", DownloadTaskStatePause, packageUrl("B2"));
    open();
    driver.tap("继续");
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(cellOf("B2")->downloadState(), static_cast<std::uint64_t>(DownloadTaskStateFailed));
    EXPECT_EQ(cellOf("B2")->progressOfDownloadView()->stateBtn()->currentTitle(), "重新下载");
    EXPECT_FALSE(driver.exists("暂停"));

    // The full reply replaces the cut one before the retry; otherwise the second attempt would
    // meet the same break.
    serveBook("B2", Reply::file(content));
    driver.tap("重新下载");
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(cellOf("B2")->downloadState(), static_cast<std::uint64_t>(DownloadTaskStateDown));
    EXPECT_TRUE(exists(folderOf("B2")));
    EXPECT_EQ(server.lastRequest(packagePath("B2"))->header("Range"), "bytes=3000-");
}

// The disk fills while the package arrives: the book shows failed, as a network failure
// shows it, stays on the shelf, and loads once there is room again. The records the download
// could not store are told in one line, not one a record.
TEST_F(BookShelfTest, AFullDiskShowsTheBookFailedAndKeepsItOnTheShelf) {
    serveBook("B2");
    shelve("2", "B2");
    seedDownload("B2", DownloadTaskStatePause, packageUrl("B2"));
    open();
    // Listening starts after open(), so only lines written from the download on are compared. The
    // comparison takes the whole text, and one extra line would fail it.
    const LoggedLines logged;
    {
        // The disk is full only for this block. The wait belongs inside it, so that the download
        // has failed before room returns.
        const FullDisk full;
        driver.tap("继续");
        ASSERT_TRUE(waitForIdle());
    }
    EXPECT_EQ(logged.text(),
              "warning The records cannot be stored until the disk has room: disk I/O error\n");
    ASSERT_EQ(cells().size(), 1u);
    EXPECT_EQ(cellOf("B2")->downloadState(), static_cast<std::uint64_t>(DownloadTaskStateFailed));
    EXPECT_EQ(cellOf("B2")->progressOfDownloadView()->stateBtn()->currentTitle(), "重新下载");
    EXPECT_FALSE(exists(folderOf("B2")));

    // The retry runs with room on the disk and needs no reopening of the shelf.
    driver.tap("重新下载");
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(cellOf("B2")->downloadState(), static_cast<std::uint64_t>(DownloadTaskStateDown));
    EXPECT_TRUE(exists(folderOf("B2")));
}

TEST_F(BookShelfTest, WithoutWiFiTheDownloadWaitsForTheUser) {
    shelve("2", "B2");
    seedDownload("B2", DownloadTaskStatePause, packageUrl("B2"));
    open();
    for (const auto status : {ReachabilityMonitor::kReachableViaWWAN, ReachabilityMonitor::kNotReachable}) {
        ReachabilityMonitor::shared().setStatus(status);
        driver.tap("继续");
        // The first button is pressed by position, so one loop serves the alerts of both network
        // states. It must leave the book paused, as the next round taps 继续 again.
        driver.pressAlertButton(alertButtons().front());
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(stateOf("B2"), DownloadTaskStatePause) << status;
        EXPECT_EQ(cellOf("B2")->progressOfDownloadView()->stateBtn()->currentTitle(), "继续");
    }
    // Checked after both rounds: neither the mobile network nor the missing one let a package
    // request through.
    EXPECT_TRUE(server.requestsTo(packagePath("B2")).empty());
}

TEST_F(BookShelfTest, StartingABookAlreadyOnTheDeviceShowsItDownloaded) {
    shelve("2", "B2");
    seedDownload("B2", DownloadTaskStateFailed, packageUrl("B2"));
    open();
    // The folder appears only after open(), so the cell still shows the failed download and its
    // retry button. The tap then finds the package on the device and finishes without a request
    // for the book's data.
    seedBookFolder("B2");  // unpacked meanwhile
    driver.tap("重新下载");
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(cellOf("B2")->downloadState(), static_cast<std::uint64_t>(DownloadTaskStateDown));
    EXPECT_TRUE(server.requestsTo(metaPath("B2")).empty());
}

TEST_F(BookShelfTest, ADeclinedMobileResumePausesOnlyANamedBook) {
    shelve("2", "B2");
    seedDownload("B2", DownloadTaskStateDuring, packageUrl("B2"));
    open();
    auto& center = NotificationCenter::defaultCenter();
    // A message without a name, or with nothing but white space, must not touch the running
    // download; only "book_B2" pauses it.
    center.post(V3_BooksOfDownloadManager::kCancelResumeNotification);
    center.post(V3_BooksOfDownloadManager::kCancelResumeNotification, std::string(" \n"));
    // Waiting before the check matters: without it, a pause still on its way would go unnoticed.
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(stateOf("B2"), DownloadTaskStateDuring);
    center.post(V3_BooksOfDownloadManager::kCancelResumeNotification, std::string("book_B2"));
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(stateOf("B2"), DownloadTaskStatePause);
    EXPECT_EQ(cellOf("B2")->progressOfDownloadView()->stateBtn()->currentTitle(), "继续");
}

TEST_F(BookShelfTest, TwoItemsOfOneCodeChangeOnlyTheFirst) {
    shelve("2", "B2");
    // A second shelf row for the same book gives two cells that share one code and one download.
    addShelfRow(0, "2", "B2");
    seedDownload("B2", DownloadTaskStateDuring, packageUrl("B2"));
    open();
    ASSERT_EQ(cells().size(), 2u);
    // The change stops at the first item that matches. With both running, row 0 turns to 继续 while
    // row 1 keeps 暂停.
    screen->cacheDataIsHasDelete_isDelete("book_B2", true);
    driver.settle();
    const auto all = cells();
    EXPECT_EQ(all[0]->progressOfDownloadView()->stateBtn()->currentTitle(), "继续");
    EXPECT_EQ(all[1]->progressOfDownloadView()->stateBtn()->currentTitle(), "暂停");
}

TEST_F(BookShelfTest, AProgressWithoutATotalShowsTheLeastFraction) {
    shelve("2", "B2");
    seedDownload("B2", DownloadTaskStateDuring, packageUrl("B2"));
    open();
    const auto ring = cellOf("B2")->progressOfDownloadView();
    struct Case {
        DownloadProgress report;
        double shown;
    };
    // 50 of 200 gives 0.25. A total of -1 or 0 allows no division, and 0 of 200 would be 0; these
    // three show 0.001 instead.
    for (const auto& [report, shown] :
         {Case{{50, 200}, 0.25}, Case{{50, -1}, 0.001}, Case{{0, 0}, 0.001}, Case{{0, 200}, 0.001}}) {
        // The report goes straight to the screen, so no download has to run and the numbers are
        // exact.
        screen->downloadTheProgressOfTheTask_downProgressObj("book_B2", report);
        driver.settle();
        EXPECT_DOUBLE_EQ(ring->progress(), shown);
    }
}

// ---- Merging the signed-out shelf on opening it after a sign-in ------------------------

TEST_F(BookShelfTest, OpeningTheShelfSignedInMergesTheSignedOutBooksOnTheDevice) {
    // A: on the device under its id (an earlier generation's folder); B: not on the device;
    // D: downloaded signed out by this engine (books/<code>); E: its folder is gone.
    shelve("10", "A");
    // A's folder is named by the id, D's by the code; the merge has to find both.
    ASSERT_TRUE(std::filesystem::create_directories(UtilBooksOnLocal::bookDirectoryOfLocalWithBookId("10")));
    shelve("11", "B");
    shelve("13", "D");
    seedBookFolder("D");
    shelve("14", "E");
    addShelfRow(0, "10", "A");         // A twice
    addShelfRow(7, "13", "D", 42, 5);  // a user who has D keeps his page

    // Nobody is signed in yet, so the merge has no user to copy to and user 9 still has no rows.
    UtilLoginMethod::userLoginedSuccessToCombine();  // signed out: nothing
    EXPECT_TRUE(ModelBookStoreUser::selectByProperty_propertyValue("userId", 9).empty());

    for (const std::int32_t user : {9, 7}) {
        signInLocally(user);
        open();
        // Each opening runs the merge again, so it must skip books the user already has.
        open();  // a rerun adds nothing
        std::vector<std::string> books;
        for (const auto& shelfRow : ModelBookStoreUser::selectByProperty_propertyValue("userId", user)) {
            books.push_back(shelfRow->bookId() + "@" + std::to_string(shelfRow->lastReadPage()));
        }
        // User 9 gets A once, despite its two rows, and then D; B and E have no folder and are
        // left out. User 7 already had D, so it stays first with page 42 and only A is added after
        // it.
        EXPECT_EQ(books, user == 9 ? (std::vector<std::string>{"10@0", "13@0"})
                                   : (std::vector<std::string>{"13@42", "10@0"}));
    }
    // The merge copies and does not move: the four shelved books and the second row of A make
    // five.
    EXPECT_EQ(ModelBookStoreUser::selectByProperty_propertyValue("userId", 0).size(), 5u);
}

}  // namespace
}  // namespace parlivo::testing
