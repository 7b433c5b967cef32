/*
 * Exercises Model's storage operations against a real SQLite database: inserting, selecting,
 * updating and deleting through records and through their classes. SetUp registers the record
 * classes below and creates their tables in "test.db"; the tests then write through Model and read
 * back through Model or, where the stored form matters, through plain SQL. Three rules recur: a
 * property never set is stored as NULL, a generated key is not written back into the record, and
 * names must be real columns while values are just data.
 */
#include "foundation/store/Model.h"

#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/store/DatabaseManager.h"
#include "platform/db/SqliteResultSet.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

// Has a generated key and a mix of number and object properties, so one class can show how NULL
// and out-of-range values behave for both kinds.
class StoreRecord final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(StoreRecord,
        (i, id, setId),
        (i, userId, setUserId),
        (NSString, title, setTitle),
        (Q, type, setType),
        (d, interval, setInterval),
        (B, uploaded, setUploaded),
        (NSDate, learnedAt, setLearnedAt),
        (NSData, bytes, setBytes),
        (NSNumber, number, setNumber))
    // clang-format on
};

class KeyedRecord final : public Model {
  public:
    // The key is text supplied by the record, so a second insert with the same identity replaces
    // the row instead of adding one.
    PARLIVO_MODEL(KeyedRecord, (NSString, identity, setIdentity, PrimaryKey), (q, size, setSize),
                  (NSString, note, setNote))
};

class UniqueRecord final : public Model {
  public:
    // The key is generated, but the code must be unique, so a conflict arises on a column other
    // than the key.
    PARLIVO_MODEL(UniqueRecord, (i, id, setId), (NSString, code, setCode, Unique))
};

// Keeps its secret out of the table and takes it from elsewhere when read.
class SecretRecord final : public Model {
  public:
    PARLIVO_MODEL(SecretRecord, (i, id, setId), (NSString, name, setName), (NSString, secret, setSecret))

    // The secrets the writes of this record handed over instead of storing them.
    mutable std::vector<Value> keptElsewhere;

  protected:
    // The choice is made by property name. The column still exists in the table, and it is stored
    // as NULL.
    bool keepsOutOfDatabase(const std::string& name) const override { return name == "secret"; }
    // This hook is const, which is why the list it appends to is mutable.
    void storeOutsideDatabase(const std::string& /*name*/, const Value& value) const override {
        keptElsewhere.push_back(value);
    }
    // Runs once a row has been read, so it can fill in what the NULL column could not give.
    void didLoadFromResultSet() override { setSecret("from elsewhere"); }
};

// Never given a table.
class TablelessRecord final : public Model {
  public:
    PARLIVO_MODEL(TablelessRecord, (i, id, setId), (NSString, name, setName))
};

// One column of every scalar type code and of the object types a row keeps.
class EveryKindRecord final : public Model {
  public:
    // clang-format off
    PARLIVO_MODEL(EveryKindRecord,
        (i, id, setId),
        (c, flag, setFlag),
        (s, shortNumber, setShortNumber),
        (l, longNumber, setLongNumber),
        (q, bigNumber, setBigNumber),
        (I, unsignedNumber, setUnsignedNumber),
        (Q, bigUnsigned, setBigUnsigned),
        (B, yes, setYes),
        (f, ratio, setRatio),
        (d, real, setReal),
        (NSString, title, setTitle),
        (NSDate, seenAt, setSeenAt),
        (NSData, bytes, setBytes),
        (NSNumber, number, setNumber),
        (NSArray, items, setItems),
        (NSDictionary, extras, setExtras))
    // clang-format on
};

// Leaves the remaining properties unset. Tests that need a number, a date or bytes add them
// afterwards, and the id stays unset so that SQLite picks it.
std::shared_ptr<StoreRecord> storeRecord(int userId, const std::string& title) {
    auto record = std::make_shared<StoreRecord>();
    record->setUserId(userId);
    record->setTitle(title);
    return record;
}

std::shared_ptr<KeyedRecord> keyedRecord(const std::string& identity, std::int64_t size) {
    auto record = std::make_shared<KeyedRecord>();
    record->setIdentity(identity);
    record->setSize(size);
    return record;
}

// A record whose only column is its generated key: each insert is a new row all the same.
class KeyOnlyRecord final : public Model {
  public:
    PARLIVO_MODEL(KeyOnlyRecord, (i, id, setId))
};

// A table and columns named like SQL keywords, keyed by one.
class Group final : public Model {
  public:
    PARLIVO_MODEL(Group, (NSString, key, setKey, PrimaryKey), (i, order, setOrder),
                  (NSString, group, setGroup))
};

std::shared_ptr<Group> groupRecord(const std::string& key, int order, const std::string& group) {
    auto record = std::make_shared<Group>();
    record->setKey(key);
    record->setOrder(order);
    record->setGroup(group);
    return record;
}

class ModelTest : public testing::SandboxTest {
  protected:
    // Every class listed gets its table before a test starts. TablelessRecord is absent from the
    // list, and the test of a class without a table depends on that.
    void SetUp() override {
        SandboxTest::SetUp();
        auto manager = DatabaseManager::sharedInstance();
        std::vector<const JsonMappableClass*> types = {
            &StoreRecord::staticClass(),  &KeyedRecord::staticClass(),     &UniqueRecord::staticClass(),
            &SecretRecord::staticClass(), &EveryKindRecord::staticClass(), &KeyOnlyRecord::staticClass(),
            &Group::staticClass()};
        for (const auto* type : types) {
            manager->registeredMetadata(*type);
        }
        manager->createDBQueue_withTalbe("test.db", types);
    }

    // Runs SQL of the test's own on the test database.
    template <typename Block>
    void inDatabase(Block&& block) {
        // An ASSERT that fails inside the block leaves just the block; the test goes on after this
        // call.
        DatabaseManager::sharedInstance()->dbQueueWithName("test.db")->inDatabase(std::forward<Block>(block));
    }

    // Compares rows by user id and in the order they were returned, so a missing row and a wrong
    // order both show.
    std::vector<int> userIdsOf(const StoreRecord::Records& records) {
        std::vector<int> ids;
        for (const auto& record : records) {
            ids.push_back(record->userId());
        }
        return ids;
    }
};

TEST_F(ModelTest, InsertingTheSameRecordTwiceMakesTwoRowsAndEveryTypeComesBack) {
    // The quotes in the title would end a string literal if the value were pasted into the
    // statement.
    auto record = storeRecord(3, "学习 'quoted'");
    // SQLite's integers are signed 64-bit, so this value has no positive form there and has to
    // survive the conversion both ways.
    record->setType(std::numeric_limits<std::uint64_t>::max());
    record->setInterval(12.25);
    record->setUploaded(true);
    record->setLearnedAt(1772416800.5);
    record->setBytes(Data{0, 1, 2});
    record->setNumber(7);
    EXPECT_TRUE(record->insert());
    EXPECT_TRUE(record->insert());
    // The insert does not write the generated key back, which is why the second insert made
    // another row instead of replacing the first.
    EXPECT_EQ(record->id(), 0);

    const auto rows = StoreRecord::all();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->id(), 1);
    EXPECT_EQ(rows[1]->id(), 2);
    const auto& read = *rows[1];
    EXPECT_EQ(read.userId(), 3);
    EXPECT_EQ(read.title(), "学习 'quoted'");
    EXPECT_EQ(read.type(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_DOUBLE_EQ(read.interval(), 12.25);
    EXPECT_TRUE(read.uploaded());
    // The half second shows that a date keeps its fraction.
    EXPECT_DOUBLE_EQ(read.learnedAt(), 1772416800.5);
    EXPECT_EQ(read.bytes(), (Data{0, 1, 2}));
    // An NSNumber column is TEXT: the number comes back as a number all the same.
    EXPECT_EQ(read.number(), Value(7));
}

// With the generated key left out there is no column to name, so the insert must still be a valid
// statement. Both ways of inserting are covered: two single inserts and one insertAll give the ids
// 1, 2 and 3.
TEST_F(ModelTest, ARecordOfItsKeyAloneIsInsertedAsANewRowEachTime) {
    KeyOnlyRecord record;
    EXPECT_TRUE(record.insert());
    EXPECT_TRUE(record.insert());
    EXPECT_TRUE(Model::insertAll(KeyOnlyRecord::staticClass(), {&record}));

    const auto rows = KeyOnlyRecord::all();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2]->id(), 3);
}

TEST_F(ModelTest, NoneIsWrittenAsNullAndAnObjectPropertyReadsBackAsNone) {
    StoreRecord record;
    ASSERT_TRUE(record.insert());
    inDatabase([](SqliteDatabase& db) {
        auto rows = db.executeQuery("SELECT * FROM StoreRecord");
        ASSERT_TRUE(rows.next());
        // The number properties are in this list as well: an int that was never set is stored as
        // NULL, not as 0, even though its getter gives 0.
        for (const char* column : {"userId", "title", "type", "learnedAt", "bytes", "number"}) {
            EXPECT_TRUE(rows.columnIsNull(column)) << column;
        }
    });
    const auto read = StoreRecord::all().at(0);
    for (const char* name : {"title", "learnedAt", "bytes", "number"}) {
        EXPECT_TRUE(read->isNull(name)) << name;
    }
    // Number columns read NULL as 0, as the platform's number getters did.
    EXPECT_FALSE(read->isNull("userId"));
    EXPECT_EQ(read->userId(), 0);
}

TEST_F(ModelTest, UpdatingByPropertyChangesOnlyTheRecordsOwnRow) {
    storeRecord(1, "a")->insert();
    storeRecord(2, "b")->insert();
    const auto first = StoreRecord::selectByProperty_propertyValue("userId", 1).at(0);
    // The row is found by the record's own key, so the new value reaches the table but not the
    // property in memory.
    EXPECT_TRUE(first->updateByProperty_propertyValue("title", "changed"));
    EXPECT_EQ(first->title(), "a");  // the record in memory is not changed
    const auto rows = StoreRecord::all();
    EXPECT_EQ(rows[0]->title(), "changed");
    EXPECT_EQ(rows[1]->title(), "b");

    // A new record's id is 0: it finds no row, and that is no failure.
    EXPECT_TRUE(storeRecord(2, "new")->updateByProperty_propertyValue("title", "lost"));
    EXPECT_EQ(StoreRecord::all()[1]->title(), "b");

    // Deletes by the id that was read, so the row with user id 2 stays.
    EXPECT_TRUE(first->delete_());
    EXPECT_EQ(userIdsOf(StoreRecord::all()), std::vector<int>{2});
}

TEST_F(ModelTest, SelectingByPropertyMapsAppliesEveryPair) {
    storeRecord(1, "a")->insert();
    storeRecord(1, "b")->insert();
    storeRecord(2, "a")->insert();
    // An empty map means no condition, so every row matches.
    EXPECT_EQ(StoreRecord::selectByPropertyMaps(Value::object()).size(), 3u);
    // The pairs are joined with AND. Joined with OR, the title "a" alone would bring in the first
    // row too and give two results.
    const auto both = StoreRecord::selectByPropertyMaps(Value{{"title", "a"}, {"userId", 2}});
    ASSERT_EQ(both.size(), 1u);
    EXPECT_EQ(both[0]->userId(), 2);
    EXPECT_EQ(StoreRecord::selectByPropertyMaps(Value{{"userId", 1}}).size(), 2u);
}

TEST_F(ModelTest, ClassOperationsFindChangeAndDeleteRows) {
    // Deleting from an empty table counts as success, because the result tells whether the
    // statement ran and not whether it hit a row.
    EXPECT_TRUE(StoreRecord::deleteAll());  // an empty table
    for (int userId = 1; userId <= 3; ++userId) {
        storeRecord(userId, "t" + std::to_string(userId))->insert();
    }
    // The condition is SQL text, and the map supplies the values for its named parameters, here
    // :low.
    EXPECT_EQ(userIdsOf(StoreRecord::selectByWHERE_propertyMaps("userId >= :low", Value{{"low", 2}})),
              (std::vector<int>{2, 3}));
    EXPECT_EQ(userIdsOf(StoreRecord::selectBySQL_propertyMaps(
                  "SELECT * FROM StoreRecord WHERE title = :title", Value{{"title", "t1"}})),
              std::vector<int>{1});

    // The last argument is compared with the key column, not with userId. The two agree here
    // because the rows were inserted in the order 1, 2, 3.
    EXPECT_TRUE(StoreRecord::updateByProperty_propertyValue_keyValue("title", "by key", 2));
    EXPECT_TRUE(StoreRecord::updateByWHERE_propertyName_propertyValue("userId = 3", "title", "by where"));
    auto rows = StoreRecord::all();
    EXPECT_EQ(rows[0]->title(), "t1");
    EXPECT_EQ(rows[1]->title(), "by key");
    EXPECT_EQ(rows[2]->title(), "by where");
    // Without a key value every row is set.
    EXPECT_TRUE(StoreRecord::updateByProperty_propertyValue_keyValue("uploaded", true, nullptr));
    EXPECT_EQ(StoreRecord::selectByProperty_propertyValue("uploaded", true).size(), 3u);

    EXPECT_TRUE(StoreRecord::deleteByProperty_propertyValue("userId", 2));
    EXPECT_EQ(userIdsOf(StoreRecord::all()), (std::vector<int>{1, 3}));
    EXPECT_TRUE(StoreRecord::deleteAll());
    EXPECT_TRUE(StoreRecord::all().empty());
}

TEST_F(ModelTest, UpdatingByPropertyMapsLeavesOutEmptyPairsAndNeverSetsTheId) {
    storeRecord(1, "a")->insert();
    storeRecord(1, "b")->insert();
    storeRecord(2, "c")->insert();
    // The text "null" and the blank text count as empty and their pairs are dropped, and the id is
    // dropped from the values to set. What remains is title = "new" where userId is 1, so the
    // first two rows change and the first keeps its id 1.
    EXPECT_TRUE(StoreRecord::updateByPropertyMaps_updatePropertyMaps(
        Value{{"userId", 1}, {"title", "null"}}, Value{{"id", 9}, {"title", "new"}, {"number", "  "}}));
    auto rows = StoreRecord::all();
    EXPECT_EQ(rows[0]->title(), "new");
    EXPECT_EQ(rows[1]->title(), "new");
    EXPECT_EQ(rows[2]->title(), "c");
    EXPECT_EQ(rows[0]->id(), 1);
    // Nothing to set: NO and no change; no condition: every row.
    EXPECT_FALSE(StoreRecord::updateByPropertyMaps_updatePropertyMaps(Value{{"userId", 1}},
                                                                      Value{{"id", 5}, {"title", nullptr}}));
    EXPECT_TRUE(
        StoreRecord::updateByPropertyMaps_updatePropertyMaps(Value::object(), Value{{"title", "all"}}));
    EXPECT_EQ(StoreRecord::selectByProperty_propertyValue("title", "all").size(), 3u);
}

TEST_F(ModelTest, NamesThatAreNotColumnsAreRefused) {
    storeRecord(1, "a")->insert();
    // Pasted into a WHERE clause, this name would match every row. Names cannot be bound as
    // parameters, so they have to be checked against the class's columns.
    const std::string injected = "userId = 1 OR 1";
    EXPECT_TRUE(StoreRecord::selectByProperty_propertyValue(injected, 1).empty());
    // One unknown name refuses the whole query. Dropping just that pair would return rows the
    // caller had not asked for.
    EXPECT_TRUE(StoreRecord::selectByPropertyMaps(Value{{"userId", 1}, {injected, 1}}).empty());
    EXPECT_FALSE(StoreRecord::deleteByProperty_propertyValue(injected, 1));
    // Pasted in as a name, this would set the title of every row to x along with userId, as no key
    // value limits it.
    EXPECT_FALSE(StoreRecord::updateByProperty_propertyValue_keyValue("title = 'x', userId", 5, nullptr));
    EXPECT_FALSE(StoreRecord::updateByWHERE_propertyName_propertyValue("1", "nope", 5));
    EXPECT_FALSE(StoreRecord::updateByPropertyMaps_updatePropertyMaps(Value::object(), Value{{"nope", 1}}));
    EXPECT_FALSE(StoreRecord::all().at(0)->updateByProperty_propertyValue("nope", 1));
    // A value is data, whatever it holds.
    EXPECT_TRUE(StoreRecord::selectByProperty_propertyValue("title", "a' OR '1'='1").empty());
    // The refusals must also have left the table as it was: the one row, with its old title.
    const auto rows = StoreRecord::all();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->title(), "a");
}

// The class name and all three column names are SQL keywords, so a statement that forgot to quote
// one of them would not parse. The row keyed "a" goes from "1 x" to "7 z", and "b" from "2 y" to
// "5 w".
TEST_F(ModelTest, TableAndColumnsNamedLikeSqlKeywordsWorkInEveryOperation) {
    const auto shown = [](const std::vector<std::shared_ptr<Group>>& rows) {
        std::vector<std::string> lines;
        for (const auto& row : rows) {
            lines.push_back(row->key() + " " + std::to_string(row->order()) + " " + row->group());
        }
        return lines;
    };
    using Lines = std::vector<std::string>;
    EXPECT_TRUE(groupRecord("a", 1, "x")->insert());
    // insertAll takes plain pointers here. The temporary record lives until the end of the full
    // expression, which is long enough for the call.
    EXPECT_TRUE(Model::insertAll(Group::staticClass(), {groupRecord("b", 2, "y").get()}));
    EXPECT_EQ(shown(Group::all()), (Lines{"a 1 x", "b 2 y"}));
    EXPECT_EQ(shown(Group::selectByProperty_propertyValue("order", 2)), Lines{"b 2 y"});
    EXPECT_EQ(shown(Group::selectByPropertyMaps(Value{{"group", "x"}, {"order", 1}})), Lines{"a 1 x"});

    EXPECT_TRUE(Group::all().at(0)->updateByProperty_propertyValue("group", "z"));
    EXPECT_TRUE(Group::updateByProperty_propertyValue_keyValue("order", 5, "b"));
    EXPECT_TRUE(Group::updateByPropertyMaps_updatePropertyMaps(Value{{"key", "a"}}, Value{{"order", 7}}));
    // The condition is the caller's own SQL, so the caller has to quote the column name in it.
    EXPECT_TRUE(Group::updateByWHERE_propertyName_propertyValue("\"key\" = 'b'", "group", "w"));
    EXPECT_EQ(shown(Group::selectByWHERE_propertyMaps("\"order\" > :low", Value{{"low", 4}})),
              (Lines{"a 7 z", "b 5 w"}));

    EXPECT_TRUE(Group::deleteByProperty_propertyValue("order", 7));
    EXPECT_EQ(shown(Group::all()), Lines{"b 5 w"});
    EXPECT_TRUE(Group::all().at(0)->delete_());
    EXPECT_TRUE(Group::all().empty());
    EXPECT_TRUE(groupRecord("c", 3, "v")->insert());
    EXPECT_TRUE(Group::deleteAll());
    EXPECT_TRUE(Group::all().empty());
}

TEST_F(ModelTest, ATextKeyedClassReplacesByKeyAndDropsRowsWithoutKey) {
    EXPECT_TRUE(keyedRecord("book-1", 10)->insert());
    EXPECT_TRUE(keyedRecord("book-1", 20)->insert());
    EXPECT_TRUE(keyedRecord("book-2", 30)->insert());
    // Has no identity, so its key is stored as NULL. It neither conflicts with a row nor can be
    // found by key.
    KeyedRecord withoutKey;
    withoutKey.setSize(40);
    EXPECT_TRUE(withoutKey.insert());  // SQLite lets a text key be NULL
    inDatabase([](SqliteDatabase& db) {
        auto rows = db.executeQuery("SELECT count(*) AS n FROM KeyedRecord");
        ASSERT_TRUE(rows.next());
        // The three rows are "book-1", replaced once, "book-2" and the one without a key. The
        // class's own select below leaves the last one out and returns two.
        EXPECT_EQ(rows.intForColumn("n"), 3);
    });
    auto rows = KeyedRecord::all();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->identity(), "book-1");
    EXPECT_EQ(rows[0]->size(), 20);

    // Updating and deleting must work with a text key as well as with a generated integer.
    EXPECT_TRUE(rows[0]->updateByProperty_propertyValue("note", "by text key"));
    EXPECT_TRUE(rows[1]->delete_());
    rows = KeyedRecord::all();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->note(), "by text key");
}

// INSERT OR REPLACE removes the conflicting row and adds a new one, and AUTOINCREMENT does not
// hand out an old id again. The single row left therefore has id 2, so an id remembered from
// before the second insert no longer finds it.
TEST_F(ModelTest, AUniqueColumnReplacesTheConflictingRowWithANewId) {
    auto record = std::make_shared<UniqueRecord>();
    record->setCode("same");
    ASSERT_TRUE(record->insert());
    ASSERT_TRUE(record->insert());
    const auto rows = UniqueRecord::all();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->id(), 2);
}

TEST_F(ModelTest, AClassWithoutATableStoresNothingAndSaysSo) {
    TablelessRecord record;
    record.setName("x");
    EXPECT_FALSE(record.insert());
    EXPECT_FALSE(record.delete_());
    EXPECT_FALSE(record.updateByProperty_propertyValue("name", "y"));
    EXPECT_FALSE(TablelessRecord::deleteAll());
    EXPECT_FALSE(TablelessRecord::insertAll({std::make_shared<TablelessRecord>()}));
    bool produced = false;
    EXPECT_FALSE(TablelessRecord::insertEach([&](RecordInserter&) { produced = true; }));
    // Without a table the producer is not even called, so it does no work for rows that have
    // nowhere to go.
    EXPECT_FALSE(produced);
    EXPECT_FALSE(TablelessRecord::updateByProperty_propertyValue_keyValue("name", "z", nullptr));
    EXPECT_TRUE(TablelessRecord::all().empty());
    EXPECT_TRUE(TablelessRecord::selectByPropertyMaps(Value::object()).empty());
    auto manager = DatabaseManager::sharedInstance();
    // SetUp did not register this class, yet its metadata is there. What it lacks is a queue, and
    // so a database.
    EXPECT_NE(manager->dbModelMetadate(TablelessRecord::staticClass()), nullptr);
    EXPECT_EQ(manager->getDBQueueWithClass(TablelessRecord::staticClass()), nullptr);
}

TEST_F(ModelTest, InsertAllCommitsTheGoodRowsButReportsAFailureInTheMiddle) {
    // An empty list is a success and not a failure to insert.
    EXPECT_TRUE(StoreRecord::insertAll({}));
    // The trigger refuses one title. RAISE(ABORT) undoes just the statement that fired it and
    // leaves the transaction open, so the inserts around it can still be committed.
    inDatabase([](SqliteDatabase& db) {
        ASSERT_TRUE(
            db.executeUpdate("CREATE TRIGGER refuse BEFORE INSERT ON StoreRecord WHEN NEW.title = 'bad' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    });
    // One refused record makes the result false, but the records before and after it stay. A false
    // result therefore does not mean that nothing was stored.
    EXPECT_FALSE(
        StoreRecord::insertAll({storeRecord(1, "good"), storeRecord(2, "bad"), storeRecord(3, "good")}));
    EXPECT_EQ(userIdsOf(StoreRecord::all()), (std::vector<int>{1, 3}));
    EXPECT_TRUE(StoreRecord::insertAll({storeRecord(4, "good"), storeRecord(5, "good")}));
    EXPECT_EQ(StoreRecord::all().size(), 4u);
}

// A bulk insert of records made as it goes: each record is written when it is handed over, so a
// producer may change one record between inserts or let each go at once.
TEST_F(ModelTest, InsertEachWritesEachRecordAsItIsHandedOver) {
    // One object serves three inserts. If writing were put off until the producer returned, all
    // three rows would hold the last values, and rows[1] would read "reused 3".
    StoreRecord reused;
    EXPECT_TRUE(StoreRecord::insertEach([&](RecordInserter& insert) {
        for (int userId = 1; userId <= 3; ++userId) {
            reused.setUserId(userId);
            reused.setTitle("reused " + std::to_string(userId));
            EXPECT_TRUE(insert(reused));
        }
        // This record is gone once the statement ends, so the inserter must not keep the pointer
        // for later.
        EXPECT_TRUE(insert(storeRecord(4, "made and let go").get()));
    }));
    const auto rows = StoreRecord::all();
    EXPECT_EQ(userIdsOf(rows), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(rows[1]->title(), "reused 2");
}

TEST_F(ModelTest, InsertEachAnswersEveryInsertAndKeepsTheGoodRows) {
    inDatabase([](SqliteDatabase& db) {
        ASSERT_TRUE(
            db.executeUpdate("CREATE TRIGGER refuse BEFORE INSERT ON StoreRecord WHEN NEW.title = 'bad' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    });
    std::vector<bool> answers;
    // Each call to the inserter answers for its own record, while the overall result is false as
    // soon as one of them failed.
    EXPECT_FALSE(StoreRecord::insertEach([&](RecordInserter& insert) {
        answers.push_back(insert(*storeRecord(1, "good")));
        answers.push_back(insert(*storeRecord(2, "bad")));
        // A null record is answered with false, and the producer can go on to the next one.
        answers.push_back(insert(nullptr));
        answers.push_back(insert(*storeRecord(3, "good")));
    }));
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(userIdsOf(StoreRecord::all()), (std::vector<int>{1, 3}));
}

// A producer that fails part way (here by using the record store inside the insert) keeps none
// of what it handed over, and the store works afterwards.
TEST_F(ModelTest, InsertEachKeepsNothingWhenItsProducerThrows) {
    // The first insert succeeds. Calling the record store from inside the producer then throws
    // std::logic_error, which must reach the caller and undo that first row.
    const auto failingPartWay = [](RecordInserter& insert) {
        insert(*storeRecord(1, "written, then rolled back"));
        StoreRecord::all();
    };
    EXPECT_THROW(StoreRecord::insertEach(failingPartWay), std::logic_error);
    EXPECT_TRUE(StoreRecord::all().empty());
    // The transaction must have been closed and the database released, or this insert could not
    // work.
    EXPECT_TRUE(StoreRecord::insertAll({storeRecord(2, "after")}));
    EXPECT_EQ(userIdsOf(StoreRecord::all()), std::vector<int>{2});
}

// Rows written by insertAll and read by key: every column comes back as it was stored, extremes,
// empties and none included.
TEST_F(ModelTest, EveryKindOfColumnReadsBackAsItWasWritten) {
    // Holds limits of the number types and other values that are easily lost: the largest unsigned
    // numbers, quotes and a line break in the text, a zero byte and a 255 in the data. The ratio
    // 0.25 is exact in binary, so it can be compared for equality even as a float.
    const auto full = std::make_shared<EveryKindRecord>();
    full->setFlag(1);
    full->setShortNumber(-32768);
    full->setLongNumber(std::numeric_limits<std::int32_t>::min());
    full->setBigNumber(std::numeric_limits<std::int64_t>::min());
    full->setUnsignedNumber(std::numeric_limits<std::uint32_t>::max());
    full->setBigUnsigned(std::numeric_limits<std::uint64_t>::max());
    full->setYes(true);
    full->setRatio(0.25f);
    full->setReal(-1e300);
    full->setTitle("学习 \"quoted\"\n");
    full->setSeenAt(1772416800.5);
    full->setBytes(Data{0, 255});
    full->setNumber(2.5);
    // Written as their JSON text, read back as what they were.
    full->setItems(Value::array({"学习", 1, Value::object({{"done", true}})}));
    full->setExtras(Value::object({{"pages", Value::array({1, 2})}, {"note", "读"}}));
    // Empty text, data, list and dictionary are not the same as none and must come back empty, not
    // null. The record after this one sets nothing and covers none.
    const auto empty = std::make_shared<EveryKindRecord>();
    empty->setTitle("");
    empty->setBytes(Data{});
    empty->setNumber(-7);
    empty->setItems(Value::array());
    empty->setExtras(Value::object());
    const auto none = std::make_shared<EveryKindRecord>();
    ASSERT_TRUE(EveryKindRecord::insertAll({full, empty, none}));

    const EveryKindRecord::Records written = {full, empty, none};
    for (std::size_t index = 0; index < written.size(); ++index) {
        SCOPED_TRACE(index);
        // The ids were given out in the order of the list, so the record at index 0 has id 1.
        const auto rows = EveryKindRecord::selectByProperty_propertyValue("id", static_cast<int>(index) + 1);
        ASSERT_EQ(rows.size(), 1u);
        for (const auto& property : EveryKindRecord::staticClass().properties()) {
            const auto& name = property.name();
            // The records in memory never learn their generated id, so the expected one is worked
            // out from the index instead of read from the record.
            const Value before =
                name == "id" ? Value(static_cast<int>(index) + 1) : written[index]->valueForKey(name);
            const Value after = rows[0]->valueForKey(name);
            // An unset number property is none in memory but reads back as 0, so it cannot be
            // compared directly. An unset object property has to stay none and takes the strict
            // comparison below.
            if (before.is_null() && !property.isObject()) {
                // Number columns read NULL as 0, as the platform's number getters did.
                EXPECT_EQ(jsontype::doubleOf(after), 0) << name;
                continue;
            }
            EXPECT_EQ(after, before) << name;
            // Comparing the types too catches a value that is equal but came back as another kind,
            // such as an integer read as a real.
            EXPECT_EQ(after.type(), before.type()) << name;
        }
    }
}

TEST_F(ModelTest, ASubclassCanKeepAColumnOutOfTheDatabase) {
    SecretRecord record;
    record.setName("user");
    record.setSecret("password");
    ASSERT_TRUE(record.insert());
    const auto read = SecretRecord::all().at(0);
    // Updating a kept-out property reports success, yet the column must still be NULL in the check
    // below.
    EXPECT_TRUE(read->updateByProperty_propertyValue("secret", "another"));
    inDatabase([](SqliteDatabase& db) {
        auto rows = db.executeQuery("SELECT * FROM SecretRecord");
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.stringForColumn("name"), "user");
        EXPECT_TRUE(rows.columnIsNull("secret"));
    });
    // The update did not touch the record in memory either: it still holds what the load hook gave
    // it.
    EXPECT_EQ(read->secret(), "from elsewhere");
    // The record does hold a secret in memory, but its dictionary form gives null for it, just as
    // the table does. The id is null because the insert did not write it back.
    EXPECT_EQ(record.toModleDictionary(), (Value{{"id", nullptr}, {"name", "user"}, {"secret", nullptr}}));
}

TEST_F(ModelTest, InsertAllKeepsEachSecretOutOfTheDatabase) {
    SecretRecord::Records records;
    for (const char* name : {"first", "second"}) {
        records.push_back(std::make_shared<SecretRecord>());
        records.back()->setName(name);
        records.back()->setSecret(std::string("password of ") + name);
    }
    // The bulk insert must call the same hooks as a single insert.
    ASSERT_TRUE(SecretRecord::insertAll(records));
    inDatabase([](SqliteDatabase& db) {
        auto rows = db.executeQuery("SELECT name, secret FROM SecretRecord ORDER BY id");
        for (const char* name : {"first", "second"}) {
            ASSERT_TRUE(rows.next());
            EXPECT_EQ(rows.stringForColumn("name"), name);
            EXPECT_TRUE(rows.columnIsNull("secret"));
        }
    });
    // Each record was handed its own secret exactly once, so the bulk insert neither repeats the
    // hook nor mixes up the records.
    EXPECT_EQ(records[0]->keptElsewhere, std::vector<Value>{"password of first"});
    EXPECT_EQ(records[1]->keptElsewhere, std::vector<Value>{"password of second"});
}

TEST_F(ModelTest, ARecordIsReadFromARowAndKnowsItsKey) {
    storeRecord(1, "row")->insert();
    // Starts with values that the selected row does not have, so anything left over from before
    // would show after the read.
    auto record = storeRecord(9, "old");
    record->setNumber(5);
    inDatabase([&](SqliteDatabase& db) {
        // Selects two of the columns, so userId and number are missing from the result and not
        // merely NULL.
        auto rows = db.executeQuery("SELECT id, title FROM StoreRecord");
        ASSERT_TRUE(rows.next());
        record->initWithResultSet(rows);
    });
    EXPECT_EQ(record->id(), 1);
    EXPECT_EQ(record->title(), "row");
    EXPECT_TRUE(record->isNull("number"));  // emptied first
    EXPECT_EQ(record->userId(), 0);         // a number column the row lacks reads as 0

    const auto metadata = DatabaseManager::sharedInstance()->dbModelMetadate(StoreRecord::staticClass());
    // The record's id was filled from the row just read, and the metadata tells which property is
    // the key.
    EXPECT_EQ(record->getPrimaryKeyAutoIncreaseIdValue(*metadata), 1);
    auto keyed = keyedRecord("7", 1);
    // A key held as text is turned into a number too, here "7" into 7.
    EXPECT_EQ(Model::objOfPrimaryKeyAutoIncreaseIdValue_withPrimaryKey(*keyed, "identity"), 7);
}

// SQLite keeps whatever a column is given: a value of another type than its property's is
// converted on the way in, and a record read again over an old one keeps nothing of it.
TEST_F(ModelTest, AColumnHoldingAnotherTypeIsConvertedAndRereadingForgetsTheOldRow) {
    inDatabase([&](SqliteDatabase& db) {
        // SQLite converts by column where it can: '12' and '7' become integers and 42 becomes
        // text. 'x' cannot become a number, so it stays as text in the REAL column and the
        // interval reads as 0.
        ASSERT_TRUE(
            db.executeUpdate("INSERT INTO StoreRecord (userId, title, type, interval) "
                             "VALUES ('12', 42, '7', 'x')"));
        ASSERT_TRUE(db.executeUpdate("INSERT INTO StoreRecord (userId, title) VALUES (3, NULL)"));
    });
    const auto rows = StoreRecord::all();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->userId(), 12);
    EXPECT_EQ(rows[0]->title(), "42");
    EXPECT_EQ(rows[0]->type(), 7u);
    EXPECT_EQ(rows[0]->interval(), 0.0);

    // The same object is read again from the second row, so the "42" in its title must give way to
    // that row's NULL.
    auto record = rows[0];
    inDatabase([&](SqliteDatabase& db) {
        auto second = db.executeQuery("SELECT * FROM StoreRecord WHERE id = 2");
        ASSERT_TRUE(second.next());
        record->initWithResultSet(second);
    });
    EXPECT_EQ(record->userId(), 3);
    EXPECT_TRUE(record->isNull("title"));
    // The getter gives an empty string for none, so only isNull can tell a NULL title from an
    // empty one.
    EXPECT_EQ(record->title(), "");
}

TEST_F(ModelTest, ARecordFillsFromAnyDictionaryAsEveryColumnMayBeNull) {
    // The number is given as text and converted to 12. The properties missing from the dictionary
    // stay none and do not make the call fail.
    const auto record = StoreRecord::fromDictionary(Value{{"userId", "12"}});
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->userId(), 12);
    EXPECT_TRUE(record->isNull("title"));
}

TEST_F(ModelTest, ManyThreadsStoringRecordsLoseNothing) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread's number is captured by value, since the loop changes it while the threads
        // run.
        threads.emplace_back([t] {
            for (int i = 0; i < 25; ++i) {
                EXPECT_TRUE(storeRecord(t, "x")->insert());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Four threads with 25 inserts each give 100 rows. The count is taken after the joins, so a
    // lower number means that inserts were lost.
    EXPECT_EQ(StoreRecord::all().size(), 100u);
}

}  // namespace
}  // namespace parlivo
