/*
 * Exercises the start of the application database: DBInit creates the tables in a fixed order, and
 * DatabaseManager maps each model class to the queue of its file. The tests compare the resulting
 * schema with a written list, run the start twice over the same file, refuse incomplete table
 * registrations and replace a damaged file with a fresh one. The manager is a single shared
 * instance, so a test that wants to see a new start resets it before calling dbInit() again. The
 * schema is read through a separate connection, so what is compared is the file and not the
 * manager's own view.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "download/store/RecordOfModelKindsDownload.h"
#include "foundation/ModelUser.h"
#include "foundation/store/DBInit.h"
#include "foundation/store/DatabaseManager.h"
#include "library/ModelBookDeleteRecord.h"
#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"
#include "platform/db/SqliteDatabase.h"
#include "records/ModelLearningRecord.h"
#include "tests/support/LoggedLines.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using Table = std::pair<std::string, std::string>;  // name, CREATE text

// The tables of a first launch, in the order they are created, as SQLite keeps them.
const std::vector<Table>& firstLaunchTables() {
    // SQLite leaves IF NOT EXISTS out of the text it stores, so these statements lack it although
    // create() returns them with it. Lists are compared as a whole, so a changed column, type or
    // table order fails a test.
    static const std::vector<Table> tables{
        {"ModelBookStoreShare",
         R"sql(CREATE TABLE "ModelBookStoreShare" ("id" INTEGER PRIMARY KEY AUTOINCREMENT,"bookId" TEXT,)sql"
         R"sql("bookName" TEXT,"bookCachePath" TEXT,"bookCover" TEXT,"bookUnits" TEXT,"timeStampDownload" )sql"
         R"sql(REAL,"bookCode" TEXT))sql"},
        {"ModelBookStoreUser",
         R"sql(CREATE TABLE "ModelBookStoreUser" ("id" INTEGER PRIMARY KEY AUTOINCREMENT,"bookId" TEXT,)sql"
         R"sql("bookCode" TEXT,"userId" INTEGER,"lastReadTime" REAL,"lastReadPage" INTEGER))sql"},
        {"ModelUser",
         R"sql(CREATE TABLE "ModelUser" ("id" INTEGER PRIMARY KEY AUTOINCREMENT,"userPassword" TEXT,)sql"
         R"sql("userId" INTEGER,"userRole" INTEGER,"userName" TEXT,"userNickName" TEXT,"userAvatar" TEXT,)sql"
         R"sql("userThirdPartId" TEXT,"userFullName" TEXT,"vdxUserid" TEXT,"imId" TEXT,"imPassword" TEXT,)sql"
         R"sql("token" TEXT,"email" TEXT,"mobilePhone" TEXT,"qq" TEXT,"weixin" TEXT,"phase" INTEGER,)sql"
         R"sql("grade" TEXT,"schoolName" TEXT,"schoolId" INTEGER,"sex" INTEGER))sql"},
        {"ModelBookStoreDownloadRecord",
         R"sql(CREATE TABLE "ModelBookStoreDownloadRecord" ("id" INTEGER PRIMARY KEY AUTOINCREMENT,)sql"
         R"sql("bookId" TEXT,"moduleName" TEXT,"timeStampDownload" REAL))sql"},
        {"ModelBookStoreServerUnitInfo",
         R"sql(CREATE TABLE "ModelBookStoreServerUnitInfo" ("id" INTEGER PRIMARY KEY AUTOINCREMENT,)sql"
         R"sql("bookId" TEXT,"unitName" TEXT,"version" REAL))sql"},
        {"ModelBookStoreUnitDownload",
         R"sql(CREATE TABLE "ModelBookStoreUnitDownload" ("id" INTEGER PRIMARY KEY AUTOINCREMENT,"bookId" )sql"
         R"sql(TEXT,"unitName" TEXT,"timeStampDownload" REAL,"userId" INTEGER))sql"},
        {"UserDownloadRunningRecord",
         R"sql(CREATE TABLE "UserDownloadRunningRecord" ("id" INTEGER PRIMARY KEY AUTOINCREMENT,"bookId" )sql"
         R"sql(TEXT,"userId" INTEGER,"progress" REAL,"downloadState" INTEGER,"downloadStr" TEXT,)sql"
         R"sql("timeStampDownload" REAL,"isWillDelete" INTEGER))sql"},
        {"BookUnitDownloadRecord",
         R"sql(CREATE TABLE "BookUnitDownloadRecord" ("id" INTEGER PRIMARY KEY AUTOINCREMENT,)sql"
         R"sql("identityOfUnits" TEXT,"bookId" TEXT,"bookCode" TEXT,"unitName" TEXT,"currentMeta" INTEGER,)sql"
         R"sql("totalMeta" INTEGER,"downloadState" INTEGER,"downloadStr" TEXT,"timeStampDownload" REAL))sql"},
        {"BookUnitRerocdOfUserDao",
         R"sql(CREATE TABLE "BookUnitRerocdOfUserDao" ("id" INTEGER PRIMARY KEY AUTOINCREMENT,"userId" )sql"
         R"sql(INTEGER,"identityOfUnits" TEXT,"bookId" TEXT,"bookCode" TEXT,"unitName" TEXT,)sql"
         R"sql("downloadState" INTEGER))sql"},
        {"ModelBookRecordOfDownloadUnit",
         R"sql(CREATE TABLE "ModelBookRecordOfDownloadUnit" ("id" INTEGER PRIMARY KEY AUTOINCREMENT,)sql"
         R"sql("bookId" TEXT,"moduleName" TEXT,"timeStampDownload" REAL))sql"},
        {"RecordOfModelKindsDownload",
         R"sql(CREATE TABLE "RecordOfModelKindsDownload" ("identityOfDownload" TEXT PRIMARY KEY,)sql"
         R"sql("currentMeta" INTEGER,"totalMeta" INTEGER,"downloadState" INTEGER,"onlineLocationUrl" TEXT,)sql"
         R"sql("timeStampDownload" REAL,"tempLocation" TEXT,"zipLocation" TEXT,"downloadDownLocation" )sql"
         R"sql(TEXT))sql"},
        {"RecordOfUserUnitOfBookDownload",
         R"sql(CREATE TABLE "RecordOfUserUnitOfBookDownload" ("id" INTEGER PRIMARY KEY AUTOINCREMENT,)sql"
         R"sql("userId" INTEGER,"identityOfUnits" TEXT,"bookId" TEXT,"bookCode" TEXT,"unitName" TEXT,)sql"
         R"sql("downloadState" INTEGER))sql"},
        {"ModelScore",
         R"sql(CREATE TABLE "ModelScore" ("id" INTEGER PRIMARY KEY AUTOINCREMENT,"bid" TEXT,"moduleName" )sql"
         R"sql(TEXT,"fileName" TEXT,"filePath" TEXT,"rowIndex" INTEGER,"actionIndex" INTEGER,"bestScore" )sql"
         R"sql(INTEGER,"wordsJSON" TEXT))sql"},
        {"ModelLearningRecord",
         R"sql(CREATE TABLE "ModelLearningRecord" ("id" INTEGER PRIMARY KEY AUTOINCREMENT,"userId" )sql"
         R"sql(INTEGER,"learningDate" TEXT,"type" INTEGER,"interval" REAL,"uploaded" INTEGER))sql"},
    };
    return tables;
}

class ApplicationDatabaseTest : public testing::SandboxTest {
  protected:
    static std::string databasePath() { return Sandbox::current().cachesPath() + "/Parlivo.db"; }

    // The tables as SQLite lists them, read through a connection of the test's own.
    static std::vector<Table> storedTables() {
        // EXPECT_TRUE does not stop the function, so after a failed open the test goes on and
        // reports the tables as well.
        SqliteDatabase db(databasePath());
        EXPECT_TRUE(db.open());
        std::vector<Table> tables;
        // AUTOINCREMENT makes SQLite keep a table of its own, sqlite_sequence, which the name
        // filter leaves out. Ordering by rowid lists the tables in the order they were created.
        auto rows = db.executeQuery(
            "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY "
            "rowid");
        while (rows.next()) {
            tables.emplace_back(rows.stringForColumn("name"), rows.stringForColumn("sql"));
        }
        rows.close();
        return tables;
    }
};

TEST_F(ApplicationDatabaseTest, AFreshInstallationHasTheFourteenTablesAsDescribed) {
    DBInit::dbInit();

    ASSERT_TRUE(std::filesystem::exists(databasePath()));
    EXPECT_EQ(storedTables(), firstLaunchTables());
    const auto tableMaps = DatabaseManager::sharedInstance()->dbTableMaps();
    // Equal sizes together with the loop below rule out an extra table as well as a missing one.
    EXPECT_EQ(tableMaps.size(), firstLaunchTables().size());
    for (const auto& [name, createSQL] : firstLaunchTables()) {
        const auto found = tableMaps.find(name);
        EXPECT_TRUE(found != tableMaps.end() && found->second == "Parlivo.db") << name;
    }
}

// The registrations arrive in whatever order the statics are set up; a gap or a position taken
// twice stops the start instead of leaving a table out.
TEST(DBInitTest, TablesGoByTheirPositionsAndAnIncompleteRegistrationIsRefused) {
    // Two different classes are enough to tell the first position from the others; the result is
    // compared by the address of the class description.
    const DBInit::ClassOf first = &ModelLearningRecord::staticClass;
    const DBInit::ClassOf other = &ModelBookDeleteRecord::staticClass;
    std::vector<DBInit::Registration> complete;
    // The decrement inside the condition lets the unsigned counter run from 13 down to 0 without
    // wrapping below zero. The registrations therefore arrive in reverse, and position 0, the one
    // given the first class, comes last in the input and has to come out at the front.
    for (std::size_t position = DBInit::kTableCount; position-- > 0;) {
        complete.push_back({position, position == 0 ? first : other});
    }
    const auto ordered = DBInit::tablesInOrder(complete);
    ASSERT_EQ(ordered.size(), DBInit::kTableCount);
    EXPECT_EQ(ordered.front(), &first());
    EXPECT_EQ(ordered.back(), &other());

    // Each faulty list is a copy of the complete one with a single change: position 5 removed,
    // position 3 added again, or position 14 added, one past the last valid position 13.
    auto withoutFive = complete;
    std::erase_if(withoutFive, [](const auto& registration) { return registration.position == 5; });
    auto threeTwice = complete;
    threeTwice.push_back({3, first});
    auto beyondTheEnd = complete;
    beyondTheEnd.push_back({DBInit::kTableCount, first});
    const std::pair<std::vector<DBInit::Registration>, std::string> cases[] = {
        {withoutFive, "missing positions [5], positions taken twice or too high []"},
        {threeTwice, "missing positions [], positions taken twice or too high [3]"},
        {beyondTheEnd, "missing positions [], positions taken twice or too high [14]"},
        {{}, "missing positions [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13]"},
    };
    for (const auto& [registrations, message] : cases) {
        // The init-capture gives the lambda an ordinary reference, since capturing a structured
        // binding by its bare name is not accepted by every compiler. HasSubstr leaves the wording
        // around the listed positions free.
        EXPECT_THAT([&registrations = registrations] { DBInit::tablesInOrder(registrations); },
                    ::testing::ThrowsMessage<std::logic_error>(::testing::HasSubstr(message)));
    }
}

TEST_F(ApplicationDatabaseTest, TablesHaveTheDocumentedColumns) {
    // dbInit() is not called here: the statements come from the class descriptions alone. They are
    // compared as full text, so the order of the columns counts too.
    const std::pair<std::string, std::string> cases[] = {
        {ModelLearningRecord::create(),
         R"sql(CREATE TABLE IF NOT EXISTS "ModelLearningRecord" ("id" INTEGER PRIMARY KEY AUTOINCREMENT,)sql"
         R"sql("userId" INTEGER,"learningDate" TEXT,"type" INTEGER,"interval" REAL,"uploaded" INTEGER))sql"},
        // Keyed by its text identity, with no integer id.
        {RecordOfModelKindsDownload::create(),
         R"sql(CREATE TABLE IF NOT EXISTS "RecordOfModelKindsDownload" ("identityOfDownload" TEXT PRIMARY )sql"
         R"sql(KEY,"currentMeta" INTEGER,"totalMeta" INTEGER,"downloadState" INTEGER,"onlineLocationUrl" )sql"
         R"sql(TEXT,"timeStampDownload" REAL,"tempLocation" TEXT,"zipLocation" TEXT,)sql"
         R"sql("downloadDownLocation" TEXT))sql"},
        {ModelUser::create(),
         R"sql(CREATE TABLE IF NOT EXISTS "ModelUser" ("id" INTEGER PRIMARY KEY AUTOINCREMENT,)sql"
         R"sql("userPassword" TEXT,"userId" INTEGER,"userRole" INTEGER,"userName" TEXT,"userNickName" )sql"
         R"sql(TEXT,"userAvatar" TEXT,"userThirdPartId" TEXT,"userFullName" TEXT,"vdxUserid" TEXT,"imId" )sql"
         R"sql(TEXT,"imPassword" TEXT,"token" TEXT,"email" TEXT,"mobilePhone" TEXT,"qq" TEXT,"weixin" )sql"
         R"sql(TEXT,"phase" INTEGER,"grade" TEXT,"schoolName" TEXT,"schoolId" INTEGER,"sex" INTEGER))sql"},
    };
    for (const auto& [created, expected] : cases) {
        EXPECT_EQ(created, expected);
    }
}

TEST_F(ApplicationDatabaseTest, ASecondRunChangesNoTableAndLosesNoRow) {
    // One row goes into a table with an integer id and one into the table keyed by text, so both
    // kinds of key are covered by the second run.
    DBInit::dbInit();
    ModelLearningRecord record;
    record.setUserId(7);
    record.setLearningDate("2026-03-02");
    record.setType(4);
    record.setInterval(12.75);
    ASSERT_TRUE(record.insert());
    RecordOfModelKindsDownload download;
    download.setIdentityOfDownload("book_7A1");
    download.setDownloadState(4);
    ASSERT_TRUE(download.insert());
    // The schema is taken after the first run, so the later comparison shows what the second run
    // alone did to it.
    const auto before = storedTables();

    // The next start of the application: nothing registered, nothing open.
    SingleInstance<DatabaseManager>::reset();
    // This run finds the file of the first one. It has to register the tables again without
    // recreating them, or the two rows would be lost.
    DBInit::dbInit();

    EXPECT_EQ(storedTables(), before);
    const auto records = ModelLearningRecord::all();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->userId(), 7);
    // 12.75 has an exact binary form, so it can be compared for equality after its trip through a
    // REAL column.
    EXPECT_EQ(records[0]->interval(), 12.75);
    const auto downloads = RecordOfModelKindsDownload::all();
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0]->identityOfDownload(), "book_7A1");
    EXPECT_EQ(downloads[0]->downloadState(), 4);
}

TEST_F(ApplicationDatabaseTest, LearningRecordsLiveInTheApplicationDatabase) {
    DBInit::dbInit();
    const auto manager = DatabaseManager::sharedInstance();
    // The lookup by class and the lookup by file name must lead to the same queue object, not to
    // two queues on one file.
    const auto queue = manager->getDBQueueWithClass(ModelLearningRecord::staticClass());
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue, manager->dbQueueWithName("Parlivo.db"));
    EXPECT_EQ(queue->path(), databasePath());
}

TEST_F(ApplicationDatabaseTest, DeletedModuleRecordsHaveADescriptionButNoTable) {
    DBInit::dbInit();
    // This class is not among the fourteen registered tables. Its insert reports false and all()
    // comes back empty, with no exception, while the description and its CREATE text can still be
    // had. The missing queue is what sets it apart from a stored class.
    ModelBookDeleteRecord deleted;
    deleted.setUserId(3);
    deleted.setBookId("b1");
    deleted.setModuleName("MODULE 2");
    deleted.setTimeStampDelete(testing::kTestStartTime);

    EXPECT_FALSE(deleted.insert());
    EXPECT_TRUE(ModelBookDeleteRecord::all().empty());
    const auto manager = DatabaseManager::sharedInstance();
    const auto metadata = manager->dbModelMetadate(ModelBookDeleteRecord::staticClass());
    ASSERT_NE(metadata, nullptr);
    EXPECT_EQ(
        metadata->createSQL(),
        R"sql(CREATE TABLE IF NOT EXISTS "ModelBookDeleteRecord" ("id" INTEGER PRIMARY KEY )sql"
        R"sql(AUTOINCREMENT,"userId" INTEGER,"bookId" TEXT,"moduleName" TEXT,"timeStampDelete" REAL))sql");
    EXPECT_EQ(manager->getDBQueueWithClass(ModelBookDeleteRecord::staticClass()), nullptr);
    // The failed insert must not have created the table on the way.
    EXPECT_EQ(storedTables().size(), firstLaunchTables().size());
}

TEST_F(ApplicationDatabaseTest, DownloadRowsAreKeyedByIdentityAndKeepLargeByteCounts) {
    DBInit::dbInit();
    RecordOfModelKindsDownload download;
    download.setIdentityOfDownload("module__7A1__MODULE 2");
    download.setOnlineLocationUrl("http://127.0.0.1/old.zip");
    // Both counts lie above 4294967295, the largest unsigned 32-bit value, so they survive only if
    // they stay 64 bits wide all the way to the column and back.
    download.setCurrentMeta(5'000'000'000);
    download.setTotalMeta(6'000'000'000);
    ASSERT_TRUE(download.insert());
    // The identity is unchanged, so the second insert has to replace the stored row: it succeeds
    // in spite of the primary key, and one row with the new address remains.
    download.setOnlineLocationUrl("http://127.0.0.1/new.zip");
    ASSERT_TRUE(download.insert());

    const auto rows = RecordOfModelKindsDownload::all();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->onlineLocationUrl(), "http://127.0.0.1/new.zip");
    EXPECT_EQ(rows[0]->currentMeta(), 5'000'000'000);
    EXPECT_EQ(rows[0]->totalMeta(), 6'000'000'000);
}

// A database SQLite will not read: the application keeps it under its name with the date (the
// test's clock says 2026-03-02 10:00:00) and stores in a fresh one, saying so in one line.
TEST_F(ApplicationDatabaseTest, ADamagedDatabaseIsKeptAsideAndAFreshOneStores) {
    // The test clock fixes the date in the name, so the path can be written down beforehand. Both
    // cases lead to this same name.
    const std::string keptPath = Sandbox::current().cachesPath() + "/Parlivo-damaged-2026-03-02-100000.db";
    // A database whose first page, where its tables are described, was overwritten.
    const auto damagedSchema = [] {
        {
            // The inner block ends the life of the connection before the file is read back below.
            SqliteDatabase db(databasePath());
            EXPECT_TRUE(db.open());
            EXPECT_TRUE(db.executeUpdate("CREATE TABLE kept (a TEXT)"));
        }
        auto bytes = fileio::readFile(databasePath()).value_or("");
        // The overwrite below runs up to byte 4096, so the file must be at least that long.
        EXPECT_GE(bytes.size(), 4096u);
        // The first 100 bytes are the SQLite file header and stay as they are, so the file still
        // passes for a database and fails only when its table descriptions are read. Without the
        // header it would give the other case's error, "file is not a database".
        std::fill(bytes.begin() + 100, bytes.begin() + 4096, 'Z');
        return bytes;
    };
    struct Case {
        const char* name;
        // A function and not ready-made bytes, because the second case builds a real database at
        // databasePath() and may do so only once the files of the previous case are gone.
        std::function<std::string()> damagedBytes;
        const char* damage;  // as SQLite names it
    };
    const Case cases[] = {
        {"not a database", [] { return std::string(2000, '?'); }, "file is not a database"},
        {"a damaged first page", damagedSchema, "database disk image is malformed"},
    };
    for (const auto& [name, damagedBytes, damage] : cases) {
        SCOPED_TRACE(name);
        // On the first pass there may be nothing to remove; std::filesystem::remove then returns
        // false and does not throw.
        std::filesystem::remove(databasePath());
        std::filesystem::remove(keptPath);
        const std::string bytes = damagedBytes();
        // The temporary stream is closed at the end of this statement, so the damaged bytes are on
        // disk before dbInit() opens the file. Opening it also cuts off whatever the second case
        // had left at this path.
        std::ofstream(databasePath(), std::ios::binary) << bytes;

        // Set up before dbInit(), since the warning is logged during that call.
        const testing::LoggedLines logged;
        DBInit::dbInit();
        ModelUser user;
        user.setUserId(1001);
        user.setUserName("lilei");
        EXPECT_TRUE(user.insert());

        const auto stored = ModelUser::selectByProperty_propertyValue("userId", 1001);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0]->userName(), "lilei");
        EXPECT_EQ(storedTables(), firstLaunchTables());
        // The damaged file has to be kept byte for byte, with nothing repaired or shortened.
        EXPECT_EQ(fileio::readFile(keptPath), bytes);
        // The whole log is compared, so a second line, or an error from the first attempt to read
        // the file, would fail the case.
        EXPECT_EQ(logged.text(), "warning The database " + databasePath() + " was damaged (" + damage +
                                     "): it is kept as " + keptPath + " and a fresh one is made\n");
        SingleInstance<DatabaseManager>::reset();  // closed before the next case replaces the files
    }
}

}  // namespace
}  // namespace parlivo
