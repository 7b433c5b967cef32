// The record store as a whole process, for bench/compare_sqlite.sh, which times it beside
// parlivo_sqlite_rows doing the same on SQLite directly.
//     parlivo_record_rows insert HOME ROWS   ROWS records inserted with insertEach (one
//                                            transaction, each record made, written and let go
//                                            in turn) into a new bench.db of the sandbox
//     parlivo_record_rows insertAll HOME ROWS
//                                            ROWS records made into a list the caller holds,
//                                            then inserted with insertAll (one transaction); a
//                                            third line gives insertAll's own time in
//                                            microseconds (the list's making left out)
//     parlivo_record_rows hold HOME ROWS     the list insertAll is given made and let go, nothing
//                                            inserted: its peak memory is the list's own
//     parlivo_record_rows select HOME ROWS   each id from 1 to ROWS selected by its key
// Each prints the database file's path and the number of rows written, held or found. The heap
// is backed by huge pages as `parlivo` backs it, unless the first argument is --small-pages.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "bench/BenchRecord.h"
#include "foundation/store/DatabaseManager.h"
#include "foundation/store/DirectoryUtil.h"
#include "platform/core/HugePageHeap.h"
#include "platform/core/Sandbox.h"

namespace {

constexpr const char* kRecordRowsUsage =
    "usage: parlivo_record_rows [--small-pages] insert|insertAll|hold|select HOME ROWS\n";
constexpr std::array<const char*, 4> kRecordRowsModes = {"insert", "insertAll", "hold", "select"};
constexpr const char* kSmallPages = "--small-pages";
constexpr const char* kRecordRowsDatabase = "bench.db";

using parlivo::bench::BenchRecord;

void openBenchDatabase() {
    auto manager = parlivo::DatabaseManager::sharedInstance();
    manager->registeredMetadata(BenchRecord::staticClass());
    manager->createDBQueue_withTalbe(kRecordRowsDatabase, {&BenchRecord::staticClass()});
}

int insertRows(int rows) {
    int inserted = 0;
    const bool allInserted = BenchRecord::insertEach([&](parlivo::RecordInserter& insert) {
        for (int i = 0; i < rows; ++i) {
            inserted += insert(*parlivo::bench::benchRecord(i)) ? 1 : 0;
        }
    });
    return allInserted ? inserted : 0;
}

BenchRecord::Records heldRecords(int rows) {
    BenchRecord::Records records;
    records.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        records.push_back(parlivo::bench::benchRecord(i));
    }
    return records;
}

// The time of the last insertAll alone, printed after its counts.
long long ownMicroseconds = -1;

int insertHeldRows(int rows) {
    const auto records = heldRecords(rows);
    const auto start = std::chrono::steady_clock::now();
    const bool inserted = BenchRecord::insertAll(records);
    ownMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count();
    return inserted ? rows : 0;
}

int holdRows(int rows) {
    return static_cast<int>(heldRecords(rows).size());
}

int selectRows(int rows) {
    int found = 0;
    for (int id = 1; id <= rows; ++id) {
        found += static_cast<int>(BenchRecord::selectByProperty_propertyValue("id", id).size());
    }
    return found;
}

int runMode(const std::string& mode, int rows) {
    if (mode == "insert") {
        return insertRows(rows);
    }
    if (mode == "insertAll") {
        return insertHeldRows(rows);
    }
    return mode == "hold" ? holdRows(rows) : selectRows(rows);
}

int run(const std::vector<std::string>& arguments) {
    if (arguments.size() != 3 ||
        std::ranges::find(kRecordRowsModes, arguments[0]) == kRecordRowsModes.end()) {
        std::cerr << kRecordRowsUsage;
        return 2;
    }
    const auto& mode = arguments[0];
    parlivo::Sandbox::setUp(arguments[1]);
    const int rows = std::stoi(arguments[2]);
    const auto path = parlivo::DirectoryUtil::docPath() + "/" + kRecordRowsDatabase;
    if (mode != "select") {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(path + suffix);
        }
    }
    openBenchDatabase();
    const int done = runMode(mode, rows);
    std::cout << path << "\n" << done << "\n";
    if (ownMicroseconds >= 0) {
        std::cout << ownMicroseconds << "\n";
    }
    return done == rows ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Read before anything is allocated: the heap's setting must come first.
    const bool smallPages = argc > 1 && std::strcmp(argv[1], kSmallPages) == 0;
    if (!smallPages) {
        parlivo::backHeapWithHugePages();
    }
    try {
        return run(std::vector<std::string>(argv + (smallPages ? 2 : 1), argv + argc));
    } catch (const std::exception& error) {
        std::cerr << "parlivo_record_rows: " << error.what() << "\n";
        return 1;
    }
}
