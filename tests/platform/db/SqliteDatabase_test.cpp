/*
 * Exercises the SQLite wrapper on real files in the test's home folder: binding and reading
 * values, matching arguments to parameters, reporting errors, reusing statements and creating a
 * new database file. Most tests work on the fixture's table t inside a block that the queue calls
 * with the open database. Statements are kept by their SQL text, so an open result set holds its
 * statement until it is closed, and several tests turn on that. The tests on opening use paths of
 * their own, and one puts a failing file system under SQLite.
 */
#include "platform/db/SqliteDatabase.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/db/SqliteIdentifier.h"
#include "platform/db/SqliteQueue.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class SqliteDatabaseTest : public testing::SandboxTest {
  protected:
    void SetUp() override {
        // Must come first, since the path below is built from the sandbox's home folder.
        SandboxTest::SetUp();
        queue_ = SqliteQueue::databaseQueueWithPath(home() + "/test.db");
        ASSERT_NE(queue_, nullptr);
        run([](SqliteDatabase& db) {
            // Column v has no declared type, so SQLite applies no conversion and stores each value
            // with the type it was bound as.
            ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (id INTEGER PRIMARY KEY, v)"));
        });
    }

    // A failed ASSERT inside a block only returns from the block; the test body goes on after
    // run().
    template <typename Block>
    void run(Block&& block) {
        queue_->inDatabase(std::forward<Block>(block));
    }

    std::shared_ptr<SqliteQueue> queue_;
};

TEST_F(SqliteDatabaseTest, EveryKindOfValueIsBoundAndReadBackAsItWas) {
    const Data bytes{0x00, 0xff, 0x27, 0x00};
    struct Case {
        const char* what;
        Value value;
        Value expected;  // as objectForColumn answers
    };
    // SQLite integers are signed and 64 bits wide, so the greatest uint64, with all bits set,
    // comes back as -1. There is no boolean type either: true and false come back as 1 and 0.
    const Case cases[] = {
        {"null", nullptr, nullptr},
        {"int64 min", std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()},
        {"uint64 max keeps its bits", std::numeric_limits<std::uint64_t>::max(), std::int64_t{-1}},
        {"double", 2.5, 2.5},
        {"true", true, 1},
        {"false", false, 0},
        {"text with quotes and SQL", "x'); DROP TABLE t; --\"", "x'); DROP TABLE t; --\""},
        {"unicode text", "学习 😀", "学习 😀"},
        {"empty text", "", ""},
        {"binary with zero bytes", Value::binary(bytes), Value::binary(bytes)},
        {"empty binary is not NULL", Value::binary(Data{}), Value::binary(Data{})},
        {"a list goes as its JSON text", Value::array({1, "a"}), "[1,\"a\"]"},
    };
    run([&](SqliteDatabase& db) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_TRUE(db.executeUpdate("DELETE FROM t"));
            // The vector makes each value a single argument, so the list in the last case fills
            // the one parameter instead of supplying several.
            ASSERT_TRUE(db.executeUpdate("INSERT INTO t (v) VALUES (?)", std::vector<Value>{c.value}));
            auto rows = db.executeQuery("SELECT v FROM t");
            ASSERT_TRUE(rows.next());
            EXPECT_EQ(rows.objectForColumn("v"), c.expected);
            // Only the null case may read as NULL; empty text and empty binary are values of their
            // own.
            EXPECT_EQ(rows.columnIsNull("v"), c.value.is_null());
        }
    });
}

TEST_F(SqliteDatabaseTest, TypedGettersReadColumnsByNameWithoutRegardToCase) {
    run([](SqliteDatabase& db) {
        ASSERT_TRUE(db.executeUpdate("INSERT INTO t (id, v) VALUES (?, ?)",
                                     std::vector<Value>{7, std::numeric_limits<std::uint64_t>::max()}));
        auto rows =
            db.executeQuery("SELECT id AS Number, v, 1.5 AS real, 'text' AS words, NULL AS empty FROM t");
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.intForColumn("number"), 7);
        EXPECT_EQ(rows.longLongIntForColumn("NUMBER"), 7);
        // Stored as -1, the bits are read back as unsigned and give the original number.
        EXPECT_EQ(rows.unsignedLongLongIntForColumn("v"), std::numeric_limits<std::uint64_t>::max());
        EXPECT_TRUE(rows.boolForColumn("number"));
        EXPECT_DOUBLE_EQ(rows.doubleForColumn("real"), 1.5);
        EXPECT_DOUBLE_EQ(rows.dateForColumn("real"), 1.5);
        EXPECT_EQ(rows.stringForColumn("words"), "text");
        EXPECT_EQ(rows.stringForColumn("number"), "7");
        EXPECT_TRUE(rows.columnIsNull("empty"));
        EXPECT_TRUE(rows.dataForColumn("empty").empty());
        // A column the query does not have reads as NULL.
        EXPECT_EQ(rows.columnIndexForName("missing"), -1);
        EXPECT_TRUE(rows.columnIsNull("missing"));
        EXPECT_EQ(rows.intForColumn("missing"), 0);
        EXPECT_EQ(rows.stringForColumn("missing"), "");
        EXPECT_FALSE(rows.next());
        // Past the last row a column reads as 0, not as the 7 of the row before.
        EXPECT_EQ(rows.intForColumn("number"), 0);
    });
}

TEST_F(SqliteDatabaseTest, ColumnsFoundByListFollowTheListAskedEachTime) {
    // The statement keeps the last answer: a second list on the same query text must not get it.
    const std::vector<std::vector<std::string>> lists{
        {"id", "V", "missing"}, {"v", "ID"}, {"id", "V", "missing"}, {}};
    // Positions follow the order of the names asked for, whatever their case: id is column 0 and v
    // is column 1, so {"v", "ID"} gives {1, 0}. An unknown name gives -1 in its place, so the
    // answer is as long as the list.
    const std::vector<std::vector<int>> expected{{0, 1, -1}, {1, 0}, {0, 1, -1}, {}};
    run([&](SqliteDatabase& db) {
        for (std::size_t index = 0; index < lists.size(); ++index) {
            auto rows = db.executeQuery("SELECT * FROM t");
            EXPECT_EQ(rows.columnIndexesForNames(lists[index]), expected[index]) << "list " << index;
        }
        // A result set without a statement answers -1 for each name.
        EXPECT_EQ(SqliteResultSet().columnIndexesForNames({"id", "v"}), (std::vector<int>{-1, -1}));
    });
}

TEST_F(SqliteDatabaseTest, NamedParametersComeFromTheDictionaryKeys) {
    run([](SqliteDatabase& db) {
        // Keys may come in any order; a key the statement does not name is ignored.
        ASSERT_TRUE(db.executeUpdate("INSERT INTO t (id, v) VALUES (:id, :v)",
                                     Value{{"unused", 1}, {"v", "named"}, {"id", 3}}));
        // The keys stand without the colon that marks the parameters in the SQL text.
        auto rows = db.executeQuery("SELECT v FROM t WHERE id = :id", Value{{"id", 3}});
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.stringForColumn("v"), "named");
    });
}

TEST_F(SqliteDatabaseTest, ArgumentsThatDoNotFitTheStatementFailIt) {
    run([](SqliteDatabase& db) {
        // SQLite itself treats an unbound parameter as NULL and would run the statement, so the
        // wrapper has to compare arguments and parameters first. The cases are a missing name, one
        // value too many, no value at all, and a list given for a named parameter.
        EXPECT_FALSE(db.executeUpdate("INSERT INTO t (id, v) VALUES (:id, :v)", Value{{"id", 1}}));
        EXPECT_NE(db.lastErrorMessage().find(":v"), std::string::npos);
        EXPECT_FALSE(db.executeUpdate("INSERT INTO t (v) VALUES (?)", std::vector<Value>{1, 2}));
        EXPECT_FALSE(db.executeUpdate("INSERT INTO t (v) VALUES (?)"));
        EXPECT_FALSE(db.executeUpdate("INSERT INTO t (v) VALUES (:v)", Value::array({1})));
        EXPECT_FALSE(db.executeQuery("SELECT * FROM t WHERE id = ?").isValid());
        // The count of 0 shows that none of the refused inserts left a row.
        auto count = db.executeQuery("SELECT count(*) AS n FROM t");
        ASSERT_TRUE(count.next());
        EXPECT_EQ(count.intForColumn("n"), 0);
    });
}

// Quoted, a keyword or a name holding a double quote names a table or a column like any other.
TEST_F(SqliteDatabaseTest, QuotedIdentifiersNameKeywordsAndQuotes) {
    const std::string table = sqliteQuotedIdentifier("group \"a\"");
    const std::string column = sqliteQuotedIdentifier("order");
    // Each inner quote is doubled and one pair goes around the whole, so 9 characters become 13.
    EXPECT_EQ(table, "\"group \"\"a\"\"\"");
    run([&](SqliteDatabase& db) {
        ASSERT_TRUE(db.executeUpdate("CREATE TABLE " + table + " (" + column + " INTEGER)"));
        ASSERT_TRUE(
            db.executeUpdate("INSERT INTO " + table + " (" + column + ") VALUES (?)", std::vector<Value>{7}));
        auto rows = db.executeQuery("SELECT " + column + " FROM " + table + " WHERE " + column + " = 7");
        ASSERT_TRUE(rows.next());
        // Results carry the plain column name, so the getter is asked without the quotes.
        EXPECT_EQ(rows.intForColumn("order"), 7);
        rows.close();
        auto names =
            db.executeQuery("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'group%'");
        ASSERT_TRUE(names.next());
        EXPECT_EQ(names.stringForColumn("name"), "group \"a\"");
    });
}

TEST_F(SqliteDatabaseTest, AValueHoldingSqlStaysData) {
    const std::string hostile = "1 OR 1=1; DROP TABLE t; --'";
    run([&](SqliteDatabase& db) {
        ASSERT_TRUE(db.executeUpdate("INSERT INTO t (v) VALUES (?)", std::vector<Value>{"plain"}));
        ASSERT_TRUE(db.executeUpdate("INSERT INTO t (v) VALUES (?)", std::vector<Value>{hostile}));
        // Bound, the text is compared as one value and matches one row. Pasted into the SQL, its
        // OR 1=1 would match both.
        auto rows = db.executeQuery("SELECT v FROM t WHERE v = :v", Value{{"v", hostile}});
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.stringForColumn("v"), hostile);
        EXPECT_FALSE(rows.next());
        rows.close();
        EXPECT_TRUE(db.executeUpdate("DELETE FROM t WHERE v = ?", std::vector<Value>{hostile}));
        EXPECT_EQ(db.changes(), 1);
        // The remaining row also shows that the table was not dropped.
        auto left = db.executeQuery("SELECT count(*) AS n FROM t");
        ASSERT_TRUE(left.next());
        EXPECT_EQ(left.intForColumn("n"), 1);
    });
}

TEST_F(SqliteDatabaseTest, ReportsErrorsRowIdsAndChanges) {
    run([](SqliteDatabase& db) {
        EXPECT_FALSE(db.executeUpdate("INSERT INTO missing VALUES (1)"));
        EXPECT_NE(db.lastErrorMessage().find("no such table"), std::string::npos);
        EXPECT_NE(db.lastErrorCode(), 0);
        ASSERT_TRUE(db.executeUpdate("INSERT INTO t (v) VALUES (?)", std::vector<Value>{"a"}));
        // A statement that succeeds clears the error left by the failed one; "not an error" is
        // SQLite's own text for the code 0.
        EXPECT_EQ(db.lastErrorCode(), 0);
        EXPECT_EQ(db.lastErrorMessage(), "not an error");
        ASSERT_TRUE(db.executeUpdate("INSERT INTO t (v) VALUES (?)", std::vector<Value>{"b"}));
        // The table was empty, so the two inserts took row ids 1 and 2; the failed insert used
        // none.
        EXPECT_EQ(db.lastInsertRowId(), 2);
        ASSERT_TRUE(db.executeUpdate("UPDATE t SET v = ?", std::vector<Value>{"c"}));
        // Without a WHERE clause the update touches both rows.
        EXPECT_EQ(db.changes(), 2);
    });
}

// Binds one text from where the caller keeps it.
class OneText final : public SqliteParameters {
  public:
    explicit OneText(const std::string& text) : text_(text) {}
    void bindTo(SqliteParameterBinder& binder) const override { binder.bindText(text_); }

  private:
    // Not a copy: the string must outlive this object and the run of the statement that binds it.
    const std::string& text_;
};

TEST_F(SqliteDatabaseTest, ARepeatedStatementRunsWithEachSetOfParametersUntilAResultSetHoldsIt) {
    run([](SqliteDatabase& db) {
        const auto insert = db.statementToRepeat("INSERT INTO t (v) VALUES (?)");
        ASSERT_NE(insert, nullptr);
        std::string text;
        for (const char* value : {"a", "b", "c"}) {
            // The same string object is filled anew each round, so the statement has to bind its
            // present content on each run.
            text = value;
            ASSERT_TRUE(db.executeUpdate(*insert, OneText(text)));
        }
        // The same text through the usual call finds the same statement, free again.
        ASSERT_TRUE(db.executeUpdate("INSERT INTO t (v) VALUES (?)", std::vector<Value>{"d"}));
        auto rows = db.executeQuery("SELECT group_concat(v, '') FROM t");
        ASSERT_TRUE(rows.next());
        // Three rows from the repeated statement and one from the usual call, joined without a
        // separator.
        EXPECT_EQ(rows.stringForColumnIndex(0), "abcd");
        rows.close();

        const auto select = db.statementToRepeat("SELECT v FROM t");
        ASSERT_NE(select, nullptr);
        // This query takes the statement that "select" refers to and stands on a row. Running it
        // again now would pull the row away from the reader, so the update below is refused with
        // SQLITE_MISUSE.
        auto stepping = db.executeQuery("SELECT v FROM t");
        ASSERT_TRUE(stepping.next());
        EXPECT_FALSE(db.executeUpdate(*select, OneText(text)));
        EXPECT_EQ(db.lastErrorCode(), SQLITE_MISUSE);
        // Text that does not compile gives no statement.
        EXPECT_EQ(db.statementToRepeat("no statement at all"), nullptr);
    });
}

TEST_F(SqliteDatabaseTest, AQueryRunWhileReadingTheSameQueryGetsItsOwnStatement) {
    run([](SqliteDatabase& db) {
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(
                db.executeUpdate("INSERT INTO t (id, v) VALUES (?, ?)", std::vector<Value>{i, i * 10}));
        }
        const std::string sql = "SELECT v FROM t WHERE id >= ? ORDER BY id";
        auto outer = db.executeQuery(sql, std::vector<Value>{1});
        std::vector<int> seen;
        while (outer.next()) {
            // The inner query has the same text but binds 3, so it sees only the row with 30. If
            // it shared the outer statement, the new binding and reset would disturb the outer
            // loop, which must still see 10, 20 and 30.
            auto inner = db.executeQuery(sql, std::vector<Value>{3});
            ASSERT_TRUE(inner.next());
            EXPECT_EQ(inner.intForColumn("v"), 30);
            seen.push_back(outer.intForColumn("v"));
        }
        EXPECT_EQ(seen, (std::vector<int>{10, 20, 30}));
        // The cached statement is free again once the outer rows are closed.
        outer.close();
        auto again = db.executeQuery(sql, std::vector<Value>{2});
        ASSERT_TRUE(again.next());
        EXPECT_EQ(again.intForColumn("v"), 20);
    });
}

// The journal mode is stored in the database file, but synchronous belongs to the connection and
// has to be set each time a file is opened.
TEST_F(SqliteDatabaseTest, OpensInWriteAheadLogModeWithNormalSync) {
    run([](SqliteDatabase& db) {
        auto mode = db.executeQuery("PRAGMA journal_mode");
        ASSERT_TRUE(mode.next());
        EXPECT_EQ(mode.stringForColumnIndex(0), "wal");
        mode.close();
        auto sync = db.executeQuery("PRAGMA synchronous");
        ASSERT_TRUE(sync.next());
        EXPECT_EQ(sync.intForColumnIndex(0), 1);  // NORMAL
    });
}

TEST_F(SqliteDatabaseTest, ANewFileIsAWriteAheadLogDatabaseOnDiskOnceOpened) {
    const std::string path = home() + "/new.db";
    auto queue = SqliteQueue::databaseQueueWithPath(path);
    ASSERT_NE(queue, nullptr);
    // Read as another process would: the header names the file a database in log mode (its
    // read and write versions are 2), with no rollback journal left beside it.
    std::ifstream file(path, std::ios::binary);
    std::string header(100, '\0');
    ASSERT_TRUE(file.read(header.data(), static_cast<std::streamsize>(header.size())));
    // The literal has 15 characters; the length of 16 takes in its terminating zero, which is part
    // of the file's signature.
    EXPECT_EQ(header.substr(0, 16), std::string("SQLite format 3", 16));
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
    queue->inDatabase([](SqliteDatabase& db) {
        auto sync = db.executeQuery("PRAGMA synchronous");
        ASSERT_TRUE(sync.next());
        EXPECT_EQ(sync.intForColumnIndex(0), 1);  // NORMAL, as for a file opened again
    });
}

// While alive, the default file system of SQLite is one whose database files fail every sync
// (a disk that reports a write error). The files are the default system's own: only their sync
// is replaced.
class SyncFailingFiles {
  public:
    // The copy keeps the real system's file size and its other functions, so the handle SQLite
    // allocates has room for the real file.
    SyncFailingFiles() : real_(sqlite3_vfs_find(nullptr)), vfs_(*real_) {
        vfs_.zName = "sync-failing";
        vfs_.pAppData = this;
        vfs_.xOpen = open;
        // The 1 makes this the default, so a database opened without naming a file system gets it.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SyncFailingFiles() {
        // SQLite keeps a pointer to vfs_, so it must be unregistered before the member goes.
        // Registering the real system again makes it the default once more.
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    // A copy would be wrong: SQLite holds the address of vfs_, and its pAppData points to this
    // very object.
    SyncFailingFiles(const SyncFailingFiles&) = delete;
    SyncFailingFiles& operator=(const SyncFailingFiles&) = delete;

  private:
    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto& self = *static_cast<SyncFailingFiles*>(vfs->pAppData);
        // The real system is passed, not the one received, because its open function may rely on
        // its own pAppData, which the copy has replaced.
        const int result = self.real_->xOpen(self.real_, name, file, flags, outFlags);
        // Journals and other files keep their working sync; only the main database file gets the
        // changed table.
        if (result == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) != 0 && file->pMethods) {
            self.methods_ = *file->pMethods;
            self.methods_.xSync = [](sqlite3_file*, int) { return SQLITE_IOERR_FSYNC; };
            // The open file now points into this object, which therefore has to outlive the
            // connection.
            file->pMethods = &self.methods_;
        }
        return result;
    }

    // Declared before vfs_, because members are initialised in this order and vfs_ is copied from
    // what this points to.
    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
    sqlite3_io_methods methods_{};
};

// A new file whose first page cannot be synced is no database to build on: the open fails and
// says why.
TEST_F(SqliteDatabaseTest, ANewFileThatCannotBeSyncedIsNotOpened) {
    // Declared before the database, so it is destroyed after it: the connection uses its method
    // table until it closes.
    const SyncFailingFiles failingDisk;
    // Opened directly and not through a queue, so that the error code and message can still be
    // read after the failure.
    SqliteDatabase db(home() + "/new.db");
    EXPECT_FALSE(db.open());
    EXPECT_EQ(db.lastErrorCode(), SQLITE_IOERR_FSYNC);
    EXPECT_EQ(db.lastErrorMessage(), "syncing the new database file failed");
}

TEST_F(SqliteDatabaseTest, AFileThatCannotBeOpenedGivesNoQueue) {
    // SQLite creates a missing file but not the missing folders above it, so the open fails and
    // the caller gets a null queue.
    EXPECT_EQ(SqliteQueue::databaseQueueWithPath(home() + "/no/such/folder/x.db"), nullptr);
}

}  // namespace
}  // namespace parlivo
