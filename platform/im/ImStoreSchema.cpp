#include "platform/im/ImStoreSchema.h"

#include <cstdint>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/db/SqliteSchemaStamp.h"

namespace parlivo {

namespace {

using Arguments = std::vector<Value>;

// The lists, as one text to stamp.
std::string schemaText(const std::vector<const char*>& statements,
                       const std::vector<ImAddedColumn>& addedColumns,
                       const std::vector<const char*>& refills) {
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
    for (const char* refill : refills) {
        text.append(refill).push_back(';');
    }
    return text;
}

bool holdsTables(SqliteDatabase& db) {
    auto found = db.executeQuery("SELECT 1 FROM sqlite_master LIMIT 1");
    const bool any = found.next();
    found.close();
    return any;
}

enum class ColumnState { NoTable, Lacking, Present };

ColumnState columnState(SqliteDatabase& db, const ImAddedColumn& column) {
    auto found = db.executeQuery("SELECT COUNT(*), IFNULL(SUM(name = ?), 0) FROM pragma_table_info(?)",
                                 Arguments{column.name, column.table});
    found.next();
    const auto state = found.intForColumnIndex(0) == 0   ? ColumnState::NoTable
                       : found.intForColumnIndex(1) == 0 ? ColumnState::Lacking
                                                         : ColumnState::Present;
    found.close();
    return state;
}

}  // namespace

void ensureImStoreSchema(SqliteQueue& queue, const std::vector<const char*>& statements,
                         const std::vector<ImAddedColumn>& addedColumns, const std::string& owner,
                         const std::vector<const char*>& refills) {
    const std::int32_t stamp = sqliteSchemaStamp(schemaText(statements, addedColumns, refills));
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
        // The columns of the file's tables come first, so that the statements' indexes may name
        // them; a column of a table no statement made then fails.
        const auto addColumns = [&](bool ofMissingTables) {
            for (const auto& column : addedColumns) {
                const auto state = earlierFile ? columnState(db, column) : ColumnState::Present;
                if (state == ColumnState::Lacking || (ofMissingTables && state == ColumnState::NoTable)) {
                    // Names from the store's own list only: never outside text.
                    run(std::string("ALTER TABLE ") + column.table + " ADD COLUMN " + column.name + " " +
                        column.definition);
                }
            }
        };
        addColumns(false);
        for (const char* statement : statements) {
            run(statement);
        }
        addColumns(true);
        // A new file has nothing to recompute.
        if (earlierFile) {
            for (const char* refill : refills) {
                run(refill);
            }
        }
        if (allMade && !storeSqliteSchemaStamp(db, stamp)) {
            spdlog::error("{}: {}", owner, db.lastErrorMessage());
        }
    });
}

}  // namespace parlivo
