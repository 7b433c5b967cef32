#include <filesystem>

#include "download/engine/NetWorkServiceOfDownload.h"
#include "library/UserDownloadRunningRecord.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/net/ReachabilityMonitor.h"
#include "tests/app/AppDelegateTestSupport.h"
#include "tests/support/packages/DownloadTest.h"

namespace parlivo::testing {
namespace {

namespace fs = std::filesystem;

class AppDelegateDownloadsTest : public AppLaunchTest, public DownloadHarness {
  protected:
    AppDelegateDownloadsTest() : DownloadHarness(server) {}
    void SetUp() override {
        AppLaunchTest::SetUp();
        startDownloads();
    }
    void TearDown() override {
        stopDownloads();
        AppLaunchTest::TearDown();
    }

    // A book whose transfer is running, held after 2000 bytes until the gate opens.
    void startHeldBook(const std::string& code, ReplyGate& gate) {
        addBookRow("id-" + code, code, "MODULE 1");
        serveBook(code, gate.holdBodyAfter(Reply::file(bookZip(code)), 2000));
        manager()->requestDownloadTheBookUrl_model(code, 1);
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

    gate.open();
    ui::Application::sharedApplication().enterForeground();
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(row("7A1"));
    EXPECT_FALSE(fs::is_empty(folderOf("7A1")));
    EXPECT_EQ(server.lastRequest(packagePath("7A1"))->header("Range"), "bytes=2000-");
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
    addEarlierRow("12", DownloadTaskStateFailed);
    fs::create_directories(UtilBooksOnLocal::bookDirectoryOfLocalWithBookId("12"));
    ui::Application::sharedApplication().enterBackground();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(earlierState("11"), DownloadTaskStateResume);
    EXPECT_EQ(earlierState("12"), std::nullopt);
    ui::Application::sharedApplication().enterForeground();
    ASSERT_TRUE(waitForIdle());

    // One transfer running: that book alone is paused with its resume data, and the pass ends.
    ReplyGate gate;
    server.on("GET", "/earlier/21.zip", gate.holdBodyAfter(Reply::file(bookZip("21")), 2000));
    addEarlierRow("20", DownloadTaskStateDuring, server.url("/earlier/20.zip"));
    addEarlierRow("21", DownloadTaskStateDuring, server.url("/earlier/21.zip"));
    addEarlierRow("22", DownloadTaskStateDuring, server.url("/earlier/22.zip"));
    const auto client = NetWorkServiceOfDownload::sharedNetworkServiceOfDownload()->serviceDownloadManager();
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

}  // namespace
}  // namespace parlivo::testing
