// The record store as a whole process, for bench/compare_sqlite.sh, which times it beside
// parlivo_sqlite_rows doing the same on SQLite directly.
//     parlivo_record_rows insert HOME ROWS   ROWS records inserted with insertAll (one
//                                            transaction) into a new bench.db of the sandbox
//     parlivo_record_rows select HOME ROWS   each id from 1 to ROWS selected by its key
// Both print the database file's path and the number of rows written or found.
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

constexpr const char* kRecordRowsUsage = "usage: parlivo_record_rows insert|select HOME ROWS\n";
constexpr const char* kRecordRowsDatabase = "bench.db";

using parlivo::bench::BenchRecord;

void openBenchDatabase() {
    auto manager = parlivo::DatabaseManager::sharedInstance();
    manager->registeredMetadate(BenchRecord::staticClass());
    manager->createDBQueue_withTalbe(kRecordRowsDatabase, {&BenchRecord::staticClass()});
}

int insertRows(int rows) {
    BenchRecord::Records records;
    records.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        records.push_back(parlivo::bench::benchRecord(i));
    }
    return BenchRecord::insertAll(records) ? rows : 0;
}

int selectRows(int rows) {
    int found = 0;
    for (int id = 1; id <= rows; ++id) {
        found += static_cast<int>(BenchRecord::selectByProperty_propertyValue("id", id).size());
    }
    return found;
}

int run(const std::vector<std::string>& arguments) {
    if (arguments.size() != 3 || (arguments[0] != "insert" && arguments[0] != "select")) {
        std::cerr << kRecordRowsUsage;
        return 2;
    }
    parlivo::Sandbox::setUp(arguments[1]);
    const int rows = std::stoi(arguments[2]);
    const auto path = parlivo::DirectoryUtil::docPath() + "/" + kRecordRowsDatabase;
    const bool inserting = arguments[0] == "insert";
    if (inserting) {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(path + suffix);
        }
    }
    openBenchDatabase();
    const int done = inserting ? insertRows(rows) : selectRows(rows);
    std::cout << path << "\n" << done << "\n";
    return done == rows ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    parlivo::backHeapWithHugePages();
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::cerr << "parlivo_record_rows: " << error.what() << "\n";
        return 1;
    }
}
