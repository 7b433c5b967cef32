/*
 * Owns a prepared statement and remembers where its result columns are. reset() readies it for
 * another use without forgetting those positions, and a lookup searches the columns only when
 * neither the identity nor the names match the last list.
 */
#include "platform/db/SqliteStatement.h"

#include <algorithm>
#include <cctype>

#include <sqlite3.h>

namespace parlivo {

std::string lowerCaseColumnName(std::string_view name) {
    std::string lower(name);
    // Taken as unsigned char because std::tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(handle_);
}

void SqliteStatement::reset() {
    sqlite3_reset(handle_);
    // sqlite3_reset keeps the bindings, so borrowed pointers would otherwise outlast the caller's
    // memory.
    if (borrowsBoundValues_) {
        sqlite3_clear_bindings(handle_);
        borrowsBoundValues_ = false;
    }
    inUse_ = false;
}

const std::vector<std::string>& SqliteStatement::lowerCaseColumnNames() {
    if (!namesRead_) {
        const int count = sqlite3_column_count(handle_);
        for (int i = 0; i < count; ++i) {
            columnNames_.push_back(lowerCaseColumnName(sqlite3_column_name(handle_, i)));
        }
        namesRead_ = true;
    }
    return columnNames_;
}

const std::vector<int>& SqliteStatement::columnIndexesForNames(const std::vector<std::string>& names,
                                                               std::uint64_t identity) {
    if (identity != 0 && identity == indexedIdentity_) {
        return columnIndexes_;
    }
    // Noted even when the names turn out equal, so the next call with this identity skips
    // comparing them.
    indexedIdentity_ = identity;
    if (names == indexedNames_) {
        return columnIndexes_;
    }
    const auto& columns = lowerCaseColumnNames();
    columnIndexes_.clear();
    for (const auto& name : names) {
        const auto found = std::find(columns.begin(), columns.end(), lowerCaseColumnName(name));
        // With columns id and name, asking for "Name" and "age" gives 1 and -1.
        columnIndexes_.push_back(found != columns.end() ? static_cast<int>(found - columns.begin()) : -1);
    }
    indexedNames_ = names;
    return columnIndexes_;
}

}  // namespace parlivo
