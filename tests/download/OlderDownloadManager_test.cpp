// The older download manager screen as a user meets it, over the earlier module download
// service and its rows: where it differs from the current manager (no "all done" tips, the
// older rows read at every build, local states 1, 2, 3) and the shared queue on its service.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "download/screens/DonwloadManagerController_2.h"
#include "download/store/DaoOfDownloadUnitsWithoutDB_2.h"
#include "download/views/DownloadManagerView_2.h"
#include "download/views/DownloadUnitManagerCell_2.h"
#include "library/DownloadTaskState.h"
#include "platform/core/NotificationCenter.h"
#include "tests/download/ManagerScreenTest.h"

namespace parlivo {
namespace {

using OlderDao = DaoOfDownloadUnitsWithoutDB_2;
using testing::alertMessage;
using testing::pressAlertButton;

class OlderManagerScreenTest : public testing::ModuleManagerScreenTest<DonwloadManagerController_2> {
  protected:
    std::shared_ptr<DownloadUnitManagerCell_2> unitRow(int row) {
        return std::dynamic_pointer_cast<DownloadUnitManagerCell_2>(
            unitTable()->cellForRowAtIndexPath({0, row}));
    }
    // The older rows of a "9C3" module: the login user's, and the download row shared by all.
    static std::int64_t userRowState(const std::string& name) {
        const auto row = OlderDao::bookUnitOfUserRecord_eid_unitName(kShelfBookId, kShelfCode, name);
        return row ? static_cast<std::int64_t>(row->downloadState()) : 0;
    }
    static std::int64_t downloadRowState(const std::string& name) {
        const auto row = OlderDao::bookUnitOfDownloadRecord_eid_unitName(kShelfBookId, kShelfCode, name);
        return row ? static_cast<std::int64_t>(row->downloadState()) : 0;
    }
    // Both older rows of the module in that state, with those byte counts.
    static void seedOlderRows(const std::string& name, std::int64_t state, std::int64_t current = 0,
                              std::int64_t total = 0) {
        OlderDao::insertRecordOfDownloadBookUnit_bookCode_unit_stateDown_downloadUrl_time(
            kShelfBookId, kShelfCode, name, state, "http://127.0.0.1:1/unserved.zip", 0);
        OlderDao::updateRecordOfBookUnitState_unit_progress(kShelfCode, name,
                                                            DownloadProgress{current, total});
        OlderDao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown(kShelfBookId, kShelfCode, name,
                                                                             state);
    }
    static std::int64_t downloadRowBytes(const std::string& name) {
        const auto row = OlderDao::bookUnitOfDownloadRecord_eid_unitName(kShelfBookId, kShelfCode, name);
        return row ? row->currentMeta() : -1;
    }
    static bool present(const std::string& name) {
        return OlderDao::bookUnitIsInLocal_eid_unitName(kShelfBookId, kShelfCode, name);
    }
    // The module's transfer has started (its download row follows it) and is held at its gate.
    bool transferring(const std::string& name) const {
        return packageRequests(name) > 0 && downloadRowState(name) == DownloadTaskStateDuring;
    }
    std::vector<std::string> runningList() const {
        return *screen->downloadManager()
                    ->modelOfManagerOfWhich_bookCode(kShelfBookId, kShelfCode)
                    ->array_downloadUnit();
    }
    std::string statusOf(int row) { return unitRow(row)->lal_State_download()->text(); }
};

class OlderManagerDeviceTest : public OlderManagerScreenTest,
                               public ::testing::WithParamInterface<ui::DeviceProfile> {};

// On a phone and on a tablet: the older view, rows and queue run two modules at a time, the next
// starting as one finishes, and the last one of the book brings no tip: the button stays
// selected. With every module on the device "全部开始" queues nothing and says nothing.
TEST_P(OlderManagerDeviceTest, StartAllRunsTwoAtATimeAndTheLastModuleEndsWithoutATip) {
    useDevice(GetParam());
    seedModulePresent("MODULE 1");
    seedModulePresent("MODULE 2");
    holdModules();
    openManager();
    ASSERT_TRUE(std::dynamic_pointer_cast<DownloadManagerView_2>(screen->viewDownloadManager()));
    EXPECT_EQ(screen->viewDownloadManager()->isTabletLayout(), GetParam() == ui::DeviceProfile::Tablet);
    EXPECT_EQ(statusOf(0), "下载成功");
    EXPECT_EQ(statusOf(2), "未下载，点击开始下载");

    driver.tap("全部开始");
    ASSERT_TRUE(eventually([&] { return transferring("MODULE 3") && transferring("MODULE 4"); }));
    driver.settleMidFlight();
    EXPECT_EQ(runningList(), (std::vector<std::string>{"MODULE 3", "MODULE 4"}));
    EXPECT_EQ(userRowState("MODULE 5"), DownloadTaskStateWaiting);
    release("MODULE 3");
    ASSERT_TRUE(eventually([&] { return present("MODULE 3") && transferring("MODULE 5"); }));
    release("MODULE 4");
    release("MODULE 5");
    ASSERT_TRUE(testing::waitForIdle());
    for (int row = 2; row < 5; ++row) {
        EXPECT_EQ(statusOf(row), "下载成功") << row;
    }
    EXPECT_TRUE(runningList().empty());
    EXPECT_FALSE(driver.exists("本书已下载所有资源"));
    EXPECT_TRUE(allStateButton()->isSelected());

    allStateButton()->setSelected(false);
    driver.tap("全部开始");
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_FALSE(driver.exists("下载已全部完成"));
    EXPECT_TRUE(allStateButton()->isSelected());
    EXPECT_EQ(server.requestsTo(moduleDataPath(kShelfCode)).size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, OlderManagerDeviceTest,
                         ::testing::Values(ui::DeviceProfile::Phone, ui::DeviceProfile::Tablet));

// The screen drives the one shared older service and takes its reports once it shows.
TEST_F(OlderManagerScreenTest, TheScreenTakesTheSharedOlderServicesReports) {
    openManager();
    const auto& service = screen->serviceDownloadUnits();
    ASSERT_EQ(service, NetWorkServiceUnitDownloadManager::sharedNetworkServiceOfUnitDownload());
    EXPECT_EQ(service->delegateOfBookUnit(), std::dynamic_pointer_cast<BookUnitDownloadDelegate>(screen));
}

// Reports of another book, known by its book id, change no row, even where the selected book
// has a module of the same name; the selected book's own reports do.
TEST_F(OlderManagerScreenTest, AnotherBooksReportsChangeNoRow) {
    seedOlderRows("MODULE 1", DownloadTaskStateDuring, 1048576, 4194304);
    openManager();
    EXPECT_EQ(unitRow(0)->lal_progress()->text(), "1M / 4M");

    screen->bookUnitProgressOfBook_bookEid_unit_downProgressObj(kPresentBookId, kShelfCode, "MODULE 1",
                                                                {3145728, 4194304});
    screen->bookUnitCacheSuccessOfBook_bookEid_unit_response(kPresentBookId, kPresentCode, "MODULE 1", "");
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(unitRow(0)->lal_progress()->text(), "1M / 4M");
    EXPECT_EQ(statusOf(0), "");

    screen->bookUnitProgressOfBook_bookEid_unit_downProgressObj(kShelfBookId, kShelfCode, "MODULE 1",
                                                                {2097152, 4194304});
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(unitRow(0)->lal_progress()->text(), "2M / 4M");
    screen->bookUnitCacheSuccessOfBook_bookEid_unit_response(kShelfBookId, kShelfCode, "MODULE 1", "");
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(statusOf(0), "下载成功");
    EXPECT_FALSE(unitRow(0)->progress_downloadView());
}

// From 98 % of its bytes the earlier service refuses a pause: the tap only reloads the row, and
// the module goes on to the device.
TEST_F(OlderManagerScreenTest, APauseRefusedFromNinetyEightPercentOnlyReloadsTheRow) {
    holdModules();
    openManager();
    driver.tap("MODULE 1");
    // Its first 4 KB arrived, then as if 98 of 100 bytes had.
    ASSERT_TRUE(eventually([&] { return transferring("MODULE 1") && downloadRowBytes("MODULE 1") == 4096; }));
    driver.settleMidFlight();
    OlderDao::updateRecordOfBookUnitState_unit_progress(kShelfCode, "MODULE 1", DownloadProgress{98, 100});

    const auto shown = unitRow(0);
    driver.tap("MODULE 1");
    ASSERT_TRUE(eventually([&] { return unitRow(0) != shown; }));  // rebuilt by the reload
    driver.settleMidFlight();
    EXPECT_EQ(runningList(), std::vector<std::string>{"MODULE 1"});
    EXPECT_EQ(downloadRowState("MODULE 1"), DownloadTaskStateDuring);
    EXPECT_EQ(userRowState("MODULE 1"), DownloadTaskStateDuring);

    release("MODULE 1");
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_TRUE(present("MODULE 1"));
    EXPECT_EQ(statusOf(0), "下载成功");
}

// The older row counts local states 1 (on the device), 2 (not on it), 3 (being handled); 0 and
// any other change nothing. Rows start paused: status shown, bar hidden.
TEST_F(OlderManagerScreenTest, TheOlderRowsLocalStates) {
    struct Case {
        std::uint64_t localState;
        const char* status;
        bool progressShown;
        bool progressRemoved;
        std::int64_t recordState;
    };
    const Case cases[] = {
        {1, "下载成功", false, true, DownloadTaskStateDown},
        {2, "未下载，点击开始下载", false, false, DownloadTaskStatePrepare},
        {3, "已暂停，点击继续下载", true, false, DownloadTaskStatePause},
        {0, "已暂停，点击继续下载", false, false, DownloadTaskStatePause},
        {4, "已暂停，点击继续下载", false, false, DownloadTaskStatePause},
    };
    for (const auto& name : kShelfModules) {
        seedOlderRows(name, DownloadTaskStatePause, 1024, 2048);
    }
    openManager();
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.localState);
        const auto cell = unitRow(row++);
        ASSERT_TRUE(cell);
        cell->changeLocalState(c.localState);
        EXPECT_EQ(cell->lal_State_download()->text(), c.status);
        EXPECT_EQ(!cell->progress_downloadView(), c.progressRemoved);
        if (cell->progress_downloadView()) {
            EXPECT_EQ(!cell->progress_downloadView()->isHidden(), c.progressShown);
        }
        EXPECT_EQ(static_cast<std::int64_t>(cell->recordBookUnit()->downloadState()), c.recordState);
    }
}

// A row reads the older download row when it is built: the stored counts show at once, and a
// module stored as unpacking asks the "already downloaded" question before it is deleted.
TEST_F(OlderManagerScreenTest, ARowBuiltFromStoredRowsShowsTheirCountsAndState) {
    seedOlderRows("MODULE 2", DownloadTaskStateEnding, 4194304, 4194304);
    seedOlderRows("MODULE 3", DownloadTaskStateDuring, 1572864, 10485760);
    openManager();
    EXPECT_EQ(unitRow(1)->lal_progress()->text(), "解压中...");
    EXPECT_EQ(unitRow(2)->lal_progress()->text(), "2M / 10M");
    EXPECT_FLOAT_EQ(unitRow(2)->progress_downloadView()->progress(), 0.15f);
    EXPECT_EQ(unitRow(0)->progress_downloadView()->progress(), 0.0f);  // no stored row: an empty bar

    unitRow(1)->btn_clearDownload()->sendActionsForControlEvents(ui::TouchUpInside);
    EXPECT_EQ(alertMessage(), "已下载完成，正在处理，确定删除下载？");
    pressAlertButton("取消");
    unitRow(2)->btn_clearDownload()->sendActionsForControlEvents(ui::TouchUpInside);
    EXPECT_EQ(alertMessage(), "确定删除下载？");
    pressAlertButton("删除");
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(userRowState("MODULE 3"), 0);
    EXPECT_EQ(downloadRowState("MODULE 3"), 0);
    EXPECT_EQ(statusOf(2), "未下载，点击开始下载");
}

// The earlier service refuses the resume of an interrupted module that has no download row: the
// module waits again and starts anew, its address asked for again, and arrives.
TEST_F(OlderManagerScreenTest, AModuleWhoseResumeIsRefusedIsAskedForAgainAndRuns) {
    holdModules();
    OlderDao::insertRecordOfUserDownloadBookUnit_bookCode_unit_stateDown(kShelfBookId, kShelfCode, "MODULE 1",
                                                                         DownloadTaskStateResume);
    openManager();
    NotificationCenter::defaultCenter().post("resumeTheDownloadTaskWithWWAN",
                                             identityOf("MODULE 1", kShelfCode));
    ASSERT_TRUE(eventually([&] { return transferring("MODULE 1"); }));
    driver.settleMidFlight();
    EXPECT_EQ(server.requestsTo(moduleDataPath(kShelfCode)).size(), 1u);
    EXPECT_EQ(runningList(), std::vector<std::string>{"MODULE 1"});
    EXPECT_EQ(userRowState("MODULE 1"), DownloadTaskStateDuring);
    release("MODULE 1");
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_TRUE(present("MODULE 1"));
    EXPECT_EQ(statusOf(0), "下载成功");
}

// A tap on a module whose address is still on its way has no download row to pause by: the
// pause is done once the address arrives, and the earlier service leaves both rows paused.
TEST_F(OlderManagerScreenTest, APauseAskedWhileTheAddressIsRequestedIsDoneWhenItArrives) {
    holdModules();
    testing::ReplyGate address;
    serveModuleAddress(
        kShelfCode, "MODULE 1",
        address.hold(testing::Reply::redirect(server.url(modulePackagePath(kShelfCode, "MODULE 1")))));
    openManager();
    driver.tap("MODULE 1");
    ASSERT_TRUE(eventually([&] { return !server.requestsTo(moduleDataPath(kShelfCode)).empty(); }));
    driver.settleMidFlight();
    driver.tap("MODULE 1");
    EXPECT_EQ(runningList(), std::vector<std::string>{"MODULE 1"});
    address.open();
    ASSERT_TRUE(eventually([&] { return runningList().empty(); }));
    ASSERT_TRUE(eventually([&] { return downloadRowState("MODULE 1") == DownloadTaskStatePause; }));
    testing::waitForIdle();
    EXPECT_EQ(userRowState("MODULE 1"), DownloadTaskStatePause);
    EXPECT_EQ(statusOf(0), "已暂停，点击继续下载");
}

}  // namespace
}  // namespace parlivo
