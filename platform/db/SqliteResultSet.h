#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"
#include "platform/db/SqliteColumnNames.h"

namespace parlivo {

class SqliteStatement;

// The rows of one query, read one at a time with `next()`. Columns are found by name (as the
// query names them, compared without regard to case) or by index. A column that is not in the
// row reads as NULL: 0, "", NO, empty data. A result set belongs to the database block that
// made it: step through it and let it go (or `close()` it) inside that block.
class SqliteResultSet {
  public:
    // The result of a query that could not run: it has no rows.
    SqliteResultSet() = default;
    explicit SqliteResultSet(std::shared_ptr<SqliteStatement> statement);
    ~SqliteResultSet();
    SqliteResultSet(SqliteResultSet&& other) noexcept;
    SqliteResultSet& operator=(SqliteResultSet&& other) noexcept;
    SqliteResultSet(const SqliteResultSet&) = delete;
    SqliteResultSet& operator=(const SqliteResultSet&) = delete;

    // NO for the result of a query that failed to prepare or bind.
    bool isValid() const { return statement_ != nullptr; }
    // Moves to the next row; NO when there is none (or stepping failed) and after `close()`.
    bool next();
    // Frees the statement for the next query; later reads see no row.
    void close();

    int columnCount() const { return columnCount_; }
    // The index of the named column, -1 when the query has no such column.
    int columnIndexForName(std::string_view name) const;
    // The index of each named column, as columnIndexForName finds them. The statement keeps
    // the answer for the same names, so reading the same query again searches nothing; it is
    // valid until the next call or the end of the result set.
    const std::vector<int>& columnIndexesForNames(const std::vector<std::string>& names) const;
    // The same for a list with an identity, which the statement recognises without comparing.
    const std::vector<int>& columnIndexesForNames(const SqliteColumnNames& names) const;
    std::string columnNameForIndex(int index) const;

    bool columnIsNull(std::string_view name) const { return columnIndexIsNull(columnIndexForName(name)); }
    std::int32_t intForColumn(std::string_view name) const {
        return intForColumnIndex(columnIndexForName(name));
    }
    std::int64_t longLongIntForColumn(std::string_view name) const {
        return longLongIntForColumnIndex(columnIndexForName(name));
    }
    std::uint64_t unsignedLongLongIntForColumn(std::string_view name) const {
        return unsignedLongLongIntForColumnIndex(columnIndexForName(name));
    }
    bool boolForColumn(std::string_view name) const { return boolForColumnIndex(columnIndexForName(name)); }
    double doubleForColumn(std::string_view name) const {
        return doubleForColumnIndex(columnIndexForName(name));
    }
    std::string stringForColumn(std::string_view name) const {
        return stringForColumnIndex(columnIndexForName(name));
    }
    Data dataForColumn(std::string_view name) const { return dataForColumnIndex(columnIndexForName(name)); }
    // Seconds since 1970, read as a double.
    double dateForColumn(std::string_view name) const { return doubleForColumn(name); }
    // The stored value as it is: integer, double, text, binary data, or null for SQL NULL.
    Value objectForColumn(std::string_view name) const {
        return objectForColumnIndex(columnIndexForName(name));
    }

    bool columnIndexIsNull(int index) const;
    std::int32_t intForColumnIndex(int index) const;
    std::int64_t longLongIntForColumnIndex(int index) const;
    std::uint64_t unsignedLongLongIntForColumnIndex(int index) const;
    bool boolForColumnIndex(int index) const;
    double doubleForColumnIndex(int index) const;
    std::string stringForColumnIndex(int index) const;
    Data dataForColumnIndex(int index) const;
    Value objectForColumnIndex(int index) const;
    // The column's text when it holds TEXT (none for any other type), read in place: valid until
    // the next row.
    std::optional<std::string_view> textViewForColumnIndex(int index) const;

  private:
    bool hasColumn(int index) const { return hasRow_ && index >= 0 && index < columnCount_; }

    std::shared_ptr<SqliteStatement> statement_;
    int columnCount_ = 0;  // the statement's, read once
    bool hasRow_ = false;
    mutable std::vector<int> missingColumns_;  // the answer without a statement
};

}  // namespace parlivo
