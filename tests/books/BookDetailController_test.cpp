/*
 * Taps through the detail screen of book 7, code "7A1", against a test server, then reads the
 * button's title, the navigation stack, the requests received and what is stored on the device.
 * open() shows the screen over a first one; a tap on "下载" asks for the package's address, and once
 * it has come the shelf takes the detail's place on the stack. Transfers run beside the test, so
 * it waits with eventually() or waitForIdle() before it looks. The last two tests call the
 * screen's report methods directly, with no transfer behind them.
 */
#include "books/detail/BookDetailController.h"

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "books/BookInfoView2.h"
#include "library/ModelBookStoreUser.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "study/BookStudyController.h"
#include "tests/books/BookDetailScreenTest.h"

namespace parlivo::testing {
namespace {

// Book "7" of code "7A1", its folder books/7 for the earlier service.
class EarlierBookDetailTest : public BookDetailScreenTest<BookDetailController> {
  protected:
    static std::string earlierFolder() { return UtilBooksOnLocal::bookDirectoryOfLocalWithBookId("7"); }
};

TEST_F(EarlierBookDetailTest, TheAddressLeavesForTheCurrentShelfWhileTheBookArrives) {
    for (const auto profile : {ui::DeviceProfile::Phone, ui::DeviceProfile::Tablet}) {
        SCOPED_TRACE(static_cast<int>(profile));
        useDevice(profile);
        serveBook("7A1");
        open("7", "");
        EXPECT_TRUE(driver.exists("书本详情"));
        EXPECT_EQ(buttonTitle(), "下载");
        // The test lets go of its own pointer, so it does not keep the detail screen alive once
        // the shelf has replaced it. buttonTitle() reads through this pointer and cannot be used
        // again until the next open().
        screen.reset();

        driver.tap("下载");
        ASSERT_TRUE(eventually([&] { return stackKinds().size() == 2 && stackKinds()[1] == "shelf"; }));
        EXPECT_EQ(stackKinds(), (std::vector<std::string>{"first", "shelf"}));
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(server.lastRequest(metaPath("7A1"))->queryValue("mode"), "preview");  // signed out
        EXPECT_TRUE(exists(earlierFolder()));
        EXPECT_EQ(ModelBookStoreUser::selectByPropertyMaps({{"userId", 0}, {"bookId", "7"}}).size(), 1u);
        // The second profile needs a device without the book: a folder left here would turn the
        // next tap into "学习" with no request, and a row left here could stand in for the one
        // counted above.
        std::filesystem::remove_all(earlierFolder());
        ModelBookStoreUser::deleteAll();
    }
}

TEST_F(EarlierBookDetailTest, ABookWhoseFolderIsThereIsStudiedWithoutARequest) {
    seedBookFolder("7");
    open("7", "");
    driver.tap("下载");
    ASSERT_TRUE(waitForIdle());
    // The folder is noticed at the tap, not at the opening: the button still read "下载" when it was
    // tapped.
    EXPECT_EQ(buttonTitle(), "学习");
    EXPECT_TRUE(server.requestsTo(metaPath("7A1")).empty());
    EXPECT_EQ(stackKinds(), (std::vector<std::string>{"first", "detail"}));
    EXPECT_EQ(UtilBooksOnLocal::localBookshelfOfUser(0).size(), 1u);

    driver.tap("学习");
    EXPECT_EQ(stackKinds(), (std::vector<std::string>{"first", "detail", "study"}));
    EXPECT_EQ(topScreen<BookStudyController>(navigation)->bookEid(), "7A1");
}

TEST_F(EarlierBookDetailTest, AnAddressThatDoesNotComeShowsItsTipAndOffersTheDownloadAgain) {
    server.on("GET", metaPath("7A1"), Reply::withStatus(404));
    open("", "7A1");
    driver.tap("下载");
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(driver.exists("获取书本下载地址失败，请稍后重试"));
    EXPECT_EQ(buttonTitle(), "下载");
    EXPECT_EQ(stackKinds(), (std::vector<std::string>{"first", "detail"}));
}

// The panel shows the ring from the current engine's row, the earlier service answers from its
// own: a resume without its row, and a pause from 98 %, are refused.
TEST_F(EarlierBookDetailTest, APauseOrResumeTheServiceRefusesShowsTheTip) {
    const auto service = NetWorkServiceOfDownload::sharedNetworkServiceOfDownload();
    seedDownload("7A1", DownloadTaskStatePause, packageUrl("7A1"));
    open("7", "");
    driver.tap("继续");
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(driver.exists("书已经下载好或者已被删除，无法暂停"));
    // The second half waits for the same words, so the first tip has to be gone by then or it
    // would answer for the second.
    clock().advance(3);
    driver.settle();

    ReplyGate gate;
    server.on("GET", packagePath("7A1"), gate.holdBodyAfter(Reply::file(bookZip("7A1")), 2000));
    server.on("GET", metaPath("7A1"), Reply::redirect(packageUrl("7A1")));
    // The first screen is still on the stack; without a delegate this download starts with no
    // screen to report to.
    service->setDelegate(nullptr);
    service->requestGetBookMetaDataWithBookId_withEid_withMode("7", "7A1", "all");
    ASSERT_TRUE(eventually([&] {
        const auto earlier = service->bookInLocalIsHasDownload("7");
        return earlier && earlier->downloadState() == DownloadTaskStateDuring && earlier->progress() > 0;
    }));
    // The gate keeps the real progress low, so 98 % is written by hand. The record must exist
    // first, hence the wait above.
    service->updateDownloadBookProgress_progress("7", 0.98f);
    // The seeded row still says paused, which would offer "继续"; the new screen needs "暂停" to tap.
    row("7A1")->updateByProperty_propertyValue("downloadState", DownloadTaskStateDuring);
    // Shown while the transfer is held: nothing is idle until the gate opens.
    screen = std::make_shared<BookDetailController>();
    screen->detailOfBook()->setBookId("7");
    navigation->pushViewController_animated(screen, false);
    ASSERT_TRUE(eventually([&] { return driver.exists("英语七年级上册") && driver.exists("暂停"); }));
    driver.tap("暂停");
    ASSERT_TRUE(eventually([&] { return driver.exists("书已经下载好或者已被删除，无法暂停"); }));
    EXPECT_EQ(service->bookInLocalIsHasDownload("7")->downloadState(), DownloadTaskStateDuring);
    gate.open();
    ASSERT_TRUE(waitForIdle());
}

TEST_F(EarlierBookDetailTest, ReportsOfAnotherBookChangeNothing) {
    open("7", "");
    const auto before = screen->viewDetail()->stateOfUserBook();
    screen->cacheSuccessOfBook_response("8", "");
    screen->requestTheBookLocationResult_withBookId(packageUrl("8B2"), "8");
    screen->downloadFailedOfBook_response("8", std::nullopt);
    screen->requestTheBookLocationResultFailed_response("8", std::nullopt);
    // Reports may reach the views later on the main thread, so the checks wait for that; read at
    // once, the old state would prove nothing.
    driver.settle();
    EXPECT_EQ(screen->viewDetail()->stateOfUserBook(), before);
    EXPECT_EQ(buttonTitle(), "下载");
    EXPECT_EQ(stackKinds(), (std::vector<std::string>{"first", "detail"}));
    EXPECT_FALSE(driver.exists("下载失败，请稍后重试"));
    EXPECT_FALSE(driver.exists("获取书本下载地址失败，请稍后重试"));
}

// The service reports on its download queue: the screen changes its views on the main thread.
TEST_F(EarlierBookDetailTest, AReportFromTheDownloadQueueChangesThePanelOnTheMainThread) {
    open("7", "");
    const auto before = screen->viewDetail()->stateOfUserBook();
    // Were the state already StateStudy, the two comparisons below could not tell early from late.
    ASSERT_NE(before, BookInfoView2::StateStudy);
    std::thread([&] { screen->cacheSuccessOfBook_response("7", ""); }).join();
    // The reporting thread has ended but the main thread has not run its queue yet, so the panel
    // must be unchanged; settle() then lets the change through.
    EXPECT_EQ(screen->viewDetail()->stateOfUserBook(), before);
    driver.settle();
    EXPECT_EQ(screen->viewDetail()->stateOfUserBook(), BookInfoView2::StateStudy);
    EXPECT_EQ(buttonTitle(), "学习");
}

}  // namespace
}  // namespace parlivo::testing
