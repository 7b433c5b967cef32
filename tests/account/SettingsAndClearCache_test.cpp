/*
 * Drives the settings screen and the cache-clearing screen behind it by taps, then compares what
 * the screen says with what is left in three places: unit folders on disk, the rows marking units
 * as present, and the best-score rows. SetUp seeds those stores but no shelf row; a test adds the
 * shelf rows itself, under user 0 when signed out, before it opens the screen. The static helpers
 * read the stores back as name lists, and deleteChosen runs the tap sequence up to the answered
 * confirmation.
 */
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/screens/ClearCacheViewController.h"
#include "account/screens/SettingsViewController.h"
#include "download/screens/DownloadRecordViewController.h"
#include "download/views/SelectBookCell.h"
#include "download/views/SelectUnitCell.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/store/DBInit.h"
#include "foundation/text/NSStringAES.h"
#include "library/ModelBookRecordOfDownloadUnit.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/FileIo.h"
#include "tests/support/packages/DownloadTest.h"
#include "tests/support/screens/ScreenTest.h"
#include "voice/ModelScore.h"
#include "voice/RecordingFolders.h"

namespace parlivo::testing {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

constexpr std::int32_t kUserId = 1001;
const std::string kCode = "7A1";
const std::string kBookId = "id-7A1";
const std::string kRecorded = "WORD";

// The settings screen on a stack over the book "7A1" on the device: its three module units
// unpacked and marked present, "WORD" with best recordings, best scores of two of its modules
// and of another book, and working takes.
class SettingsAndClearCacheTest : public ScreenTest, public DownloadHarness {
  protected:
    // ScreenTest comes first in the base list, so its server already exists when DownloadHarness
    // takes it here.
    SettingsAndClearCacheTest() : DownloadHarness(server) {}

    void SetUp() override {
        ScreenTest::SetUp();
        startDownloads();
        DBInit::dbInit();
        seedBookFolder(kCode);
        addBookRow(kBookId, kCode, "MODULE 1 - Unit 1,MODULE 2,WORD");
        // The index file lies under the MD5 of its name. The unit names inside must match units()
        // and the list given to addBookRow, because folders, marks and taps are all keyed by them.
        fileio::writeFileAtomically(
            folderOf(kCode) + "/" + NSStringAES::MD5String("units.xml"),
            "<book><moduleobj>1,2,MODULE 1 - Unit 1|3,4,MODULE 2|5,6,WORD</moduleobj></book>", 0644);
        for (const auto& unit : units()) {
            fs::create_directories(unitFolder(unit));
            fileio::writeFileAtomically(unitFolder(unit) + "/page.mp3", "page", 0644);
            UtilBooksOnLocal::insertBookOnLocalRecordWithId_moduleName_downloadTime(kBookId, unit, 1.0);
        }
        const std::string best = *recordingfolders::bestRecordingsFolder(kCode, kRecorded);
        fs::create_directories(best);
        fileio::writeFileAtomically(best + "/best-1.mp3", "take", 0644);
        fs::create_directories(recordingfolders::workingRecordingsFolder());
        fileio::writeFileAtomically(recordingfolders::workingRecordingsFolder() + "/take.wav", "t", 0644);
        // The first row is the recorded unit itself; the second shares just its book and the third
        // just its module. A delete for 7A1 and WORD that matched on one key alone would take a
        // wrong row too.
        for (const auto& [book, module] :
             {std::pair{kCode, kRecorded}, std::pair{kCode, std::string("MODULE 2")},
              std::pair{std::string("8B2"), kRecorded}}) {
            ModelScore score;
            score.setBid(book);
            score.setModuleName(module);
            score.setBestScore(80);
            // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test
            // runs on half the rows.
            ASSERT_TRUE(score.insert());
        }
    }
    // Undoes SetUp in reverse: the downloads stop while the ScreenTest part is still up.
    void TearDown() override {
        stopDownloads();
        ScreenTest::TearDown();
    }

    // The order counts: SetUp inserts the marks in this order and marks() is compared with the
    // list element by element.
    static Names units() { return {"MODULE 1 - Unit 1", "MODULE 2", "WORD"}; }
    // Unit folders are named by MD5String16, unlike the index file, which uses MD5String.
    static std::string unitFolder(const std::string& unit) {
        return folderOf(kCode) + "/" + NSStringAES::MD5String16(unit);
    }
    static void signIn() {
        auto user = std::make_shared<ModelUser>();
        user->setUserId(kUserId);
        ConfigGlobal::sharedCofigGlobal()->setLoginUser(user);
    }
    static Names marks() {
        Names found;
        for (const auto& mark : ModelBookRecordOfDownloadUnit::all()) {
            found.push_back(mark->moduleName());
        }
        return found;
    }
    static Names scores() {
        Names found;
        for (const auto& score : ModelScore::all()) {
            found.push_back(score->bid() + " " + score->moduleName());
        }
        return found;
    }

    // Builds a fresh screen and replaces navigation, so one test can open the settings again after
    // the login changed.
    std::shared_ptr<SettingsViewController> openSettings() {
        auto settings = std::make_shared<SettingsViewController>();
        navigation = showInNavigation(settings);
        return settings;
    }
    // Null when the tap did not lead to the clearing screen, for example because a tip was shown
    // instead. Tests that use the view assert it first.
    std::shared_ptr<ClearCacheView> openClearing() {
        openSettings();
        driver.tap("清除缓存");
        const auto screen = topScreen<ClearCacheViewController>(navigation);
        return screen ? screen->clearCacheView() : nullptr;
    }
    // Chooses the kinds and units by tapping, presses "删除" and answers the confirmation.
    void deleteChosen(const Names& kinds, const Names& chosenUnits, const std::string& answer = "确定") {
        for (const auto& kind : kinds) {
            driver.tap(kind);
        }
        for (const auto& unit : chosenUnits) {
            driver.tap(unit);
        }
        driver.tap("删除");
        // An ASSERT in a helper returns from the helper alone: without the alert no answer is
        // pressed, and the calling test goes on to its own checks.
        ASSERT_EQ(alertTitle(), "确定要删除吗?");
        driver.pressAlertButton(answer);
    }

    std::shared_ptr<BaseNavigationController> navigation;
};

// The shelf is looked up for the current user: user 0 has one book, user 1001 none, and after
// signing out the row of user 0 counts again. An empty shelf gives a tip and leaves the settings
// screen on top.
TEST_F(SettingsAndClearCacheTest, TheRecordsOpenForEveryoneAndClearingOnlyWithBooksOnTheUsersShelf) {
    addShelfRow(0, kBookId, kCode);  // the signed-out shelf
    openSettings();
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"下载记录", "清除缓存"}));
    driver.tap("下载记录");
    EXPECT_TRUE(topScreen<DownloadRecordViewController>(navigation));

    signIn();  // nothing on this user's shelf
    const auto settings = openSettings();
    driver.tap("清除缓存");
    EXPECT_THAT(driver.snapshot(), ShowsText("您的书架还没有图书"));
    EXPECT_EQ(navigation->topViewController(), settings);
    driver.advanceClock(2.1);

    ConfigGlobal::clearLoginInfo();
    const auto view = openClearing();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->books().size(), 1u);
    EXPECT_EQ(navigation->topViewController()->title(), "清除缓存");
}

TEST_F(SettingsAndClearCacheTest, TheFirstBookIsSelectedWithItsUnitsAndABookNotOnTheDeviceHasNone) {
    addShelfRow(0, kBookId, kCode);
    addShelfRow(0, "id-gone", "9C3");
    const auto view = openClearing();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->booksTableView()->indexPathForSelectedRow(), (ui::IndexPath{0, 0}));
    EXPECT_THAT(driver.snapshot(),
                ShowsTextsInOrder({"Book id-7A1", "MODULE 1 - Unit 1", "MODULE 2", "WORD"}));
    EXPECT_EQ(view->booksTableView()->rectForRowAtIndexPath({0, 1}).size.height, 44);

    // The second book has a shelf row but nothing on the device, so its unit list is empty and
    // "MODULE 2" of the first book must vanish.
    driver.tap(view->booksTableView()->cellForRowAtIndexPath({0, 1}));
    EXPECT_FALSE(driver.exists("MODULE 2"));
    // With a kind chosen, the missing unit is the one gap left, so the tip must ask for units.
    driver.tap("课件资源");
    driver.tap("删除");
    EXPECT_THAT(driver.snapshot(), ShowsText("请选择要删除的单元"));
}

TEST_F(SettingsAndClearCacheTest, MissingChoicesAreTippedAndACancelledConfirmationChangesNothing) {
    addShelfRow(0, kBookId, kCode);
    openClearing();
    driver.tap("MODULE 2");
    driver.tap("删除");
    EXPECT_THAT(driver.snapshot(), ShowsText("请选择要删除的资源类型"));
    EXPECT_TRUE(alertTitle().empty());
    driver.advanceClock(2.1);

    // No unit is passed because "MODULE 2" is still selected from the first attempt; this time the
    // confirmation does appear and is cancelled.
    deleteChosen({"课件资源", "录音数据"}, {}, "取消");
    EXPECT_TRUE(fs::exists(unitFolder("MODULE 2") + "/page.mp3"));
    EXPECT_EQ(marks(), units());
    EXPECT_EQ(scores().size(), 3u);
}

TEST_F(SettingsAndClearCacheTest, CoursewareOnlyEmptiesTheUnitsAndMarksThemDeleted) {
    addShelfRow(0, kBookId, kCode);
    openClearing();
    deleteChosen({"课件资源"}, {"MODULE 2", "WORD"});
    EXPECT_THAT(driver.snapshot(), ShowsText("删除成功"));
    // The folders themselves must survive; just their contents go.
    for (const auto& unit : {"MODULE 2", "WORD"}) {
        EXPECT_TRUE(fs::is_directory(unitFolder(unit))) << unit;
        EXPECT_TRUE(fs::is_empty(unitFolder(unit))) << unit;
    }
    EXPECT_TRUE(fs::exists(unitFolder("MODULE 1 - Unit 1") + "/page.mp3"));
    EXPECT_EQ(marks(), Names{"MODULE 1 - Unit 1"});
    EXPECT_EQ(scores().size(), 3u);
    // Nothing is reloaded: the choices stay.
    EXPECT_EQ(driver.findAll("MODULE 2").size(), 1u);
}

TEST_F(SettingsAndClearCacheTest, BothKindsAlsoTakeTheBestScoresAndWorkingTakes) {
    signIn();
    addShelfRow(kUserId, kBookId, kCode);
    const auto view = openClearing();
    ASSERT_TRUE(view);
    driver.tap("全选");
    deleteChosen({"课件资源", "录音数据"}, {});
    EXPECT_THAT(driver.snapshot(), ShowsText("删除成功"));
    EXPECT_TRUE(fs::is_empty(unitFolder(kRecorded)));
    EXPECT_TRUE(fs::is_empty(recordingfolders::workingRecordingsFolder()));
    // WORD is the one unit seeded with best recordings, so its score goes. The score of MODULE 2
    // stays although that unit was selected too, and the 8B2 row stays because it belongs to
    // another book.
    EXPECT_EQ(scores(), (Names{"7A1 MODULE 2", "8B2 WORD"}));
    EXPECT_TRUE(marks().empty());
}

// MODULE 2 has a score row but no best recordings. That counts as nothing to delete, so its score
// and the shared working takes must both be left alone.
TEST_F(SettingsAndClearCacheTest, RecordingsOfAUnitWithoutThemLeaveNothingToDelete) {
    addShelfRow(0, kBookId, kCode);
    openClearing();
    deleteChosen({"录音数据"}, {"MODULE 2"});
    EXPECT_THAT(driver.snapshot(), ShowsText("没有需要删除的内容"));
    EXPECT_EQ(scores().size(), 3u);
    EXPECT_FALSE(fs::is_empty(recordingfolders::workingRecordingsFolder()));
}

TEST_F(SettingsAndClearCacheTest, SelectAllFollowsItsMarkAcrossBooksAndABookCodeThatIsAPathTouchesNothing) {
    addShelfRow(0, kBookId, kCode);
    addShelfRow(0, "id-up", "../x");
    // The place "../x" would lead to from the folder that holds the books: for "/a/b/7A1" two
    // parents up is "/a", giving "/a/x", the same as "/a/b/../x".
    const std::string outside = fs::path(folderOf(kCode)).parent_path().parent_path().string() + "/x";
    // A WORD folder is planted there so that following the path would find a unit; the last check
    // needs it to be still in place.
    fs::create_directories(outside + "/" + NSStringAES::MD5String16("WORD"));
    const auto view = openClearing();
    ASSERT_TRUE(view);
    driver.tap("全选");
    EXPECT_EQ(view->unitTableView()->indexPathsForSelectedRows().size(), 3u);
    const auto word =
        std::dynamic_pointer_cast<SelectUnitCell>(view->unitTableView()->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(word);
    EXPECT_EQ(word->checkIcon()->image()->name(), "checked");

    driver.tap(view->booksTableView()->cellForRowAtIndexPath({0, 1}));
    // The select-all mark carries over to the second book, but there are no units for it to apply
    // to. The selection is therefore empty, and deleting asks for a unit instead of a
    // confirmation.
    EXPECT_TRUE(view->isAllSelected());
    EXPECT_TRUE(view->unitTableView()->indexPathsForSelectedRows().empty());
    driver.tap("课件资源");
    driver.tap("删除");
    EXPECT_THAT(driver.snapshot(), ShowsText("请选择要删除的单元"));
    EXPECT_TRUE(alertTitle().empty());
    EXPECT_TRUE(fs::is_directory(outside + "/" + NSStringAES::MD5String16("WORD")));
}

}  // namespace
}  // namespace parlivo::testing
