/*
 * Runs SqliteQueue against real database files below a sandboxed home directory. SetUp opens one
 * queue and creates table t, and the tests then reach the database through blocks handed to
 * inDatabase or inTransaction. They cover calls made from inside a block, the ways a transaction
 * can end, concurrent writers, and a process killed after its commit. Results are judged by
 * reading the table back.
 */
#include "platform/db/SqliteQueue.h"

#include <csignal>
#include <set>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class SqliteQueueTest : public testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        path_ = home() + "/queue.db";
        queue_ = SqliteQueue::databaseQueueWithPath(path_);
        ASSERT_NE(queue_, nullptr);
        // ASSERT_TRUE returns only from this lambda, but gtest records a fatal failure and so
        // skips the test body.
        queue_->inDatabase([](SqliteDatabase& db) {
            ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)"));
        });
    }

    // count(*) yields a row even for an empty table, so -1 means the query gave no row and cannot
    // pass for a real count.
    int count(SqliteQueue& queue) {
        return queue.inDatabase([](SqliteDatabase& db) {
            auto rows = db.executeQuery("SELECT count(*) AS n FROM t");
            return rows.next() ? rows.intForColumn("n") : -1;
        });
    }

    std::string path_;
    std::shared_ptr<SqliteQueue> queue_;
};

TEST_F(SqliteQueueTest, ACallIntoTheSameQueueFromItsBlockThrowsInsteadOfDeadlocking) {
    EXPECT_THROW(queue_->inDatabase([&](SqliteDatabase&) { queue_->inDatabase([](SqliteDatabase&) {}); }),
                 std::logic_error);
    EXPECT_THROW(
        queue_->inDatabase([&](SqliteDatabase&) { queue_->inTransaction([](SqliteDatabase&, bool&) {}); }),
        std::logic_error);
    // Another queue may be used from inside a block, and the queue works on afterwards.
    auto other = SqliteQueue::databaseQueueWithPath(home() + "/other.db");
    ASSERT_NE(other, nullptr);
    queue_->inDatabase([&](SqliteDatabase&) { other->inDatabase([](SqliteDatabase&) {}); });
    EXPECT_EQ(count(*queue_), 0);
}

TEST_F(SqliteQueueTest, ATransactionCommitsOrRollsBackAsItsBlockSays) {
    queue_->inTransaction([](SqliteDatabase& db, bool&) {
        EXPECT_TRUE(db.isInTransaction());
        db.executeUpdate("INSERT INTO t (v) VALUES ('kept')");
    });
    queue_->inTransaction([](SqliteDatabase& db, bool& rollback) {
        db.executeUpdate("INSERT INTO t (v) VALUES ('dropped')");
        rollback = true;
    });
    EXPECT_THROW(queue_->inTransaction([](SqliteDatabase& db, bool&) {
        db.executeUpdate("INSERT INTO t (v) VALUES ('dropped by the exception')");
        throw std::runtime_error("failed");
    }),
                 std::runtime_error);
    // One of three inserts remains: the first block leaves the flag alone, the second sets it, and
    // the third leaves by an exception, which must also reach the caller.
    EXPECT_EQ(count(*queue_), 1);
    queue_->inDatabase([](SqliteDatabase& db) { EXPECT_FALSE(db.isInTransaction()); });
}

TEST_F(SqliteQueueTest, ManyThreadsWritingThroughOneQueueLoseNoRow) {
    constexpr int kThreads = 8;
    constexpr int kRowsEach = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads run.
        threads.emplace_back([this, t] {
            for (int i = 0; i < kRowsEach; ++i) {
                queue_->inDatabase([&](SqliteDatabase& db) {
                    EXPECT_TRUE(
                        db.executeUpdate("INSERT INTO t (v) VALUES (?)",
                                         std::vector<Value>{std::to_string(t) + "-" + std::to_string(i)}));
                });
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // The values, such as "3-42", are distinct, so 8 threads with 100 rows each must give a set of
    // 800.
    std::set<std::string> values;
    queue_->inDatabase([&](SqliteDatabase& db) {
        auto rows = db.executeQuery("SELECT v FROM t");
        while (rows.next()) {
            values.insert(rows.stringForColumn("v"));
        }
    });
    EXPECT_EQ(values.size(), static_cast<std::size_t>(kThreads * kRowsEach));
}

TEST_F(SqliteQueueTest, ACommittedRowSurvivesAKillOfTheProcess) {
    // An SQLite connection must not be carried across a fork, so the parent's queue goes first.
    queue_.reset();
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child writes through its own queue and dies without closing anything.
        auto queue = SqliteQueue::databaseQueueWithPath(path_);
        bool written = false;
        queue->inTransaction([&](SqliteDatabase& db, bool&) {
            written = db.executeUpdate("INSERT INTO t (v) VALUES ('committed')");
        });
        if (!written) {
            _exit(1);
        }
        // SIGKILL cannot be caught, so no destructor or closing step runs in the child. Status 1
        // means the insert failed, 2 that the kill did not end the process.
        kill(getpid(), SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child failed to write: " << WEXITSTATUS(status);
    auto reopened = SqliteQueue::databaseQueueWithPath(path_);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(count(*reopened), 1);
}

}  // namespace
}  // namespace parlivo
