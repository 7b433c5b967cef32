// The download manager's module queue, driven through the screen with the real module download
// manager: at every step at most two modules of the book transfer.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "download/store/V3_DBAbountUnitsDownloadDao.h"
#include "library/DownloadTaskState.h"
#include "platform/core/NotificationCenter.h"
#include "tests/download/ManagerScreenTest.h"

namespace parlivo {
namespace {

using States = std::vector<std::int64_t>;
using testing::ManagerScreenTest;
using testing::pressAlertButton;
using testing::Reply;
using testing::ReplyGate;

constexpr std::int64_t kW = DownloadTaskStateWaiting;
constexpr std::int64_t kD = DownloadTaskStateDuring;
constexpr std::int64_t kP = DownloadTaskStatePause;

class ManagerQueueTest : public ManagerScreenTest {
  protected:
    void SetUp() override {
        ManagerScreenTest::SetUp();
        holdModules();
    }
    void tapUnit(const std::string& name) { driver.tap(name); }
    // With "MODULE 1" running: "全部开始" starts "MODULE 2" only.
    void expectStartAllAddsOne() {
        driver.settleMidFlight();
        EXPECT_EQ(runningList(), std::vector<std::string>{"MODULE 1"});
        driver.tap("全部开始");
        ASSERT_TRUE(eventually([&] { return transferring("MODULE 2"); }));
        driver.settleMidFlight();
        EXPECT_EQ(states(), (States{kD, kD, kW, kW, kW}));
        EXPECT_EQ(transfersRunning(), 2);
        EXPECT_EQ(packageRequests("MODULE 1"), 1u);
    }
    // The screen open, "MODULE 1" tapped and its address request held at the gate.
    void holdAddressOfFirstModule(ReplyGate& address) {
        serveModuleAddress(
            kShelfCode, "MODULE 1",
            address.hold(Reply::redirect(server.url(modulePackagePath(kShelfCode, "MODULE 1")))));
        openManager();
        tapUnit("MODULE 1");
        ASSERT_TRUE(eventually([&] { return !server.requestsTo(moduleDataPath(kShelfCode)).empty(); }));
        driver.settleMidFlight();
    }
    // "全部清空" while two modules transfer, on the network `status` from the tap on: rows and
    // files of every unfinished module go, their transfers stop, a finished module stays.
    void expectClearAllDeletesUnfinishedModules(int status) {
        seedModulePresent("MODULE 5");
        openManager();
        driver.tap("全部开始");
        ASSERT_TRUE(eventually([&] { return transferring("MODULE 1") && transferring("MODULE 2"); }));
        ASSERT_TRUE(eventually(
            [&] { return moduleRow("MODULE 1", kShelfCode) && moduleRow("MODULE 2", kShelfCode); }));
        setNetwork(status);
        driver.tap("全部清空");
        EXPECT_EQ(alertMessage(), "确定删除全部下载任务吗？");
        pressAlertButton("清空");
        ASSERT_TRUE(eventually([&] { return !inFlight("MODULE 1") && !inFlight("MODULE 2"); }));
        testing::waitForIdle();
        EXPECT_EQ(states(), (States{0, 0, 0, 0, 0}));
        for (const auto& name : {"MODULE 1", "MODULE 2"}) {
            EXPECT_FALSE(moduleRow(name, kShelfCode)) << name;
            EXPECT_FALSE(exists(moduleTempOf(name, kShelfCode))) << name;
            EXPECT_FALSE(exists(moduleZipOf(name, kShelfCode))) << name;
        }
        EXPECT_TRUE(present("MODULE 5"));
        EXPECT_TRUE(runningList().empty());
        EXPECT_TRUE(waitingList().empty());
        EXPECT_FALSE(allStateButton()->isSelected());
    }
    // "MODULE 1" of two running deleted on the network `status`, which the screen counts as
    // offline: its transfer stops (its package is held, so only a stop ends it), its rows and
    // data go, and the next module starts.
    void expectOfflineDeleteStartsTheNext(int status) {
        openManager();
        driver.tap("全部开始");
        ASSERT_TRUE(eventually([&] { return transferring("MODULE 1") && transferring("MODULE 2"); }));
        ASSERT_TRUE(eventually([&] { return moduleRow("MODULE 1", kShelfCode) != nullptr; }));
        setNetwork(status);
        unitRow(0)->btn_clearDownload()->sendActionsForControlEvents(ui::TouchUpInside);
        pressAlertButton("删除");
        ASSERT_TRUE(eventually([&] { return !inFlight("MODULE 1"); }));
        driver.settleMidFlight();
        EXPECT_FALSE(exists(moduleTempOf("MODULE 1", kShelfCode)));
        EXPECT_FALSE(moduleRow("MODULE 1", kShelfCode));
        EXPECT_EQ(states()[0], 0);
        EXPECT_EQ(runningList(), (std::vector<std::string>{"MODULE 2", "MODULE 3"}));
        EXPECT_EQ(states()[2], kD);
    }
    // A module of "9C3" unpacked and recorded as on the device.
    static bool present(const std::string& name) {
        return V3_DBAbountUnitsDownloadDao::bookUnitIsInLocal_eid_unitName(kShelfBookId, kShelfCode, name);
    }
};

// "全部开始" on five modules, then each release: the next waiting module starts, in list order.
TEST_F(ManagerQueueTest, StartAllRunsTwoAndEachFinishStartsTheNext) {
    openManager();
    driver.tap("全部开始");
    ASSERT_TRUE(eventually([&] { return transferring("MODULE 1") && transferring("MODULE 2"); }));
    EXPECT_EQ(states(), (States{kD, kD, kW, kW, kW}));
    EXPECT_EQ(waitingList(), (std::vector<std::string>{"MODULE 3", "MODULE 4", "MODULE 5"}));

    struct Step {
        const char* release;
        const char* starts;  // none for the last two
        States after;
    };
    const Step steps[] = {
        {"MODULE 1", "MODULE 3", {0, kD, kD, kW, kW}},
        {"MODULE 3", "MODULE 4", {0, kD, 0, kD, kW}},
        {"MODULE 2", "MODULE 5", {0, 0, 0, kD, kD}},
        {"MODULE 4", nullptr, {0, 0, 0, 0, kD}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.release);
        release(step.release);
        ASSERT_TRUE(
            eventually([&] { return present(step.release) && (!step.starts || transferring(step.starts)); }));
        driver.settleMidFlight();
        EXPECT_LE(transfersRunning(), 2);
        EXPECT_EQ(states(), step.after);
    }
    EXPECT_TRUE(allStateButton()->isSelected());
    release("MODULE 5");
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_TRUE(driver.exists("本书已下载所有资源"));
    EXPECT_FALSE(allStateButton()->isSelected());
    for (const auto& name : kShelfModules) {
        EXPECT_EQ(packageRequests(name), 1u) << name;
    }
}

TEST_F(ManagerQueueTest, StartAllFillsOnlyTheFreePlaceOrSaysAllIsDone) {
    openManager();
    tapUnit("MODULE 3");
    ASSERT_TRUE(eventually([&] { return transferring("MODULE 3"); }));
    driver.tap("全部开始");
    ASSERT_TRUE(eventually([&] { return transferring("MODULE 1"); }));
    driver.settleMidFlight();
    EXPECT_EQ(states(), (States{kD, kW, kD, kW, kW}));
    EXPECT_EQ(transfersRunning(), 2);

    // A book whose every module is on the device.
    screen->viewDownloadManager()->popDidSlected(1);
    pressAlertButton("确定");
    ASSERT_TRUE(eventually([&] { return screen->curSelect_Book()->selectBook().bookCode == kPresentCode; }));
    ASSERT_TRUE(eventually([&] { return unitTable()->numberOfRowsInSection(0) == 2; }));
    driver.tap("全部开始");
    EXPECT_TRUE(driver.exists("下载已全部完成"));
    EXPECT_FALSE(allStateButton()->isSelected());
}

// Taps on single rows: waiting leaves the queue (5), on the device nothing, a third waits.
TEST_F(ManagerQueueTest, TapsStartQueuePauseOrIgnoreAModule) {
    seedModulePresent("MODULE 5");
    openManager();
    tapUnit("MODULE 1");
    tapUnit("MODULE 2");
    ASSERT_TRUE(eventually([&] { return transferring("MODULE 1") && transferring("MODULE 2"); }));
    tapUnit("MODULE 3");
    tapUnit("MODULE 4");
    EXPECT_EQ(states(), (States{kD, kD, kW, kW, 0}));
    tapUnit("MODULE 4");  // waiting: out of the queue
    tapUnit("MODULE 5");  // on the device: nothing
    EXPECT_EQ(states(), (States{kD, kD, kW, kP, 0}));
    EXPECT_EQ(waitingList(), std::vector<std::string>{"MODULE 3"});

    tapUnit("MODULE 2");  // running: paused by the manager, and the third starts
    ASSERT_TRUE(eventually([&] { return transferring("MODULE 3"); }));
    driver.settleMidFlight();
    EXPECT_EQ(states(), (States{kD, kP, kD, kP, 0}));
    EXPECT_EQ(moduleState("MODULE 2", kShelfCode), kP);
    EXPECT_LE(transfersRunning(), 2);
}

// The server drops a module's connection half way: its row shows the failure at once and it
// leaves the running list, never left looking alive; a tap on it continues from what arrived.
TEST_F(ManagerQueueTest, ADroppedConnectionShowsTheModuleFailedAndATapContinuesIt) {
    const std::string content = shelfModuleZip("MODULE 1");
    Reply cut = Reply::file(content);
    cut.cutOffAfter = 3000;
    serveModule(kShelfCode, "MODULE 1", cut);
    openManager();
    tapUnit("MODULE 1");
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(states(), (States{DownloadTaskStateFailed, 0, 0, 0, 0}));
    EXPECT_TRUE(runningList().empty());
    EXPECT_TRUE(driver.exists("下载失败") || driver.exists("下载失败..."));

    serveModule(kShelfCode, "MODULE 1", Reply::file(content));
    tapUnit("MODULE 1");
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_TRUE(present("MODULE 1"));
    EXPECT_EQ(server.lastRequest(modulePackagePath(kShelfCode, "MODULE 1"))->header("Range"), "bytes=3000-");
}

// "全部暂停" leaves a module whose bytes are all in to finish; the others show 5.
TEST_F(ManagerQueueTest, PauseAllLeavesAnEndingModuleAlone) {
    openManager();
    driver.tap("全部开始");
    ASSERT_TRUE(eventually([&] { return transferring("MODULE 1") && transferring("MODULE 2"); }));
    seedUserRow("MODULE 1", DownloadTaskStateEnding);
    driver.tap("全部暂停");
    ASSERT_TRUE(eventually([&] { return !inFlight("MODULE 2"); }));
    driver.settleMidFlight();
    EXPECT_EQ(states(), (States{DownloadTaskStateEnding, kP, kP, kP, kP}));
    EXPECT_EQ(runningList(), std::vector<std::string>{"MODULE 1"});
    EXPECT_TRUE(waitingList().empty());
    release("MODULE 1");
    ASSERT_TRUE(eventually([&] { return present("MODULE 1"); }));
}

TEST_F(ManagerQueueTest, ClearAllDeletesUnfinishedModulesAndKeepsFinishedOnes) {
    expectClearAllDeletesUnfinishedModules(ReachabilityMonitor::kReachableViaWiFi);
}

// A network not yet known counts as offline, where the service's pause is not waited for,
// though transfers go on: they are stopped all the same.
TEST_F(ManagerQueueTest, ClearAllOnAnUnknownNetworkAlsoStopsTheTransfersOfWhatItDeletes) {
    expectClearAllDeletesUnfinishedModules(ReachabilityMonitor::kUnknown);
}

// Offline the delete does without the manager's pause: rows and data go, and the next module
// starts.
TEST_F(ManagerQueueTest, DeletingARunningModuleOfflineStartsTheNext) {
    expectOfflineDeleteStartsTheNext(ReachabilityMonitor::kNotReachable);
}

// A network not yet known counts as offline, though transfers go on: the deleted module's is
// stopped all the same.
TEST_F(ManagerQueueTest, DeletingARunningModuleOnAnUnknownNetworkStopsItsTransfer) {
    expectOfflineDeleteStartsTheNext(ReachabilityMonitor::kUnknown);
}

// ---- threads, stale answers and places held while the manager is busy

// The manager answers on its download queue; the screen's lists change on the main thread only.
TEST_F(ManagerQueueTest, ReportsFromTheDownloadQueueReachTheListsOnTheMainThread) {
    openManager();
    const auto notDownloaded = screen->curSelect_Book()->array_book_unDownloadUnits();
    std::thread reporter([screen = screen] {
        screen->downloadTheProgressOfTheTask_downProgressObj(identityOf("MODULE 2", kShelfCode),
                                                             {1024, 4096});
        screen->cacheSuccessOfTheTask_response(identityOf("MODULE 1", kShelfCode), std::nullopt);
    });
    reporter.join();
    EXPECT_EQ(notDownloaded->size(), kShelfModules.size());  // nothing touched off the main thread
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(*notDownloaded, (std::vector<std::string>{"MODULE 2", "MODULE 3", "MODULE 4", "MODULE 5"}));
    EXPECT_EQ(unitRow(1)->lal_progress()->text(), "1M / 1M");
}

// A module resumed, or already in flight when the lists are made, holds one of the two places:
// "全部开始" starts one more and never writes 2 over its 4 nor starts it again.
TEST_F(ManagerQueueTest, AModuleResumedByTheNotificationCountsAsRunning) {
    seedModuleDownload("MODULE 1", DownloadTaskStateResume, kShelfCode);
    seedUserRow("MODULE 1", kP);
    openManager();
    NotificationCenter::defaultCenter().post("resumeTheDownloadTaskWithWWAN",
                                             identityOf("MODULE 1", kShelfCode));
    ASSERT_TRUE(eventually([&] { return transferring("MODULE 1"); }));
    expectStartAllAddsOne();
}

// The service refuses the resume of an interrupted module that has no download row left (it
// marks the module failed): the module goes back to the waiting list and starts anew, its
// address asked for again, and arrives.
TEST_F(ManagerQueueTest, AModuleWhoseResumeIsRefusedIsAskedForAgainAndRuns) {
    seedUserRow("MODULE 1", DownloadTaskStateResume);
    openManager();
    NotificationCenter::defaultCenter().post("resumeTheDownloadTaskWithWWAN",
                                             identityOf("MODULE 1", kShelfCode));
    ASSERT_TRUE(eventually([&] { return transferring("MODULE 1"); }));
    driver.settleMidFlight();
    EXPECT_EQ(server.requestsTo(moduleDataPath(kShelfCode)).size(), 1u);
    EXPECT_EQ(runningList(), std::vector<std::string>{"MODULE 1"});
    EXPECT_TRUE(waitingList().empty());
    EXPECT_EQ(userState("MODULE 1", kShelfCode), kD);
    release("MODULE 1");
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_TRUE(present("MODULE 1"));
    EXPECT_TRUE(runningList().empty());
}

TEST_F(ManagerQueueTest, AModuleInFlightBeforeTheScreenCountsAsRunning) {
    seedUserRow("MODULE 1", kD);  // as a start from this screen on an earlier visit leaves it
    modules()->requestBookUnitGetMetaDataWithBid_bookEid_moduleName(kShelfBookId, kShelfCode, "MODULE 1");
    ASSERT_TRUE(eventually([&] { return transferring("MODULE 1"); }));
    openManager();
    expectStartAllAddsOne();
}

// A run killed mid-download leaves the module's rows saying it runs (4) with nothing running, and
// what arrived kept as resume data by the next launch. The manager shows it paused and asks for
// nothing; a tap goes on from the bytes kept.
TEST_F(ManagerQueueTest, AModuleLeftRunningByAKilledRunShowsPausedAndATapContinuesIt) {
    const std::string content = shelfModuleZip("MODULE 2");
    seedModuleDownload("MODULE 2", kD, kShelfCode, server.url(modulePackagePath(kShelfCode, "MODULE 2")));
    seedModuleResume("MODULE 2", content, 3000, kShelfCode);
    seedUserRow("MODULE 2", kD);
    openManager();
    ASSERT_TRUE(testing::waitForIdle());
    const auto row = unitRow(1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->lal_State_download()->text(), "已暂停，点击继续下载");
    EXPECT_FALSE(row->lal_State_download()->isHidden());
    EXPECT_TRUE(row->progress_downloadView()->isHidden());
    EXPECT_TRUE(row->lal_progress()->isHidden());
    EXPECT_FALSE(row->btn_clearDownload()->isHidden());
    EXPECT_EQ(states()[1], kP);
    EXPECT_EQ(moduleState("MODULE 2", kShelfCode), kP);
    EXPECT_TRUE(exists(moduleTempOf("MODULE 2", kShelfCode)));
    EXPECT_EQ(packageRequests("MODULE 2"), 0u);
    EXPECT_TRUE(runningList().empty());

    serveModule(kShelfCode, "MODULE 2", Reply::file(content));
    tapUnit("MODULE 2");
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_TRUE(present("MODULE 2"));
    EXPECT_EQ(server.lastRequest(modulePackagePath(kShelfCode, "MODULE 2"))->header("Range"), "bytes=3000-");
    EXPECT_TRUE(server.requestsTo(moduleDataPath(kShelfCode)).empty());  // no new address asked for
}

// A clear-all over no rows leaves the gate open: a module queued by a tap starts after a finish.
TEST_F(ManagerQueueTest, AClearAllOverNoRowsLeavesTheQueueGoing) {
    openManager();
    driver.tap("全部清空");
    pressAlertButton("清空");
    EXPECT_FALSE(screen->isCanNotDownload());
    tapUnit("MODULE 1");
    tapUnit("MODULE 2");
    ASSERT_TRUE(eventually([&] { return transferring("MODULE 1") && transferring("MODULE 2"); }));
    tapUnit("MODULE 3");
    release("MODULE 1");
    ASSERT_TRUE(eventually([&] { return transferring("MODULE 3"); }));
    EXPECT_EQ(states()[2], kD);
}

// A pause or delete asked while the address is on its way is done once it arrives; meanwhile
// the module keeps its place.
TEST_F(ManagerQueueTest, APauseAskedWhileTheAddressIsRequestedIsDoneWhenItArrives) {
    ReplyGate address;
    holdAddressOfFirstModule(address);
    tapUnit("MODULE 1");
    EXPECT_EQ(runningList(), std::vector<std::string>{"MODULE 1"});
    address.open();
    ASSERT_TRUE(eventually([&] { return runningList().empty() && !inFlight("MODULE 1"); }));
    testing::waitForIdle();
    EXPECT_EQ(moduleState("MODULE 1", kShelfCode), kP);
    EXPECT_EQ(userState("MODULE 1", kShelfCode), kP);
}

TEST_F(ManagerQueueTest, ADeleteAskedWhileTheAddressIsRequestedIsDoneWhenItArrives) {
    ReplyGate address;
    holdAddressOfFirstModule(address);
    unitRow(0)->btn_clearDownload()->sendActionsForControlEvents(ui::TouchUpInside);
    pressAlertButton("删除");
    EXPECT_EQ(runningList(), std::vector<std::string>{"MODULE 1"});
    address.open();
    ASSERT_TRUE(eventually([&] { return runningList().empty() && !inFlight("MODULE 1"); }));
    testing::waitForIdle();
    EXPECT_FALSE(moduleRow("MODULE 1", kShelfCode));
    EXPECT_FALSE(userState("MODULE 1", kShelfCode));
    EXPECT_FALSE(exists(moduleTempOf("MODULE 1", kShelfCode)));
}

TEST(ManagerQueueChoice, TheNextModuleIsNeverReadPastTheWaitingList) {
    const auto list = [](std::vector<std::string> names) {
        return std::make_shared<std::vector<std::string>>(std::move(names));
    };
    struct Case {
        std::vector<std::string> running, waiting;
        std::optional<std::string> next;
    };
    const Case cases[] = {
        {{}, {"A", "B"}, "A"},
        {{"A"}, {"A", "B"}, "B"},
        {{"A", "B"}, {"A", "B"}, std::nullopt},
        {{}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            V3_DownloadManagerControl::nextDownloadUnitName_wait_withNum(list(c.running), list(c.waiting), 0),
            c.next);
    }
}

}  // namespace
}  // namespace parlivo
