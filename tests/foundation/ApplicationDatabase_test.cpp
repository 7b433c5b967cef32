#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "account/ModelUser.h"
#include "download/BookUnitDownloadRecord.h"
#include "download/BookUnitRerocdOfUserDao.h"
#include "download/ModelBookDeleteRecord.h"
#include "download/ModelBookRecordOfDownloadUnit.h"
#include "download/ModelBookStoreDownloadRecord.h"
#include "download/ModelBookStoreServerUnitInfo.h"
#include "download/ModelBookStoreShare.h"
#include "download/ModelBookStoreUnitDownload.h"
#include "download/ModelBookStoreUser.h"
#include "download/RecordOfModelKindsDownload.h"
#include "download/RecordOfUserUnitOfBookDownload.h"
#include "download/UserDownloadRunningRecord.h"
#include "foundation/DBInit.h"
#include "foundation/DatabaseManager.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"
#include "platform/db/SqliteDatabase.h"
#include "records/ModelLearningRecord.h"
#include "tests/support/SandboxTest.h"
#include "voice/ModelScore.h"

namespace parlivo {
namespace {

// The tables of the application database, in the order they are created.
const std::vector<const JsonMappableClass*>& applicationTables() {
    static const std::vector<const JsonMappableClass*> classes{
        &ModelBookStoreShare::staticClass(),
        &ModelBookStoreUser::staticClass(),
        &ModelUser::staticClass(),
        &ModelBookStoreDownloadRecord::staticClass(),
        &ModelBookStoreServerUnitInfo::staticClass(),
        &ModelBookStoreUnitDownload::staticClass(),
        &UserDownloadRunningRecord::staticClass(),
        &BookUnitDownloadRecord::staticClass(),
        &BookUnitRerocdOfUserDao::staticClass(),
        &ModelBookRecordOfDownloadUnit::staticClass(),
        &RecordOfModelKindsDownload::staticClass(),
        &RecordOfUserUnitOfBookDownload::staticClass(),
        &ModelScore::staticClass(),
        &ModelLearningRecord::staticClass(),
    };
    return classes;
}

using Table = std::pair<std::string, std::string>;  // name, CREATE text

class ApplicationDatabaseTest : public testing::SandboxTest {
  protected:
    static std::string databasePath() { return Sandbox::current().cachesPath() + "/Parlivo.db"; }

    // The tables as SQLite lists them, read through a connection of the test's own.
    static std::vector<Table> storedTables() {
        SqliteDatabase db(databasePath());
        EXPECT_TRUE(db.open());
        std::vector<Table> tables;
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

// SQLite keeps a CREATE text without its "IF NOT EXISTS".
std::string asStored(std::string createSQL) {
    const std::string clause = "IF NOT EXISTS ";
    if (const auto at = createSQL.find(clause); at != std::string::npos) {
        createSQL.erase(at, clause.size());
    }
    return createSQL;
}

TEST_F(ApplicationDatabaseTest, AFreshInstallationHasTheFourteenTablesAsDescribed) {
    DBInit::dbInit();

    ASSERT_TRUE(std::filesystem::exists(databasePath()));
    const auto tables = storedTables();
    const auto& classes = applicationTables();
    ASSERT_EQ(tables.size(), classes.size());
    const auto manager = DatabaseManager::sharedInstance();
    for (std::size_t index = 0; index < classes.size(); ++index) {
        const auto& name = classes[index]->name();
        EXPECT_EQ(tables[index].first, name);
        const auto metadata = manager->dbModelMetadate(*classes[index]);
        ASSERT_NE(metadata, nullptr) << name;
        EXPECT_EQ(tables[index].second, asStored(metadata->createSQL())) << name;
        EXPECT_EQ(manager->dbTableMaps()[name], "Parlivo.db") << name;
    }
}

TEST_F(ApplicationDatabaseTest, TablesHaveTheDocumentedColumns) {
    const std::pair<std::string, std::string> cases[] = {
        {ModelLearningRecord::create(),
         "CREATE TABLE IF NOT EXISTS ModelLearningRecord (id INTEGER PRIMARY KEY AUTOINCREMENT,userId "
         "INTEGER,"
         "learningDate TEXT,type INTEGER,interval REAL,uploaded INTEGER)"},
        // Keyed by its text identity, with no integer id.
        {RecordOfModelKindsDownload::create(),
         "CREATE TABLE IF NOT EXISTS RecordOfModelKindsDownload (identityOfDownload TEXT PRIMARY KEY,"
         "currentMeta INTEGER,totalMeta INTEGER,downloadState INTEGER,onlineLocationUrl TEXT,"
         "timeStampDownload REAL,tempLocation TEXT,zipLocation TEXT,downloadDownLocation TEXT)"},
        {ModelUser::create(),
         "CREATE TABLE IF NOT EXISTS ModelUser (id INTEGER PRIMARY KEY AUTOINCREMENT,userPassword TEXT,"
         "userId INTEGER,userRole INTEGER,userName TEXT,userNickName TEXT,userAvatar TEXT,userThirdPartId "
         "TEXT,"
         "userFullName TEXT,vdxUserid TEXT,imId TEXT,imPassword TEXT,token TEXT,email TEXT,mobilePhone TEXT,"
         "qq TEXT,weixin TEXT,phase INTEGER,grade TEXT,schoolName TEXT,schoolId INTEGER,sex INTEGER)"},
    };
    for (const auto& [created, expected] : cases) {
        EXPECT_EQ(created, expected);
    }
}

TEST_F(ApplicationDatabaseTest, ASecondRunChangesNoTableAndLosesNoRow) {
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
    const auto before = storedTables();

    // The next start of the application: nothing registered, nothing open.
    SingleInstance<DatabaseManager>::reset();
    DBInit::dbInit();

    EXPECT_EQ(storedTables(), before);
    const auto records = ModelLearningRecord::all();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->userId(), 7);
    EXPECT_EQ(records[0]->interval(), 12.75);
    const auto downloads = RecordOfModelKindsDownload::all();
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0]->identityOfDownload(), "book_7A1");
    EXPECT_EQ(downloads[0]->downloadState(), 4);
}

TEST_F(ApplicationDatabaseTest, LearningRecordsLiveInTheApplicationDatabase) {
    DBInit::dbInit();
    const auto manager = DatabaseManager::sharedInstance();
    const auto queue = manager->getDBQueueWithClass(ModelLearningRecord::staticClass());
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue, manager->dbQueueWithName("Parlivo.db"));
    EXPECT_EQ(queue->path(), databasePath());
}

TEST_F(ApplicationDatabaseTest, DeletedModuleRecordsHaveADescriptionButNoTable) {
    DBInit::dbInit();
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
    EXPECT_EQ(metadata->createSQL(),
              "CREATE TABLE IF NOT EXISTS ModelBookDeleteRecord (id INTEGER PRIMARY KEY AUTOINCREMENT,"
              "userId INTEGER,bookId TEXT,moduleName TEXT,timeStampDelete REAL)");
    EXPECT_EQ(manager->getDBQueueWithClass(ModelBookDeleteRecord::staticClass()), nullptr);
    EXPECT_EQ(storedTables().size(), applicationTables().size());
}

TEST_F(ApplicationDatabaseTest, DownloadRowsAreKeyedByIdentityAndKeepLargeByteCounts) {
    DBInit::dbInit();
    RecordOfModelKindsDownload download;
    download.setIdentityOfDownload("module__7A1__MODULE 2");
    download.setOnlineLocationUrl("http://127.0.0.1/old.zip");
    download.setCurrentMeta(5'000'000'000);
    download.setTotalMeta(6'000'000'000);
    ASSERT_TRUE(download.insert());
    download.setOnlineLocationUrl("http://127.0.0.1/new.zip");
    ASSERT_TRUE(download.insert());

    const auto rows = RecordOfModelKindsDownload::all();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->onlineLocationUrl(), "http://127.0.0.1/new.zip");
    EXPECT_EQ(rows[0]->currentMeta(), 5'000'000'000);
    EXPECT_EQ(rows[0]->totalMeta(), 6'000'000'000);
}

}  // namespace
}  // namespace parlivo
