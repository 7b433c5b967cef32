/*
 * Checks how the last page and time of reading are written to shelf rows, either to a row in hand
 * or, by book id, to the rows of the signed-in user, with user 0 standing for nobody signed in.
 * Each test adds its rows, calls the update and reads the table again, so it sees what was stored
 * and not what an object in memory holds.
 */
#include "books/UtilBooksOnLocal.h"

#include <memory>

#include "account/ModelUser.h"
#include "download/ModelBookStoreUser.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/DBInit.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {
namespace {

class ReadingPositionTest : public SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        // Must run before the first insert, which needs the database.
        DBInit::dbInit();
    }

    // Only puts a user into the shared configuration, where the updates by book id find whose
    // shelf to write; no row is made for the user.
    static void signIn(std::int32_t userId) {
        auto user = std::make_shared<ModelUser>();
        user->setUserId(userId);
        ConfigGlobal::sharedCofigGlobal()->setLoginUser(user);
    }

    static void addShelfRow(std::int32_t userId, const std::string& bookId, std::int32_t page, double time) {
        ModelBookStoreUser row;
        row.setUserId(userId);
        row.setBookId(bookId);
        row.setBookCode("code_" + bookId);
        row.setLastReadPage(page);
        row.setLastReadTime(time);
        ASSERT_TRUE(row.insert());
    }

    // Reads from the table at each call. Null means that no row matches both the user and the
    // book.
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
    // Page -1 leaves the stored 4 and time 0.5 leaves the stored 100.0, each without holding back
    // the other value. Page 0 and time 1.0 are known values and are stored.
    const Case cases[] = {
        {-1, 0.5, 4, 100.0},
        {0, 1.0, 0, 1.0},
        {7, 200.5, 7, 200.5},
        {-1, 300.0, 4, 300.0},
    };
    for (const auto& c : cases) {
        // Puts page 4 and time 100.0 back, so no case builds on what the one before it stored.
        ModelBookStoreUser::deleteAll();
        addShelfRow(0, "b1", 4, 100.0);
        UtilBooksOnLocal::updateBookStoreUser_lastReadPage_lastReadTime(*rowOf(0, "b1"), c.page, c.time);
        auto stored = rowOf(0, "b1");
        EXPECT_EQ(stored->lastReadPage(), c.storedPage) << c.page << " " << c.time;
        EXPECT_EQ(stored->lastReadTime(), c.storedTime) << c.page << " " << c.time;
    }
}

TEST_F(ReadingPositionTest, UpdatesOnlyTheLoginUsersRowsOfTheBook) {
    // Of the four rows only user 42's "b1" matches both user and book. The others differ in the
    // book, in being signed out, or in the user.
    signIn(42);
    addShelfRow(42, "b1", 1, 10.0);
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
    // Smaller than the 0.5 that the update of page and time together ignores.
    UtilBooksOnLocal::updateBookStoreUserInfoOfStateReadWithBookId_lastReadTime("b1", 0.25);
    EXPECT_EQ(rowOf(0, "b1")->lastReadTime(), 0.25);  // the time alone is stored as given
    UtilBooksOnLocal::updateBookStoreUserInfoOfStateReadWithBookId_lastReadPage("b1", 3);
    EXPECT_EQ(rowOf(0, "b1")->lastReadPage(), 3);

    UtilBooksOnLocal::updateBookStoreUserInfoOfStateReadWithBookId_lastReadPage_lastReadTime("absent", 3,
                                                                                             20.0);
    // Still the one row added at the start: an update for a book that is not on the shelf does not
    // create a row.
    EXPECT_EQ(ModelBookStoreUser::all().size(), 1U);
}

}  // namespace
}  // namespace parlivo::testing
