/*
 * Exercises the registry that ties model classes to SQLite tables and database queues. A class is
 * first described with inspectDBModel, then createDBQueue_withTalbe opens a named database and
 * makes tables for the described classes it is given; after that, records find their queue through
 * their class. The registry is a single instance, so the tests imitate a new launch by resetting
 * it and describing the classes again, while the database files stay in the sandbox.
 */
#include "foundation/store/DatabaseManager.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "foundation/store/DirectoryUtil.h"
#include "foundation/store/Model.h"
#include "platform/core/SingleInstance.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class Listed final : public Model {
  public:
    PARLIVO_MODEL(Listed, (i, id, setId), (NSString, name, setName))
};

// The first test passes this class to createDBQueue_withTalbe without describing it; the last test
// does describe it, as a class added since the previous launch.
class NeverDescribed final : public Model {
  public:
    PARLIVO_MODEL(NeverDescribed, (i, id, setId))
};

// Two keys: its CREATE statement fails.
class TwoKeys final : public Model {
  public:
    PARLIVO_MODEL(TwoKeys, (NSString, a, setA, PrimaryKey), (NSString, b, setB, PrimaryKey))
};

using DatabaseManagerTest = testing::SandboxTest;

// Lists the table names in alphabetical order, so results can be compared with a literal vector.
// SQLite's own tables are left out; the underscore in the LIKE pattern matches any one character,
// so a model table called "sqliteX" would be hidden too.
std::vector<std::string> tablesIn(SqliteQueue& queue) {
    std::vector<std::string> tables;
    // The rows are read inside the block, while the queue lends out the database. The block fills
    // a local by reference, so it must have finished before the function returns.
    queue.inDatabase([&](SqliteDatabase& db) {
        auto rows = db.executeQuery(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
        while (rows.next()) {
            tables.push_back(rows.stringForColumn("name"));
        }
    });
    return tables;
}

TEST_F(DatabaseManagerTest, CreatesTheTablesOfDescribedClassesInTheCachesFolder) {
    auto manager = DatabaseManager::sharedInstance();
    manager->inspectDBModel(Listed::staticClass());
    manager->inspectDBModel(TwoKeys::staticClass());
    manager->createDBQueue_withTalbe(
        "records.db", {&Listed::staticClass(), &NeverDescribed::staticClass(), &TwoKeys::staticClass()});

    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(DirectoryUtil::docPath()) / "records.db"));
    const auto queue = manager->dbQueueWithName("records.db");
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(manager->getDBQueueWithClass(Listed::staticClass()), queue);
    // A class never described gets no table and no queue.
    EXPECT_EQ(manager->getDBQueueWithClass(NeverDescribed::staticClass()), nullptr);
    EXPECT_EQ(tablesIn(*queue), std::vector<std::string>{"Listed"});
    // A failed CREATE leaves the class mapped: its writes run, and fail.
    EXPECT_EQ(manager->dbTableMaps().at("TwoKeys"), "records.db");
    TwoKeys twoKeys;
    twoKeys.setA("a");
    EXPECT_FALSE(twoKeys.insert());
    // The never-described class described itself on first use.
    EXPECT_TRUE(NeverDescribed::all().empty());
    // The lookup does not describe a class by itself, so a description found here was made by the
    // call to all() above.
    EXPECT_NE(manager->dbModelMetadate(NeverDescribed::staticClass()), nullptr);
}

TEST_F(DatabaseManagerTest, ADatabaseOpenedWithoutTablesHasAQueueOnly) {
    auto manager = DatabaseManager::sharedInstance();
    const auto queue = manager->createDBQueue("plain.db");
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(manager->dbQueueWithName("plain.db"), queue);
    // The queue works without any model class: the database can be queried but holds no table.
    EXPECT_TRUE(tablesIn(*queue).empty());
    EXPECT_EQ(manager->dbQueueWithName("other.db"), nullptr);
    EXPECT_EQ(manager->dbQueues().size(), 1u);
}

TEST_F(DatabaseManagerTest, ADescriptionIsKeptUnderTheClassNameAndReplacedByANewOne) {
    auto manager = DatabaseManager::sharedInstance();
    // This needs a registry in which Listed has not been described yet, whatever other tests did
    // with the class before.
    EXPECT_EQ(manager->dbModelMetadate(Listed::staticClass()), nullptr);
    const auto first = manager->inspectDBModel(Listed::staticClass());
    EXPECT_EQ(manager->dbModelMetadate(Listed::staticClass()), first);
    EXPECT_EQ(manager->registeredMetadata(Listed::staticClass()), first);
    const auto second = manager->inspectDBModel(Listed::staticClass());
    // Holding on to the first description keeps its address from being reused, so different
    // pointers really mean that a new description was made.
    EXPECT_NE(second, first);
    EXPECT_EQ(manager->dbMetadataMaps().at("Listed"), second);
    EXPECT_EQ(manager->registeredMetadata(Listed::staticClass()), second);
}

TEST_F(DatabaseManagerTest, AClassFollowsItsTableAsDatabasesAreOpened) {
    auto manager = DatabaseManager::sharedInstance();
    manager->inspectDBModel(Listed::staticClass());
    Listed record;
    record.setName("early");
    // Listed is described but no opened database carries its table, so the insert reports failure
    // through its return value. The same record can be inserted once the table exists.
    EXPECT_FALSE(record.insert()) << "no table yet";

    manager->createDBQueue_withTalbe("records.db", {&Listed::staticClass()});
    EXPECT_TRUE(record.insert());
    EXPECT_EQ(Listed::all().size(), 1u);

    // Opened again under its name, the database is a new queue, and the class writes through it.
    manager->createDBQueue_withTalbe("records.db", {&Listed::staticClass()});
    const auto reopened = manager->dbQueueWithName("records.db");
    // The class must be mapped to the new queue, not to the one it wrote through a moment ago. The
    // same record then goes in a second time and makes a second row, next to the one written
    // before the reopening.
    EXPECT_EQ(manager->recordStoreForClass(Listed::staticClass()).queue, reopened);
    EXPECT_TRUE(record.insert());
    EXPECT_EQ(Listed::all().size(), 2u);
}

// Each thread remembers the store of the class it last used: a registry made anew must not
// find the old one, and what is remembered must not keep the old database open.
TEST_F(DatabaseManagerTest, ARegistryMadeAnewForgetsTheStoresOfTheOldOne) {
    auto manager = DatabaseManager::sharedInstance();
    manager->inspectDBModel(Listed::staticClass());
    manager->createDBQueue_withTalbe("records.db", {&Listed::staticClass()});
    Listed record;
    record.setName("old");
    ASSERT_TRUE(record.insert());
    ASSERT_EQ(Listed::all().size(), 1u);
    // A weak pointer watches the queue without owning it; a shared one would keep the database
    // open and defeat the check below.
    const std::weak_ptr<SqliteQueue> oldQueue = manager->dbQueueWithName("records.db");

    // The local pointer must be released as well as the single instance. If it stayed, the old
    // manager would live on and hold its queue, and oldQueue could not expire.
    manager.reset();
    SingleInstance<DatabaseManager>::reset();
    EXPECT_TRUE(oldQueue.expired());
    EXPECT_FALSE(record.insert()) << "no table in the new registry";
    EXPECT_TRUE(Listed::all().empty());

    // Listed needs no inspectDBModel call here, since using the class just above already described
    // it in the new registry. A different file name keeps the old row in records.db out of the
    // count.
    DatabaseManager::sharedInstance()->createDBQueue_withTalbe("other.db", {&Listed::staticClass()});
    EXPECT_TRUE(record.insert());
    EXPECT_EQ(Listed::all().size(), 1u) << "the rows of other.db only";
}

TEST_F(DatabaseManagerTest, RecordsKeepTheirRowsWhenTheDatabaseIsOpenedAgain) {
    auto manager = DatabaseManager::sharedInstance();
    manager->inspectDBModel(Listed::staticClass());
    manager->createDBQueue_withTalbe("records.db", {&Listed::staticClass()});
    Listed record;
    record.setName("kept");
    ASSERT_TRUE(record.insert());

    // Dropping the instance forgets descriptions and queues but not the file. The next launch
    // therefore has to describe the class before opening, and opening must leave the existing
    // table and its row alone.
    SingleInstance<DatabaseManager>::reset();
    manager = DatabaseManager::sharedInstance();
    manager->inspectDBModel(Listed::staticClass());
    manager->createDBQueue_withTalbe("records.db", {&Listed::staticClass()});
    const auto rows = Listed::all();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->name(), "kept");
}

// A launch over tables already made as described skips making them; a description that
// changed (a class added since) still gets its table on the next launch.
TEST_F(DatabaseManagerTest, ALaterLaunchMakesOnlyWhatTheDescriptionsChanged) {
    auto manager = DatabaseManager::sharedInstance();
    manager->inspectDBModel(Listed::staticClass());
    manager->createDBQueue_withTalbe("records.db", {&Listed::staticClass()});

    SingleInstance<DatabaseManager>::reset();
    manager = DatabaseManager::sharedInstance();
    manager->inspectDBModel(Listed::staticClass());
    // The second launch describes one class more than the first did. If the check for existing
    // tables looked at the file alone and not at the descriptions, this class would be left
    // without a table.
    manager->inspectDBModel(NeverDescribed::staticClass());
    manager->createDBQueue_withTalbe("records.db", {&Listed::staticClass(), &NeverDescribed::staticClass()});
    EXPECT_EQ(tablesIn(*manager->dbQueueWithName("records.db")),
              (std::vector<std::string>{"Listed", "NeverDescribed"}));
}

}  // namespace
}  // namespace parlivo
