// The record store against the same statements run on SQLite directly with prepared
// statements: one database file each, in the same folder, both in WAL mode with
// synchronous=NORMAL. The record store should cost no more than 1.15 times the direct calls.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench/BenchRecord.h"
#include "foundation/store/DatabaseManager.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"

namespace parlivo {
namespace {

using bench::BenchRecord;
using bench::benchRecord;

// Rows stored before the select benchmarks start; their lookups cycle through ids 1 to kRows.
constexpr int kRows = 1000;

// What the direct calls read a row into, as the record store does.
struct DirectRow {
    // The fields stand in the column order of the table, which selectById reads by index from 0 to
    // 5.
    int id = 0;
    int userId = 0;
    std::string learningDate;
    std::uint64_t type = 0;
    double interval = 0;
    bool uploaded = false;
};

// A sandbox in a temporary folder holding both databases, removed at exit.
const std::string& benchFolder() {
    static const std::string folder = [] {
        // A writable array, because mkdtemp replaces the Xs in place with the name it chose.
        char pattern[] = "/tmp/parlivo-bench-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::abort();
        }
        std::string home = pattern;
        // Must come before any use of Sandbox::current(), which both databases take their path
        // from. This is why each benchmark calls benchFolder() first, directly or through
        // openRecordStore().
        Sandbox::setUp(home);
        std::atexit([] { std::filesystem::remove_all(benchFolder()); });
        return home;
    }();
    return folder;
}

void openRecordStore() {
    benchFolder();
    // The library may call a benchmark function several times with growing iteration counts.
    // Dropping the manager and the file each time keeps rows of an earlier call out of the new
    // one.
    SingleInstance<DatabaseManager>::reset();
    std::filesystem::remove(Sandbox::current().cachesPath() + "/bench.db");
    auto manager = DatabaseManager::sharedInstance();
    manager->registeredMetadata(BenchRecord::staticClass());
    manager->createDBQueue_withTalbe("bench.db", {&BenchRecord::staticClass()});
}

class DirectDatabase {
  public:
    // Needs the sandbox from benchFolder(). The table is created before the statements are
    // prepared, because SQLite compiles a statement against the existing schema and would reject
    // an unknown table.
    DirectDatabase() {
        const auto path = Sandbox::current().cachesPath() + "/direct.db";
        std::filesystem::remove(path);
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_busy_timeout(db_, 5000);
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, BenchRecord::create().c_str(), nullptr, nullptr, nullptr);
        // Prepared once and reused for every row, so the timed loops pay for binding and stepping
        // but not for parsing SQL. The persistent flag tells SQLite that the statement will be
        // kept for long.
        sqlite3_prepare_v3(db_, BenchRecord::insertStatement().c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                           &insert_, nullptr);
        sqlite3_prepare_v3(db_, "SELECT * FROM BenchRecord WHERE id = ?", -1, SQLITE_PREPARE_PERSISTENT,
                           &select_, nullptr);
    }
    ~DirectDatabase() {
        // Statements go before the connection: sqlite3_close refuses to close while any is still
        // open. Finalizing a null statement does nothing.
        sqlite3_finalize(insert_);
        sqlite3_finalize(select_);
        sqlite3_close(db_);
    }

    void execute(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

    bool insert(int userId) {
        // Parameters count from 1 while result columns count from 0. Since the id is not bound,
        // parameter 1 is userId, which is also column 1 when read back.
        sqlite3_bind_int(insert_, 1, userId);
        // SQLITE_STATIC makes SQLite use the pointer without copying, which holds here because a
        // string literal outlives the statement.
        sqlite3_bind_text(insert_, 2, "2026-03-02", -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert_, 3, 3);
        sqlite3_bind_double(insert_, 4, 12.5);
        sqlite3_bind_int(insert_, 5, 0);
        // The outcome is saved before the reset, which readies the statement for the next row. A
        // reset keeps the old bindings, hence the separate clear.
        const bool done = sqlite3_step(insert_) == SQLITE_DONE;
        sqlite3_reset(insert_);
        sqlite3_clear_bindings(insert_);
        return done;
    }

    // Not inlined, so that an instruction count (valgrind --toggle-collect) can single it out.
    [[gnu::noinline]] bool insertAll(int rows) {
        // One transaction around all rows means one commit for 1000 inserts instead of 1000
        // commits. COMMIT also runs when an insert stops the loop, so the transaction is not left
        // open.
        execute("BEGIN");
        bool inserted = true;
        for (int i = 0; i < rows && inserted; ++i) {
            inserted = insert(i);
        }
        execute("COMMIT");
        return inserted;
    }

    [[gnu::noinline]] std::vector<DirectRow> selectById(int id) {
        std::vector<DirectRow> rows;
        sqlite3_bind_int(select_, 1, id);
        while (sqlite3_step(select_) == SQLITE_ROW) {
            DirectRow row;
            row.id = sqlite3_column_int(select_, 0);
            row.userId = sqlite3_column_int(select_, 1);
            // The text belongs to SQLite and lasts only until the next step or reset, so it is
            // copied into the string now. The column must not be NULL; insert() always gives it a
            // value.
            row.learningDate = reinterpret_cast<const char*>(sqlite3_column_text(select_, 2));
            row.type = static_cast<std::uint64_t>(sqlite3_column_int64(select_, 3));
            row.interval = sqlite3_column_double(select_, 4);
            row.uploaded = sqlite3_column_int(select_, 5) != 0;
            rows.push_back(std::move(row));
        }
        // Without the reset, binding the next id would fail, as a statement that has been stepped
        // does not accept new bindings.
        sqlite3_reset(select_);
        sqlite3_clear_bindings(select_);
        return rows;
    }

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
};

void BM_ModelInsert(benchmark::State& state) {
    openRecordStore();
    // Built outside the loop, so that only insert() is timed.
    const auto record = benchRecord(1);
    for (auto _ : state) {
        if (!record->insert()) {
            state.SkipWithError("insert failed");
            // SkipWithError only marks the run as failed; leaving the loop is up to the benchmark.
            break;
        }
    }
}
BENCHMARK(BM_ModelInsert);

void BM_DirectInsert(benchmark::State& state) {
    benchFolder();
    DirectDatabase db;
    for (auto _ : state) {
        if (!db.insert(1)) {
            state.SkipWithError("insert failed");
            break;
        }
    }
}
BENCHMARK(BM_DirectInsert);

constexpr int kBulkRows = 1000;

// insertAll: one transaction of kBulkRows inserts.
void BM_ModelInsertAll(benchmark::State& state) {
    openRecordStore();
    BenchRecord::Records records;
    // The records are made before timing starts and the same ones are inserted in every iteration.
    for (int i = 0; i < kBulkRows; ++i) {
        records.push_back(benchRecord(i));
    }
    for (auto _ : state) {
        if (!BenchRecord::insertAll(records)) {
            state.SkipWithError("insertAll failed");
            break;
        }
    }
    // Counts rows, not batches: 20 iterations report 20 * 1000 = 20000 items, which gives a rate
    // in rows per second.
    state.SetItemsProcessed(state.iterations() * kBulkRows);
}
BENCHMARK(BM_ModelInsertAll)->Unit(benchmark::kMicrosecond);

void BM_DirectInsertAll(benchmark::State& state) {
    benchFolder();
    DirectDatabase db;
    for (auto _ : state) {
        if (!db.insertAll(kBulkRows)) {
            state.SkipWithError("insert failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBulkRows);
}
BENCHMARK(BM_DirectInsertAll)->Unit(benchmark::kMicrosecond);

void BM_ModelSelectByProperty(benchmark::State& state) {
    openRecordStore();
    // Fills the fresh table before timing, so that the ids searched for below exist.
    for (int i = 1; i <= kRows; ++i) {
        benchRecord(i)->insert();
    }
    int id = 0;
    for (auto _ : state) {
        // Wraps round the stored ids: counter 0 looks up id 1, 999 looks up 1000, and 1000 starts
        // again at 1.
        const auto rows = BenchRecord::selectByProperty_propertyValue("id", id % kRows + 1);
        if (rows.size() != 1) {
            state.SkipWithError("the row was not found");
            break;
        }
        // Keeps the compiler from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(rows.data());
        ++id;
    }
}
BENCHMARK(BM_ModelSelectByProperty);

void BM_DirectSelectByProperty(benchmark::State& state) {
    benchFolder();
    DirectDatabase db;
    // Each insert commits by itself here, but this happens before the timed loop and does not
    // count.
    for (int i = 1; i <= kRows; ++i) {
        db.insert(i);
    }
    int id = 0;
    for (auto _ : state) {
        // The same sequence of ids as in BM_ModelSelectByProperty, so both sides look up the same
        // rows in the same order.
        const auto rows = db.selectById(id % kRows + 1);
        if (rows.size() != 1) {
            state.SkipWithError("the row was not found");
            break;
        }
        benchmark::DoNotOptimize(rows.data());
        ++id;
    }
}
BENCHMARK(BM_DirectSelectByProperty);

}  // namespace
}  // namespace parlivo
