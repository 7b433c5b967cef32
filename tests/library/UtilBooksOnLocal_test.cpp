/*
 * Runs the shelf and download helpers against a sandboxed store and checks the rows and folders
 * they leave behind. The tests insert rows through the model classes, call the helper, then query
 * the models again. Two things steer the results: the login user in ConfigGlobal, where signed out
 * means user id 0, and the folders under the books path. The second fixture extends the first, so
 * its tests share the sign-in and shelf row helpers and add book rows on top.
 */
#include "library/UtilBooksOnLocal.h"

#include <filesystem>
#include <memory>
#include <tuple>

#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/store/DBInit.h"
#include "library/ModelBookDeleteRecord.h"
#include "library/ModelBookInfoDetail.h"
#include "library/ModelBookRecordOfDownloadUnit.h"
#include "library/ModelBookStoreDownloadRecord.h"
#include "library/ModelBookStoreShare.h"
#include "library/ModelBookStoreUnitDownload.h"
#include "library/ModelBookStoreUser.h"
#include "library/UserDownloadRunningRecord.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {
namespace {

class ReadingPositionTest : public SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        DBInit::dbInit();
    }

    // Until a test calls this, the helpers are expected to work on the rows of user id 0.
    static void signIn(std::int32_t userId) {
        auto user = std::make_shared<ModelUser>();
        user->setUserId(userId);
        ConfigGlobal::sharedCofigGlobal()->setLoginUser(user);
    }

    // The book code follows from the id, so b1 gets code_b1, the same value that detail() and the
    // tests use. A failed insert fails the test but returns from this helper only, so the test
    // body still goes on.
    static void addShelfRow(std::int32_t userId, const std::string& bookId, std::int32_t page, double time) {
        ModelBookStoreUser row;
        row.setUserId(userId);
        row.setBookId(bookId);
        row.setBookCode("code_" + bookId);
        row.setLastReadPage(page);
        row.setLastReadTime(time);
        ASSERT_TRUE(row.insert());
    }

    // Matches user and book together and returns the first hit, or null when there is none. The
    // tests dereference the result directly, so the row must have been added before.
    static std::shared_ptr<ModelBookStoreUser> rowOf(std::int32_t userId, const std::string& bookId) {
        auto rows = ModelBookStoreUser::selectByPropertyMaps({{"userId", userId}, {"bookId", bookId}});
        return rows.empty() ? nullptr : rows.front();
    }
};

TEST_F(ReadingPositionTest, UnknownPageAndTimeLeaveTheStoredValues) {
    struct Case {
        std::int32_t page;
        double time;
        std::int32_t storedPage;
        double storedTime;
    };
    // A page of -1 keeps the stored 4, while 0 is a real page and overwrites it. A time of 0.5
    // keeps the stored 100.0, while 1.0 is written. Page and time are decided separately: -1 with
    // 300.0 keeps page 4 but stores the new time.
    const Case cases[] = {
        {-1, 0.5, 4, 100.0},
        {0, 1.0, 0, 1.0},
        {7, 200.5, 7, 200.5},
        {-1, 300.0, 4, 300.0},
    };
    for (const auto& c : cases) {
        // Each case needs the row back at page 4 and time 100.0, and rowOf might otherwise pick up
        // a row left by the case before.
        ModelBookStoreUser::deleteAll();
        addShelfRow(0, "b1", 4, 100.0);
        UtilBooksOnLocal::updateBookStoreUser_lastReadPage_lastReadTime(*rowOf(0, "b1"), c.page, c.time);
        auto stored = rowOf(0, "b1");
        EXPECT_EQ(stored->lastReadPage(), c.storedPage) << c.page << " " << c.time;
        EXPECT_EQ(stored->lastReadTime(), c.storedTime) << c.page << " " << c.time;
    }
}

TEST_F(ReadingPositionTest, UpdatesOnlyTheLoginUsersRowsOfTheBook) {
    signIn(42);
    addShelfRow(42, "b1", 1, 10.0);
    // The next three rows each differ from the target in one column, the book or the user. An
    // update that filtered on only one of the two would change at least one of them.
    addShelfRow(42, "b2", 1, 10.0);
    addShelfRow(0, "b1", 1, 10.0);
    addShelfRow(7, "b1", 1, 10.0);

    UtilBooksOnLocal::updateBookStoreUserInfoOfStateReadWithBookId_lastReadPage_lastReadTime("b1", 5, 50.0);

    EXPECT_EQ(rowOf(42, "b1")->lastReadPage(), 5);
    EXPECT_EQ(rowOf(42, "b1")->lastReadTime(), 50.0);
    for (const auto& [userId, bookId] : {std::pair{42, "b2"}, {0, "b1"}, {7, "b1"}}) {
        EXPECT_EQ(rowOf(userId, bookId)->lastReadPage(), 1) << userId << bookId;
        EXPECT_EQ(rowOf(userId, bookId)->lastReadTime(), 10.0) << userId << bookId;
    }
}

TEST_F(ReadingPositionTest, SignedOutUserWritesTheSignedOutShelfAndNothingWithoutARow) {
    addShelfRow(0, "b1", 2, 10.0);
    // The combined update ignores a time of 0.5, but this single-value call has no such lower
    // limit.
    UtilBooksOnLocal::updateBookStoreUserInfoOfStateReadWithBookId_lastReadTime("b1", 0.25);
    EXPECT_EQ(rowOf(0, "b1")->lastReadTime(), 0.25);  // the time alone is stored as given
    UtilBooksOnLocal::updateBookStoreUserInfoOfStateReadWithBookId_lastReadPage("b1", 3);
    EXPECT_EQ(rowOf(0, "b1")->lastReadPage(), 3);

    // An update must not create a shelf row for a book that has none, so the row of b1 remains the
    // only one.
    UtilBooksOnLocal::updateBookStoreUserInfoOfStateReadWithBookId_lastReadPage_lastReadTime("absent", 3,
                                                                                             20.0);
    EXPECT_EQ(ModelBookStoreUser::all().size(), 1U);
}

class LocalShelfTest : public ReadingPositionTest {
  protected:
    // The cache path deliberately lies outside books(), so a test can tell a stored path that was
    // passed through from one built anew.
    static void addBook(const std::string& bookId, const std::string& units = "M1,M2") {
        ModelBookStoreShare row;
        row.setBookId(bookId);
        row.setBookCode("code_" + bookId);
        row.setBookName("Book " + bookId);
        row.setBookUnits(units);
        row.setBookCachePath("/old/" + bookId);
        ASSERT_TRUE(row.insert());
    }
    static std::string books() { return ConfigGlobal::cachePathBooks(); }
    static std::vector<std::string> shelfIds(const std::vector<UserBookShelfOnLocal>& shelf) {
        std::vector<std::string> ids;
        for (const auto& item : shelf) {
            ids.push_back(item.bookId);
        }
        return ids;
    }
    // Rows are returned in the order of the query, without sorting. The expectations compare whole
    // lists, so a row that was deleted and inserted again shows up at the end, while one updated
    // in place keeps its position.
    static std::vector<std::tuple<int, std::string, int, double>> shelfRows() {
        std::vector<std::tuple<int, std::string, int, double>> rows;
        for (const auto& row : ModelBookStoreUser::all()) {
            rows.emplace_back(row->userId(), row->bookId(), row->lastReadPage(), row->lastReadTime());
        }
        return rows;
    }
    static ModelBookInfoDetail detail(const std::string& bookId) {
        ModelBookInfoDetail detail;
        detail.setBookId(bookId);
        detail.setCode("code_" + bookId);
        detail.setBookName("Book " + bookId);
        detail.setCover("http://covers/" + bookId + ".png");
        detail.setUsableUnits("M1,M2");
        return detail;
    }
};

TEST_F(LocalShelfTest, TheShelfJoinsShelfRowsWithBookRowsNewestFirstKeepingTies) {
    addShelfRow(0, "b1", 1, 100.0);
    addShelfRow(0, "ghost", 2, 900.0);  // no book row: not shown until one is written
    addShelfRow(0, "b2", 3, 300.0);
    addShelfRow(0, "b3", 4, 100.0);
    addShelfRow(7, "b4", 5, 999.0);
    for (const char* id : {"b1", "b2", "b3", "b4"}) {
        addBook(id);
    }
    // Only b2 gets a folder, which is what makes it present while b1 and b3 count as missing.
    std::filesystem::create_directories(books() + "/b2");

    // The times are 300 for b2 and 100 for both b1 and b3, so b2 leads and the tie keeps the
    // insertion order. The row of b4 is newer but belongs to user 7.
    const auto shelf = UtilBooksOnLocal::localBookshelf();
    EXPECT_EQ(shelfIds(shelf), (std::vector<std::string>{"b2", "b1", "b3"}));
    EXPECT_EQ(shelf[0].bookState, BookPackageStatePresent);
    EXPECT_EQ(shelf[0].bookCachePath, "/old/b2");
    EXPECT_EQ(shelf[1].bookState, BookPackageStateMissing);
    // A missing book reports an empty path even though its book row still holds /old/b1.
    EXPECT_EQ(shelf[1].bookCachePath, "");
    EXPECT_EQ(shelf[1].lastReadPage, 1);
    // This variant keeps the insertion order instead of sorting by time, so index 2 in the checks
    // below is b3.
    EXPECT_EQ(shelfIds(UtilBooksOnLocal::localBookshelfOfUser(0)),
              (std::vector<std::string>{"b1", "b2", "b3"}));

    // A download recorded for the login user shows; another user's does not.
    UserDownloadRunningRecord running;
    running.setBookId("b3");
    running.setUserId(0);
    ASSERT_TRUE(running.insert());
    // The object is reused for a second insert. The b3 check below relies on this adding a row
    // rather than replacing the first.
    running.setBookId("b1");
    running.setUserId(7);
    ASSERT_TRUE(running.insert());
    const auto downloading = UtilBooksOnLocal::localBookshelfOfUser(0);
    EXPECT_EQ(downloading[0].bookState, BookPackageStateMissing);
    EXPECT_EQ(downloading[2].bookState, BookPackageStateDownloading);
    EXPECT_EQ(downloading[2].bookCachePath, "/old/b3");

    // With its book row in place, the waiting shelf row with time 900 now comes first.
    addBook("ghost");
    EXPECT_EQ(shelfIds(UtilBooksOnLocal::localBookshelf()),
              (std::vector<std::string>{"ghost", "b2", "b1", "b3"}));
    // The insert does not look for an existing row, so b1 is listed twice, the new entry last
    // because its time is 50.
    UtilBooksOnLocal::insertBookStoreUser_withBookCode_lastReadPage_lastReadTime("b1", "code_b1", 0, 50.0);
    EXPECT_EQ(shelfIds(UtilBooksOnLocal::localBookshelf()),
              (std::vector<std::string>{"ghost", "b2", "b1", "b3", "b1"}));
}

TEST_F(LocalShelfTest, SavingABookFromItsDetailSignedInAndOut) {
    addShelfRow(0, "b1", 6, 100.0);
    addShelfRow(0, "b2", 2, 100.0);
    addShelfRow(7, "b1", 3, 100.0);
    const double now = kTestStartTime;

    // The old row with page 6 is removed and a new one with page 0 is added, which moves b1 to the
    // end of the list. The row of user 7 for the same book stays as it was.
    UtilBooksOnLocal::saveBookInfoToLocal(detail("b1"));  // signed out: the row is replaced
    EXPECT_EQ(shelfRows(), (std::vector<std::tuple<int, std::string, int, double>>{
                               {0, "b2", 2, 100.0}, {7, "b1", 3, 100.0}, {0, "b1", 0, now}}));
    auto bookRows = ModelBookStoreShare::all();
    ASSERT_EQ(bookRows.size(), 1u);
    EXPECT_EQ(bookRows[0]->bookCode(), "code_b1");
    EXPECT_EQ(bookRows[0]->bookUnits(), "M1,M2");
    EXPECT_EQ(bookRows[0]->bookCachePath(), books() + "/b1");

    signIn(7);
    // Moving the clock by 60 lets the expected rows tell this second round of saves from the
    // first.
    clock().advance(60);
    // Clearing the path shows that the next save fills it in again on the existing book row; only
    // b3 then adds another, giving two.
    bookRows[0]->updateByProperty_propertyValue("bookCachePath", "");
    UtilBooksOnLocal::saveBookInfoToLocal(detail("b1"));  // signed in: the row moves back to page 0
    UtilBooksOnLocal::saveBookInfoToLocal(detail("b3"));
    EXPECT_EQ(shelfRows(),
              (std::vector<std::tuple<int, std::string, int, double>>{
                  {0, "b2", 2, 100.0}, {7, "b1", 0, now + 60}, {0, "b1", 0, now}, {7, "b3", 0, now + 60}}));
    bookRows = ModelBookStoreShare::all();
    ASSERT_EQ(bookRows.size(), 2u);
    EXPECT_EQ(bookRows[0]->bookCachePath(), books() + "/b1");

    // User 7 already has b3, so nothing is added for it. The call for b4 adds the missing row,
    // taking the count from four to five.
    UtilBooksOnLocal::checkIsInUserShelfWhenStudy_withBookCode("b3", "code_b3");
    UtilBooksOnLocal::checkIsInUserShelfWhenStudy_withBookCode("b4", "code_b4");
    EXPECT_EQ(shelfRows().size(), 5u);
}

TEST_F(LocalShelfTest, RemovingABookFromTheShelfAndFromTheDevice) {
    signIn(7);
    addShelfRow(7, "b1", 1, 1.0);
    addShelfRow(0, "b1", 1, 1.0);
    addShelfRow(8, "b1", 1, 1.0);
    addShelfRow(7, "b2", 1, 1.0);
    addBook("b1");
    std::filesystem::create_directories(books() + "/b1");
    UtilBooksOnLocal::insertBookOnLocalRecordWithId_moduleName_downloadTime("b1", "M1", 5.0);
    UtilBooksOnLocal::insertBookOnLocalRecordWithId_moduleName_downloadTime("b2", "M1", 5.0);

    int finished = 0;
    // The rows of b1 go for the login user 7 and also for user id 0, but user 8 keeps the book on
    // the shelf. The book row survives with its path cleared, and only the download mark of b1 is
    // dropped. The callback has already run when the call returns.
    UtilBooksOnLocal::bookOfUserDeleteFromShelfAndLocal_withBookStoreShareId_finishRefreshView(
        "b1", 42, [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(std::filesystem::exists(books() + "/b1"));
    // Only the folder of the one book may go, never the books folder around it.
    EXPECT_TRUE(std::filesystem::exists(books()));
    EXPECT_EQ(shelfRows(),
              (std::vector<std::tuple<int, std::string, int, double>>{{8, "b1", 1, 1.0}, {7, "b2", 1, 1.0}}));
    ASSERT_EQ(ModelBookStoreShare::all().size(), 1u);
    EXPECT_EQ(ModelBookStoreShare::all()[0]->bookCachePath(), "");
    const auto marks = ModelBookRecordOfDownloadUnit::all();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->bookId(), "b2");
    EXPECT_TRUE(ModelBookDeleteRecord::all().empty());  // its table is never created

    UtilBooksOnLocal::bookOfUserDeleteFromShelf_withBookStoreShareId_finishRefreshView("b2", 0,
                                                                                       [&] { ++finished; });
    // The callback runs even when no shelf row matches, because the caller waits on it to refresh
    // the view. That makes three calls, and the row left over is the one of user 8.
    UtilBooksOnLocal::bookOfUserDeleteFromShelf_withBookStoreShareId_finishRefreshView("none", 0,
                                                                                       [&] { ++finished; });
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(shelfRows().size(), 1u);
}

// Four ids cover the mix of folder and running download: A has a folder only, B has both, C has a
// folder but no shelf row, and D has a running download without a folder. E has nothing at all.
TEST_F(LocalShelfTest, BookOnTheDeviceByBookId) {
    std::filesystem::create_directories(books() + "/A");
    std::filesystem::create_directories(books() + "/B");
    std::filesystem::create_directories(books() + "/C");
    addShelfRow(0, "A", 0, 1.0);
    addShelfRow(0, "B", 0, 1.0);
    UserDownloadRunningRecord running;
    running.setBookId("B");
    running.setUserId(0);
    ASSERT_TRUE(running.insert());
    running.setBookId("D");
    ASSERT_TRUE(running.insert());

    EXPECT_EQ(UtilBooksOnLocal::bookOfUserState("A"), ShelfBookCheckReady);
    // A running download outweighs the folder that already exists for B.
    EXPECT_EQ(UtilBooksOnLocal::bookOfUserState("B"), ShelfBookCheckNotYetDownloaded);
    EXPECT_EQ(UtilBooksOnLocal::bookOfUserState("C"),
              ShelfBookCheckPackageMissing);  // not on the signed-out shelf
    EXPECT_EQ(UtilBooksOnLocal::stateOfBookInLocal("D"), BookPackageStateDownloading);
    EXPECT_EQ(UtilBooksOnLocal::stateOfBookInLocal("E"), BookPackageStateMissing);
    EXPECT_TRUE(UtilBooksOnLocal::bookIsDeleteFromLocal("E"));
    // A book still being downloaded does not count as deleted, although it has no folder yet.
    EXPECT_FALSE(UtilBooksOnLocal::bookIsDeleteFromLocal("D"));
    signIn(7);
    // Signed in, C is ready although user 7 has no shelf row for it; the missing row mattered only
    // while signed out.
    EXPECT_EQ(UtilBooksOnLocal::bookOfUserState("C"), ShelfBookCheckReady);
    EXPECT_EQ(UtilBooksOnLocal::bookOfUserState("D"),
              ShelfBookCheckPackageMissing);  // another user's download

    // The text "null" is treated like an empty id, and surrounding white space is trimmed, so "
    // 12\n" gives book_12_temp.
    EXPECT_EQ(UtilBooksOnLocal::bookCacheDirectoryOfLocalWithBookId("null"), books() + "/book__temp");
    EXPECT_EQ(UtilBooksOnLocal::bookCacheDirectoryOfLocalWithBookId(" 12\n"), books() + "/book_12_temp");
    EXPECT_EQ(UtilBooksOnLocal::bookDirectoryOfLocalWithBookId(""), "");
    // An empty id gives an empty path, and deleting that must do nothing. Joined to the books
    // path, an empty id would name the whole folder, so the check on A guards the other books.
    UtilBooksOnLocal::bookDeleteLocalFile(UtilBooksOnLocal::bookDirectoryOfLocalWithBookId(""));
    EXPECT_TRUE(std::filesystem::exists(books() + "/A"));
}

TEST_F(LocalShelfTest, LogRowsCarryTheLoginUser) {
    // The user is taken at the time of the insert: this row gets 0, and the later sign-in does not
    // change it.
    UtilBooksOnLocal::insertBookStoreUnitDownloadWithId_unitName_downloadTime("b1", "M1", 5.0);
    signIn(7);
    UtilBooksOnLocal::insertBookStoreUnitDownloadWithId_unitName_downloadTime("b1", "M2", 6.0);
    UtilBooksOnLocal::insertBookStoreDownloadRecordWithId_moduleName_downloadTime("b1", "M2", 6.0);
    const auto history = ModelBookStoreUnitDownload::all();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0]->userId(), 0);
    EXPECT_EQ(history[1]->userId(), 7);
    EXPECT_EQ(history[1]->unitName(), "M2");
    EXPECT_EQ(ModelBookStoreDownloadRecord::all().at(0)->timeStampDownload(), 6.0);
}

}  // namespace
}  // namespace parlivo::testing
