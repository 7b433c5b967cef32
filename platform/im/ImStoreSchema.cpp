#include "platform/im/ImStoreSchema.h"

#include <cstdint>
#include <functional>

#include <spdlog/spdlog.h>

namespace parlivo {

namespace {

using Arguments = std::vector<Value>;

// Never 0, the user version of a file nothing stamped. A stamp that differs between builds only
// makes a launch check the tables again.
std::int32_t schemaStamp(const std::vector<const char*>& statements,
                         const std::vector<ImAddedColumn>& addedColumns) {
    std::string text;
    for (const char* statement : statements) {
        text.append(statement).push_back(';');
    }
    for (const auto& column : addedColumns) {
        text.append(column.table)
            .append(".")
            .append(column.name)
            .append(" ")
            .append(column.definition)
            .push_back(';');
    }
    return static_cast<std::int32_t>(std::hash<std::string>{}(text)&0x7fffffffu) | 1;
}

std::int32_t userVersion(SqliteDatabase& db) {
    auto version = db.executeQuery("PRAGMA user_version");
    const std::int32_t value = version.next() ? version.intForColumnIndex(0) : 0;
    version.close();
    return value;
}

bool holdsTables(SqliteDatabase& db) {
    auto found = db.executeQuery("SELECT 1 FROM sqlite_master LIMIT 1");
    const bool any = found.next();
    found.close();
    return any;
}

bool hasColumn(SqliteDatabase& db, const ImAddedColumn& column) {
    auto found = db.executeQuery("SELECT 1 FROM pragma_table_info(?) WHERE name = ?",
                                 Arguments{column.table, column.name});
    const bool present = found.next();
    found.close();
    return present;
}

}  // namespace

void ensureImStoreSchema(SqliteQueue& queue, const std::vector<const char*>& statements,
                         const std::vector<ImAddedColumn>& addedColumns, const std::string& owner) {
    const std::int32_t stamp = schemaStamp(statements, addedColumns);
    // One transaction: a new file gets its tables in one commit.
    queue.inTransaction([&](SqliteDatabase& db, bool&) {
        if (userVersion(db) == stamp) {
            return;
        }
        // The statements make every column in a file that held no tables.
        const bool earlierFile = holdsTables(db);
        bool allMade = true;
        const auto run = [&](const std::string& sql) {
            if (!db.executeUpdate(sql)) {
                spdlog::error("{}: {}", owner, db.lastErrorMessage());
                allMade = false;
            }
        };
        for (const char* statement : statements) {
            run(statement);
        }
        for (const auto& column : addedColumns) {
            // Names from the store's own list only: never outside text.
            if (earlierFile && !hasColumn(db, column)) {
                run(std::string("ALTER TABLE ") + column.table + " ADD COLUMN " + column.name + " " +
                    column.definition);
            }
        }
        if (allMade) {
            run("PRAGMA user_version = " + std::to_string(stamp));
        }
    });
}

}  // namespace parlivo
