// The reference for parlivo_record_rows: the same table, statements and rows on SQLite directly,
// with prepared statements, as a whole process (bench/compare_sqlite.sh runs the two in turn).
//     parlivo_sqlite_rows insert FILE ROWS   ROWS rows inserted in one transaction into a new FILE
//     parlivo_sqlite_rows insertAll FILE ROWS
//                                            the same from a list of ROWS rows made first, as the
//                                            caller of the record store's insertAll holds one; a
//                                            third line gives the insert's own time in
//                                            microseconds (the list's making left out)
//     parlivo_sqlite_rows select FILE ROWS   each id from 1 to ROWS selected, its row read
// Both print the file's path and the number of rows written or found. SQLite is set up and the
// file opened as the record store does it: no count of SQLite's memory, no lock of SQLite's own
// around each call, WAL, synchronous=NORMAL, a busy timeout.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace {

constexpr const char* kSqliteRowsCreate =
    "CREATE TABLE IF NOT EXISTS BenchRecord (id INTEGER PRIMARY KEY AUTOINCREMENT,userId INTEGER,"
    "learningDate TEXT,type INTEGER,interval REAL,uploaded INTEGER)";
constexpr const char* kSqliteRowsInsert =
    "INSERT OR REPLACE INTO BenchRecord (userId,learningDate,type,interval,uploaded) values "
    "(:userId,:learningDate,:type,:interval,:uploaded)";
constexpr const char* kSqliteRowsSelect = "SELECT * FROM BenchRecord WHERE id = ?";

// A row read back, as a record holds it.
struct SqliteRowsRow {
    int id = 0;
    int userId = 0;
    std::string learningDate;
    std::uint64_t type = 0;
    double interval = 0;
    bool uploaded = false;
};

// The time of the last insert from a held list alone, printed after its counts.
long long ownMicroseconds = -1;

// `bind(insert, i)` binds the i-th row's values.
template <typename Bind>
int insertRows(sqlite3* db, int rows, Bind bind) {
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v3(db, kSqliteRowsInsert, -1, SQLITE_PREPARE_PERSISTENT, &insert, nullptr);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int inserted = 0;
    for (int i = 0; i < rows; ++i) {
        bind(insert, i);
        inserted += sqlite3_step(insert) == SQLITE_DONE ? 1 : 0;
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    return inserted;
}

int insertMadeRows(sqlite3* db, int rows) {
    return insertRows(db, rows, [](sqlite3_stmt* insert, int i) {
        sqlite3_bind_int(insert, 1, i);
        sqlite3_bind_text(insert, 2, "2026-03-02", -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 3, 3);
        sqlite3_bind_double(insert, 4, 12.5);
        sqlite3_bind_int(insert, 5, 0);
    });
}

int insertHeldRows(sqlite3* db, int rows) {
    std::vector<SqliteRowsRow> held(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        held[static_cast<std::size_t>(i)] = {0, i, "2026-03-02", 3, 12.5, false};
    }
    const auto start = std::chrono::steady_clock::now();
    const int inserted = insertRows(db, rows, [&](sqlite3_stmt* insert, int i) {
        const auto& row = held[static_cast<std::size_t>(i)];
        sqlite3_bind_int(insert, 1, row.userId);
        sqlite3_bind_text(insert, 2, row.learningDate.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 3, static_cast<sqlite3_int64>(row.type));
        sqlite3_bind_double(insert, 4, row.interval);
        sqlite3_bind_int(insert, 5, row.uploaded ? 1 : 0);
    });
    ownMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count();
    return inserted;
}

int selectRows(sqlite3* db, int rows) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v3(db, kSqliteRowsSelect, -1, SQLITE_PREPARE_PERSISTENT, &select, nullptr) !=
        SQLITE_OK) {
        std::cerr << "parlivo_sqlite_rows: " << sqlite3_errmsg(db) << "\n";
        return 0;
    }
    int found = 0;
    for (int id = 1; id <= rows; ++id) {
        std::vector<SqliteRowsRow> result;
        sqlite3_bind_int(select, 1, id);
        while (sqlite3_step(select) == SQLITE_ROW) {
            SqliteRowsRow row;
            row.id = sqlite3_column_int(select, 0);
            row.userId = sqlite3_column_int(select, 1);
            row.learningDate = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            row.type = static_cast<std::uint64_t>(sqlite3_column_int64(select, 3));
            row.interval = sqlite3_column_double(select, 4);
            row.uploaded = sqlite3_column_int(select, 5) != 0;
            result.push_back(std::move(row));
        }
        sqlite3_reset(select);
        sqlite3_clear_bindings(select);
        found += static_cast<int>(result.size());
    }
    sqlite3_finalize(select);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode != "insert" && mode != "insertAll" && mode != "select") {
        std::cerr << "usage: parlivo_sqlite_rows insert|insertAll|select FILE ROWS\n";
        return 2;
    }
    const std::string path = argv[2];
    const int rows = std::stoi(argv[3]);
    if (mode != "select") {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::remove((path + suffix).c_str());
        }
    }
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        std::cerr << "parlivo_sqlite_rows: cannot open " << path << "\n";
        return 1;
    }
    sqlite3_busy_timeout(db, 5000);
    // Set up as the record store sets up a database (platform/db/SqliteDatabase): a new file
    // becomes a write-ahead-log database without syncing the rollback journal, its first page
    // synced once instead.
    sqlite3_file* file = nullptr;
    sqlite3_int64 size = -1;
    const bool isNew = sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK &&
                       file && file->pMethods && file->pMethods->xFileSize(file, &size) == SQLITE_OK &&
                       size == 0;
    sqlite3_exec(db,
                 isNew ? "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                       : "PRAGMA synchronous=NORMAL; PRAGMA journal_mode=WAL;",
                 nullptr, nullptr, nullptr);
    if (isNew) {
        file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
    }
    if (mode != "select") {
        sqlite3_exec(db, kSqliteRowsCreate, nullptr, nullptr, nullptr);
    }
    const int done = mode == "insert"      ? insertMadeRows(db, rows)
                     : mode == "insertAll" ? insertHeldRows(db, rows)
                                           : selectRows(db, rows);
    sqlite3_close(db);
    std::cout << path << "\n" << done << "\n";
    if (ownMicroseconds >= 0) {
        std::cout << ownMicroseconds << "\n";
    }
    return done == rows ? 0 : 1;
}
