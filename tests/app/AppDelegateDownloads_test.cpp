/*
 * Interrupts book transfers by leaving the app, losing the network or ending the run, and checks
 * that they continue from the bytes that arrived. A ReplyGate holds the server's reply part way,
 * so the transfer stands at a known byte count when the event comes. The database rows tell the
 * outcome: DownloadTaskStateResume for an interrupted book, no row for a finished one. The earlier
 * download service, with its own rows and client, is tested beside the current engine.
 */
#include <filesystem>

#include "download/engine/NetWorkServiceOfDownload.h"
#include "download/engine/NetworkOfDownload.h"
#include "library/UserDownloadRunningRecord.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/net/ResumeData.h"
#include "tests/app/AppDelegateTestSupport.h"
#include "tests/support/packages/DownloadTest.h"

namespace parlivo::testing {
namespace {

namespace fs = std::filesystem;

class AppDelegateDownloadsTest : public AppLaunchTest, public DownloadHarness {
  protected:
    // Bases are built in the order of the class line, so the server that comes with AppLaunchTest
    // exists before the harness receives it. Swapping the two bases would break this.
    AppDelegateDownloadsTest() : DownloadHarness(server) {}
    void SetUp() override {
        AppLaunchTest::SetUp();
        startDownloads();
    }
    // Undoes SetUp in reverse, so downloads stop while what AppLaunchTest set up still exists.
    void TearDown() override {
        stopDownloads();
        AppLaunchTest::TearDown();
    }

    // A book whose transfer is running, held after 2000 bytes until the gate opens.
    void startHeldBook(const std::string& code, ReplyGate& gate) {
        addBookRow("id-" + code, code, "MODULE 1");
        serveBook(code, gate.holdBodyAfter(Reply::file(bookZip(code)), 2000));
        manager()->requestDownloadTheBookUrl_model(code, 1);
        // Waits for exactly 2000 reported bytes, the number that the later "bytes=2000-" checks
        // rest on. The pointer is tested first because no progress may have been reported yet.
        ASSERT_TRUE(eventually([&] {
            const auto progress = delegate->lastProgress();
            return progress && progress->completedUnitCount == 2000;
        }));
    }

    static void addEarlierRow(const std::string& bookId, std::int64_t state, const std::string& url = "") {
        UserDownloadRunningRecord row;
        row.setBookId(bookId);
        row.setUserId(5);
        row.setDownloadState(state);
        row.setDownloadStr(url);
        ASSERT_TRUE(row.insert());
    }
    // The bytes that running transfers have on disk: those of the files with a transfer's note.
    static std::uintmax_t bytesOfRunningTransfers(const std::string& folder) {
        // Files without a note are skipped, and a folder that does not exist yet counts as 0, so
        // this can be polled from the start.
        std::uintmax_t bytes = 0;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(folder, ignored)) {
            if (fs::exists(ResumeData::notePath(entry.path().string()))) {
                bytes += fs::file_size(entry.path(), ignored);
            }
        }
        return bytes;
    }
    // An empty result means that the row is gone, which is how a finished book of the earlier
    // service shows.
    static std::optional<std::int64_t> earlierState(const std::string& bookId) {
        const auto rows = UserDownloadRunningRecord::selectByProperty_propertyValue("bookId", bookId);
        return rows.empty() ? std::nullopt : std::optional(rows.front()->downloadState());
    }
};

TEST_F(AppDelegateDownloadsTest, LeavingMidTransferInterruptsTheBookAndComingBackOnWiFiFinishesIt) {
    launch();
    ReplyGate gate;
    startHeldBook("7A1", gate);

    ui::Application::sharedApplication().enterBackground();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(stateOf("7A1"), DownloadTaskStateResume);
    EXPECT_TRUE(exists(ConfigGlobal::cachePathBooks() + "/book_7A1_temp"));
    EXPECT_TRUE(manager()->isShowTipsOfUseWWan());

    // The path still serves the held reply, so the gate opens before the app returns and asks for
    // the rest.
    gate.open();
    ui::Application::sharedApplication().enterForeground();
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(row("7A1"));
    EXPECT_FALSE(fs::is_empty(folderOf("7A1")));
    EXPECT_EQ(server.lastRequest(packagePath("7A1"))->header("Range"), "bytes=2000-");
    // The exact list also rules out repeated calls: the location is reported once, then the cached
    // book once.
    EXPECT_EQ(delegate->calls(), (std::vector<std::string>{"location book_7A1", "cached book_7A1"}));
    EXPECT_EQ(partialDownloads(), 0u);
}

TEST_F(AppDelegateDownloadsTest, LosingTheNetworkMidTransferKeepsWhatArrived) {
    launch();
    ReplyGate gate;
    startHeldBook("7A1", gate);

    ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kNotReachable);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(stateOf("7A1"), DownloadTaskStateResume);
    EXPECT_TRUE(exists(tempOf("7A1")));

    // As above, the gate opens before the event that restarts the transfer.
    gate.open();
    ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kReachableViaWiFi);
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(row("7A1"));
    EXPECT_EQ(server.lastRequest(packagePath("7A1"))->header("Range"), "bytes=2000-");
}

TEST_F(AppDelegateDownloadsTest, TheEarlierServicePausesItsRowsFirst) {
    launch();
    // No transfer of its own: every book is interrupted, or done when its folder is there.
    addEarlierRow("11", DownloadTaskStateDuring);
    // Row 12 is stored as failed, yet its existing folder decides: the row disappears. Row 11 has
    // no folder and goes from during to resume.
    addEarlierRow("12", DownloadTaskStateFailed);
    fs::create_directories(UtilBooksOnLocal::bookDirectoryOfLocalWithBookId("12"));
    ui::Application::sharedApplication().enterBackground();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(earlierState("11"), DownloadTaskStateResume);
    EXPECT_EQ(earlierState("12"), std::nullopt);
    // Returns to the foreground so that the next enterBackground is a fresh change of state.
    ui::Application::sharedApplication().enterForeground();
    ASSERT_TRUE(waitForIdle());

    // One transfer running: that book alone is paused with its resume data, and the pass ends.
    ReplyGate gate;
    server.on("GET", "/earlier/21.zip", gate.holdBodyAfter(Reply::file(bookZip("21")), 2000));
    // The running book sits between two others, so a pass that paused its neighbours on either
    // side would be noticed.
    addEarlierRow("20", DownloadTaskStateDuring, server.url("/earlier/20.zip"));
    addEarlierRow("21", DownloadTaskStateDuring, server.url("/earlier/21.zip"));
    addEarlierRow("22", DownloadTaskStateDuring, server.url("/earlier/22.zip"));
    const auto client = NetWorkServiceOfDownload::sharedNetworkServiceOfDownload()->serviceDownloadManager();
    // The transfer is started on the client directly, without a book id; the address is what links
    // it to row 21.
    const auto task = client->download(server.url("/earlier/21.zip"), {});
    ASSERT_TRUE(eventually([&] { return task->countOfBytesReceived() == 2000; }));
    ui::Application::sharedApplication().enterBackground();
    ASSERT_TRUE(eventually([&] {
        return exists(UtilBooksOnLocal::bookCacheDirectoryOfLocalWithBookId("21")) &&
               client->runningDownloads().empty();
    }));
    EXPECT_EQ(earlierState("20"), DownloadTaskStateDuring);
    EXPECT_EQ(earlierState("21"), DownloadTaskStateResume);
    EXPECT_EQ(earlierState("22"), DownloadTaskStateDuring);
    gate.open();
}

// A run killed mid-transfer leaves the book's row loading and the files its transfers wrote:
// the next launch continues the book from what arrived, and removes the file that no download
// row wants (the earlier service's), so nothing stays in the download folder.
TEST_F(AppDelegateDownloadsTest, TheLaunchAfterAKilledRunContinuesTheBookFromWhatArrived) {
    ReplyGate gate;
    // There is no launch before this point, unlike in the other tests: the launch further down
    // stands for the next run.
    startHeldBook("7A1", gate);
    server.on("GET", "/earlier/21.zip", gate.holdBodyAfter(Reply::file(bookZip("21")), 1000));
    NetWorkServiceOfDownload::sharedNetworkServiceOfDownload()->serviceDownloadManager()->download(
        server.url("/earlier/21.zip"), {});
    const std::string folder = Sandbox::current().tmpPath() + "HttpDownloads";
    // Both transfers must have reached the disk: 2000 bytes of the book and 1000 of the earlier
    // service's file.
    ASSERT_TRUE(eventually([&] { return bytesOfRunningTransfers(folder) == 3000; }));
    const std::string diskAtTheKill = home() + "/disk-at-the-kill";
    // The copy is taken before the engines go, because ending them and opening the gate may change
    // the folder. With default options fs::copy takes the files directly in the folder, not its
    // subfolders.
    fs::copy(folder, diskAtTheKill);
    // The run ends without stopping anything: its engines and their clients go without a word.
    SingleInstance<V3_BooksOfDownloadManager>::reset();
    SingleInstance<NetworkOfDownload>::reset();
    SingleInstance<NetWorkServiceOfDownload>::reset();
    gate.open();
    // Puts back the state at the moment of the kill, whatever the ending transfers did to the
    // folder.
    fs::remove_all(folder);
    fs::copy(diskAtTheKill, folder);
    ASSERT_EQ(stateOf("7A1"), DownloadTaskStateDuring);

    serveBook("7A1");
    // The reset dropped the former manager, so the new one needs the delegate before launch
    // continues the book.
    manager()->setDelegate(delegate);
    launch();
    EXPECT_FALSE(row("7A1"));
    EXPECT_FALSE(fs::is_empty(folderOf("7A1")));
    const auto resumed = server.lastRequest(packagePath("7A1"));
    EXPECT_EQ(resumed->header("Range"), "bytes=2000-");
    // With If-Range the server sends just the rest if the file is still the same, and the whole
    // file otherwise, so old and new bytes are not mixed.
    EXPECT_EQ(resumed->header("If-Range"), "\"v1\"");
    // One request across both runs: the continued book does not fetch its meta data again.
    EXPECT_EQ(server.requestsTo(metaPath("7A1")).size(), 1u);
    EXPECT_EQ(partialDownloads(), 0u);
}

}  // namespace
}  // namespace parlivo::testing
