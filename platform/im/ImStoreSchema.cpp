#include "platform/im/ImStoreSchema.h"

#include <cstdint>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/db/SqliteSchemaStamp.h"

namespace parlivo {

namespace {

using Arguments = std::vector<Value>;

// The statements and the added columns, as one text to stamp.
std::string schemaText(const std::vector<const char*>& statements,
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
    return text;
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
    const std::int32_t stamp = sqliteSchemaStamp(schemaText(statements, addedColumns));
    // One transaction: a new file gets its tables in one commit.
    queue.inTransaction([&](SqliteDatabase& db, bool&) {
        if (storedSqliteSchemaStamp(db) == stamp) {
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
        if (allMade && !storeSqliteSchemaStamp(db, stamp)) {
            spdlog::error("{}: {}", owner, db.lastErrorMessage());
        }
    });
}

}  // namespace parlivo
