// Opening the bookshelf of 500 books: the screen reads the shelf rows and the device rows,
// checks each book's folder and download row, and lays out the grid; beside it the same rows
// read by one joined query directly on sqlite3.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench/BenchSandbox.h"
#include "books/V3_BookShelfController.h"
#include "foundation/store/DBInit.h"
#include "foundation/store/DirectoryUtil.h"
#include "library/ModelBookStoreShare.h"
#include "library/ModelBookStoreUser.h"
#include "library/Resource_RecordOfKindsDownload.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

constexpr int kBooks = 500;

// A sandbox with 500 books on the signed-out shelf, every other one unpacked; made once.
bool prepareShelf() {
    // The lambda runs on the first call only and its result is kept. A failure is kept too, so
    // both benchmarks then skip instead of trying again.
    static const bool ready = [] {
        if (!bench::setUpTemporarySandbox("shelf")) {
            return false;
        }
        DBInit::dbInit();
        for (int i = 0; i < kBooks; ++i) {
            // Ids run from 1 to 500 and codes from B1 to B500. Both rows of a book get the same
            // id, because the joined query matches them on bookId.
            const std::string id = std::to_string(i + 1);
            const std::string code = "B" + id;
            ModelBookStoreShare book;
            book.setBookId(id);
            book.setBookCode(code);
            book.setBookName("Book " + id);
            book.setBookCachePath(Resource_RecordOfKindsDownload::directoryOfDownloadBookWithEid(code));
            book.insert();
            ModelBookStoreUser shelf;
            // User 0 is the signed-out user; the joined query binds the same 0.
            shelf.setUserId(0);
            shelf.setBookId(id);
            shelf.setBookCode(code);
            // Grows with i, so the joined query, which sorts by it in descending order, returns
            // B500 first and B1 last.
            shelf.setLastReadTime(i);
            shelf.insert();
            // Even values of i, from 0 to 498, get a folder: 250 of the 500 books. The folders
            // stay empty.
            if (i % 2 == 0) {
                fs::create_directories(Resource_RecordOfKindsDownload::directoryOfDownloadBookWithEid(code));
            }
        }
        return true;
    }();
    return ready;
}

void BM_BookShelfOpen(benchmark::State& state) {
    if (!prepareShelf()) {
        state.SkipWithError("could not seed the shelf");
        return;
    }
    std::size_t shown = 0;
    for (auto _ : state) {
        // A new controller for each pass, so loading the rows and building the grid are paid for
        // every time.
        const auto screen = std::make_shared<V3_BookShelfController>();
        screen->view();  // loads: the merge check, the grid
        screen->viewWillAppear(false);
        screen->view()->layoutIfNeeded();
        shown = screen->arrayBooksData().size();
    }
    state.counters["books"] = static_cast<double>(shown);
}
BENCHMARK(BM_BookShelfOpen)->Unit(benchmark::kMillisecond);

void BM_BookShelfJoinedQueryOnSqlite(benchmark::State& state) {
    if (!prepareShelf()) {
        state.SkipWithError("could not seed the shelf");
        return;
    }
    // The connection and the statement are made once before the loop, so the timing covers
    // binding, stepping and resetting but not opening or preparing.
    sqlite3* db = nullptr;
    sqlite3_open_v2((DirectoryUtil::docPath() + "/Parlivo.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT s.bookId, s.bookCode, s.bookName, s.bookCachePath, s.bookCover, s.bookUnits, "
                       "s.timeStampDownload, u.userId, u.lastReadTime, u.lastReadPage "
                       "FROM ModelBookStoreUser u JOIN ModelBookStoreShare s ON s.bookId = u.bookId "
                       "WHERE u.userId = ? ORDER BY u.lastReadTime DESC",
                       -1, &statement, nullptr);
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        sqlite3_bind_int(statement, 1, 0);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // Keeps the compiler from dropping the column read, whose result is otherwise unused.
            benchmark::DoNotOptimize(sqlite3_column_text(statement, 0));
            ++rows;
        }
        // Without the reset, the bind at the start of the next pass would be refused and the query
        // would not start again from its first row.
        sqlite3_reset(statement);
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has an
    // unfinalized statement.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    state.counters["books"] = static_cast<double>(rows);
}
BENCHMARK(BM_BookShelfJoinedQueryOnSqlite)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parlivo
