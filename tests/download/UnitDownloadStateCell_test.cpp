// The unit row of the download manager: what it shows from the stored rows, from the states and
// byte counts it is sent, and what its delete asks.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "download/views/V3_UnitDownloadStateCell.h"
#include "library/DownloadTaskState.h"
#include "tests/support/packages/ModuleDownloadTest.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

using testing::ModuleDownloadHarness;

constexpr const char* kUnit = "MODULE 2";

// Stands in for the unit list: it keeps the row numbers of the deletes that reach the delegate, in
// order of arrival, and ignores requests to resume.
class DeleteRecorder : public V3_UnitOfDownloadManagerDelegate {
  public:
    void clearTheUnitDownloadTask(const ui::IndexPath& indexPath) override {
        cleared.push_back(indexPath.row);
    }
    void resumeTheDownloadTask_withBookId_withUnitName_withUnitName(const ui::IndexPath&, const std::string&,
                                                                    const std::string&,
                                                                    const std::string&) override {}
    std::vector<int> cleared;
};

// ScreenTest comes first among the bases, so it is constructed before the harness, whose
// constructor is handed server.
class UnitRowTest : public testing::ScreenTest, public ModuleDownloadHarness {
  protected:
    UnitRowTest() : ModuleDownloadHarness(server) {}
    void SetUp() override {
        ScreenTest::SetUp();
        startModuleDownloads();
        signInLocally(7);
    }
    void TearDown() override {
        stopModuleDownloads();
        ScreenTest::TearDown();
    }

    // A row of the unit as the unit list builds it, from whatever rows are stored.
    std::shared_ptr<V3_UnitDownloadStateCell> buildRow() {
        // Index {0, 3} puts the cell in row 3, the number the delegate is expected to get when a
        // delete is confirmed.
        auto row = V3_UnitDownloadStateCell::
            initWithStyle_reuseIdentifier_withWholeWidth_index_withName_withBookId_withBookCode_withDelegate(
                ui::TableViewCellStyle::Default, "V3_UnitDownloadStateCell", 320, {0, 3}, kUnit, kShelfBookId,
                kShelfCode, recorder);
        row->setFrame({0, 0, 320, 50});
        return row;
    }
    // A row built from a stored user row in that state.
    std::shared_ptr<V3_UnitDownloadStateCell> rowStoredAs(std::int64_t state) {
        seedUserRow(kUnit, state);
        return buildRow();
    }
    // The delete's question, answered with "取消".
    std::string deleteQuestion(V3_UnitDownloadStateCell& row) {
        // The message is read before "取消" closes the alert. Because the answer is a cancel, a test
        // can change the state of the same row and ask it again.
        row.btn_clearDownload()->sendActionsForControlEvents(ui::TouchUpInside);
        const std::string message = alertMessage();
        testing::pressAlertButton("取消");
        return message;
    }
    // The view can be missing altogether and not just hidden, as in a finished row, so the pointer
    // is tested before isHidden() is called.
    static bool barShown(const V3_UnitDownloadStateCell& row) {
        return row.progress_downloadView() && !row.progress_downloadView()->isHidden();
    }

    std::shared_ptr<DeleteRecorder> recorder = std::make_shared<DeleteRecorder>();
};

// The label rounds up to whole megabytes of 1048576 bytes, while the bar takes the plain ratio.
// 1572864 bytes are 1.5 megabytes and read "2M", 1048577 bytes are one byte over and also read
// "2M", and a single byte reads "1M". The first ratio is 1572864 / 10485760 = 0.15.
TEST_F(UnitRowTest, ProgressInWholeMegabytesOfSinglePrecision) {
    struct Case {
        std::int64_t current, total;
        float progress;
        std::string text;
    };
    // With 0 of 0 the progress has to be 0 and not the result of a division by zero, and the equal
    // counts must not pass for a finished download.
    for (const Case& c : std::vector<Case>{{1572864, 10485760, 0.15f, "2M / 10M"},
                                           {0, 1, 0, "0M / 1M"},
                                           {0, 0, 0, "0M / 0M"},
                                           {1, 1048577, 1.0f / 1048577, "1M / 2M"}}) {
        SCOPED_TRACE(c.text);
        auto row = rowStoredAs(DownloadTaskStateDuring);
        row->resetProgressData_totalByte(c.current, c.total);
        EXPECT_FLOAT_EQ(row->progress_downloadView()->progress(), c.progress);
        EXPECT_EQ(row->lal_progress()->text(), c.text);
        EXPECT_EQ(row->recordBookUnit()->totalMeta(), c.total);
    }
}

TEST_F(UnitRowTest, ATotalBelowTheCurrentCountChangesNothing) {
    auto row = rowStoredAs(DownloadTaskStateDuring);
    row->resetProgressData_totalByte(1048576, 4194304);
    // 5 of 4 is refused as a whole: label, bar and record stay at the earlier 1048576 of 4194304,
    // which is 0.25.
    row->resetProgressData_totalByte(5, 4);
    EXPECT_EQ(row->lal_progress()->text(), "1M / 4M");
    EXPECT_FLOAT_EQ(row->progress_downloadView()->progress(), 0.25f);
    EXPECT_EQ(row->recordBookUnit()->currentMeta(), 1048576);
}

// Equal counts above zero end the transfer: the label turns to the unpacking text instead of "3M /
// 3M", and the record moves to DownloadTaskStateEnding. The delete words its question by that
// record, so the same row asks differently before and after.
TEST_F(UnitRowTest, AllBytesInTurnTheRowToUnpackingAndItsDeleteSaysSo) {
    auto row = rowStoredAs(DownloadTaskStateDuring);
    EXPECT_EQ(deleteQuestion(*row), "确定删除下载？");
    row->resetProgressData_totalByte(3000000, 3000000);
    EXPECT_FLOAT_EQ(row->progress_downloadView()->progress(), 1);
    EXPECT_EQ(row->lal_progress()->text(), "解压中...");
    EXPECT_EQ(row->recordBookUnit()->downloadState(), DownloadTaskStateEnding);
    EXPECT_EQ(deleteQuestion(*row), "已下载完成，正在处理，确定删除下载？");
}

// What a freshly built row shows of the stored user row; the delete asks by the row's own
// record, which starts at 0, so even a stored 7 or 9 asks the plain question.
TEST_F(UnitRowTest, AFreshRowShowsTheStoredState) {
    struct Case {
        std::optional<std::int64_t> stored;
        std::string status, progress;
        bool bar, deleteButton;
    };
    // The case without a stored row has to stay first: the loop removes no row, so once one is
    // seeded there is one for the rest of the test.
    const std::vector<Case> cases{
        {std::nullopt, "未下载，点击开始下载", "", false, false},
        {DownloadTaskStateWaiting, "", "等待中...", true, true},
        {DownloadTaskStateStart, "", "", false, false},
        {DownloadTaskStateDuring, "", "0M / 0M", true, true},
        {DownloadTaskStateResume, "", "0M / 0M", true, true},
        {DownloadTaskStatePause, "已暂停，点击继续下载", "", false, true},
        {DownloadTaskStateEnding, "", "解压中...", true, true},
        {DownloadTaskStateUnZip, "", "解压中...", true, true},
        {DownloadTaskStateFailed, "", "下载失败", true, true},
        {DownloadTaskStateCleared, "", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-1));
        if (c.stored) {
            seedUserRow(kUnit, *c.stored);
        }
        auto row = buildRow();
        EXPECT_EQ(row->lal_State_download()->text(), c.status);
        EXPECT_EQ(row->lal_progress()->text(), c.progress);
        EXPECT_EQ(barShown(*row), c.bar);
        EXPECT_EQ(!row->btn_clearDownload()->isHidden(), c.deleteButton);
        // The tap is sent to the button directly, so the question comes up even in the cases where
        // the button is hidden.
        EXPECT_EQ(deleteQuestion(*row), "确定删除下载？");
    }
}

TEST_F(UnitRowTest, ANewRowShowsNoSizeUntilOneIsSent) {
    auto row = buildRow();
    // The local state alone brings out the bar and leaves the label empty; the text first appears
    // with the byte counts.
    row->changeLocalState(1);
    EXPECT_TRUE(barShown(*row));
    EXPECT_EQ(row->lal_progress()->text(), "");
    row->resetProgressData_totalByte(1048576, 2097152);
    EXPECT_EQ(row->lal_progress()->text(), "1M / 2M");
}

TEST_F(UnitRowTest, SentStates) {
    struct Case {
        std::uint64_t state;
        std::string status, progress;
        bool bar;
    };
    // State 0, DeletePending and Cleared get the paused text but, unlike a real pause, leave the
    // bar visible. Sent states can also look different from stored ones: a sent failure reads
    // "下载失败...", a stored one "下载失败".
    const std::vector<Case> cases{
        {DownloadTaskStatePrepare, "", "0M / 0M", true},
        {DownloadTaskStateWaiting, "", "0M / 0M", true},  // "等待中..." redrawn at once from the counts
        {DownloadTaskStateDuring, "", "0M / 0M", true},
        {DownloadTaskStatePause, "已暂停，点击继续下载", "0M / 0M", false},
        {DownloadTaskStateEnding, "", "解压中...", true},
        {DownloadTaskStateUnZip, "", "解压中...", true},
        {DownloadTaskStateFailed, "", "下载失败...", true},
        {0, "已暂停，点击继续下载", "0M / 0M", true},
        {DownloadTaskStateDeletePending, "已暂停，点击继续下载", "0M / 0M", true},
        {DownloadTaskStateCleared, "已暂停，点击继续下载", "0M / 0M", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // A new cell for each case, built from a running download, so no case inherits the look of
        // the one before.
        auto row = rowStoredAs(DownloadTaskStateDuring);
        row->changeStateDownload(c.state);
        EXPECT_EQ(row->lal_State_download()->text(), c.status);
        EXPECT_EQ(row->lal_progress()->text(), c.progress);
        EXPECT_EQ(barShown(*row), c.bar);
        // The record takes the sent number unchanged, even where the row shows the paused text for
        // it.
        EXPECT_EQ(row->recordBookUnit()->downloadState(), static_cast<std::int64_t>(c.state));
    }
}

TEST_F(UnitRowTest, APausedRowKeepsItsDeleteButtonUntilItIsSentThePause) {
    auto row = rowStoredAs(DownloadTaskStatePause);
    EXPECT_FALSE(row->btn_clearDownload()->isHidden());
    // The same state acts differently by its route: read from the store it leaves the button
    // visible, sent to the row it hides it.
    row->changeStateDownload(DownloadTaskStatePause);
    EXPECT_TRUE(row->btn_clearDownload()->isHidden());
}

TEST_F(UnitRowTest, TheCompletionRemovesTheProgressForGood) {
    auto row = rowStoredAs(DownloadTaskStateDuring);
    row->changeLocalState(0);
    row->changeStateDownload(DownloadTaskStateDown);
    EXPECT_EQ(row->lal_State_download()->text(), "下载成功");
    EXPECT_FALSE(row->lal_State_download()->isHidden());
    // The view is gone rather than hidden, so code that uses progress_downloadView() has to allow
    // for null from here on.
    EXPECT_EQ(row->progress_downloadView(), nullptr);
    EXPECT_EQ(row->recordBookUnit()->downloadState(), DownloadTaskStateDown);
    // Whatever comes late finds nothing to show it on.
    row->changeStateDownload(DownloadTaskStateFailed);
    row->resetProgressData_totalByte(1, 2);
    row->changeLocalState(2);
    EXPECT_EQ(row->lal_State_download()->text(), "下载成功");
}

TEST_F(UnitRowTest, ARowOfAUnitOnTheDeviceIgnoresAllButTheCompletion) {
    // Presence on the device wins over the stored row: a running download is stored as well, yet
    // the cell shows the finished text.
    seedModulePresent(kUnit);
    seedUserRow(kUnit, DownloadTaskStateDuring);
    auto row = buildRow();
    EXPECT_EQ(row->lal_State_download()->text(), "下载成功");
    // Local states, sent states and byte counts are mixed here, and none of them may bring back a
    // bar or a delete button.
    for (const std::uint64_t state : {1, 2, 4, 5, 7, 10, 12}) {
        row->changeLocalState(1);
        row->changeStateDownload(state);
        row->resetProgressData_totalByte(5, 10);
    }
    row->changeLocalState(0);
    row->changeStateDownload(DownloadTaskStateDown);
    EXPECT_EQ(row->lal_State_download()->text(), "下载成功");
    EXPECT_EQ(row->progress_downloadView(), nullptr);
    EXPECT_EQ(row->btn_clearDownload(), nullptr);
}

TEST_F(UnitRowTest, TheConfirmedDeleteReachesTheDelegateWhileItLives) {
    auto row = rowStoredAs(DownloadTaskStatePause);
    row->btn_clearDownload()->sendActionsForControlEvents(ui::TouchUpInside);
    EXPECT_EQ(alertButtons(), (std::vector<std::string>{"取消", "删除"}));
    testing::pressAlertButton("删除");
    EXPECT_EQ(recorder->cleared, std::vector<int>{3});

    // The question is opened while the delegate exists and confirmed after the test has let go of
    // it, so the row has to check for its delegate at the moment of the answer. The press must
    // then reach nobody and still leave no alert open.
    row->btn_clearDownload()->sendActionsForControlEvents(ui::TouchUpInside);
    recorder.reset();  // the row does not keep its unit list alive
    testing::pressAlertButton("删除");
    EXPECT_EQ(testing::alertsShown(), 0u);
}

}  // namespace
}  // namespace parlivo
