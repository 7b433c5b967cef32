/*
 * Steps through a prepared statement and reads the columns of its current row. next() records in
 * hasRow_ whether a row is there, and the value readers check that before they ask SQLite, so a
 * read before the first row, after the last one or past the columns yields an empty value. Lookups
 * by name rely on the lowered names the statement keeps. Closing rewinds the statement, which
 * others may share, and lets it go.
 */
#include "platform/db/SqliteResultSet.h"

#include <algorithm>
#include <utility>

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "platform/db/SqliteStatement.h"

namespace parlivo {

// The count is taken from the member, since the parameter has already been moved from; this needs
// statement_ to be declared before columnCount_.
SqliteResultSet::SqliteResultSet(std::shared_ptr<SqliteStatement> statement)
    : statement_(std::move(statement)),
      columnCount_(statement_ ? sqlite3_column_count(statement_->handle()) : 0) {}

SqliteResultSet::~SqliteResultSet() {
    close();
}

// The source is left with no row and no columns, so its readers stop at hasColumn() and do not
// reach its null statement.
SqliteResultSet::SqliteResultSet(SqliteResultSet&& other) noexcept
    : statement_(std::move(other.statement_)),
      columnCount_(std::exchange(other.columnCount_, 0)),
      hasRow_(std::exchange(other.hasRow_, false)) {}

SqliteResultSet& SqliteResultSet::operator=(SqliteResultSet&& other) noexcept {
    if (this != &other) {
        // The statement held until now is rewound first; overwriting the pointer alone would leave
        // it marked as in use for whoever still shares it.
        close();
        statement_ = std::move(other.statement_);
        columnCount_ = std::exchange(other.columnCount_, 0);
        hasRow_ = std::exchange(other.hasRow_, false);
    }
    return *this;
}

bool SqliteResultSet::next() {
    if (!statement_) {
        return false;
    }
    const int result = sqlite3_step(statement_->handle());
    // A failed step looks to the caller just like the end of the rows; only the log tells them
    // apart.
    hasRow_ = result == SQLITE_ROW;
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        spdlog::warn("Stepping through a query failed: {}",
                     sqlite3_errmsg(sqlite3_db_handle(statement_->handle())));
    }
    return hasRow_;
}

void SqliteResultSet::close() {
    if (statement_) {
        // This rewinds the SQLite statement and clears its in-use mark, while the next line only
        // drops this object's share of it. In the other order nothing would be left to rewind.
        statement_->reset();
        statement_.reset();
    }
    columnCount_ = 0;
    hasRow_ = false;
}

int SqliteResultSet::columnIndexForName(std::string_view name) const {
    if (!statement_) {
        return -1;
    }
    // Lowered once, then compared whole against the statement's lowered names.
    const std::string lower = lowerCaseColumnName(name);
    const auto& names = statement_->lowerCaseColumnNames();
    // The first match wins when names repeat: with columns id, name, ID, asking for "Id" gives 0.
    const auto found = std::find(names.begin(), names.end(), lower);
    return found != names.end() ? static_cast<int>(found - names.begin()) : -1;
}

const std::vector<int>& SqliteResultSet::columnIndexesForNames(const std::vector<std::string>& names) const {
    if (!statement_) {
        // One -1 for each name, so a caller may index the answer by position as usual. It lives in
        // a member because a reference to it is returned.
        missingColumns_.assign(names.size(), -1);
        return missingColumns_;
    }
    return statement_->columnIndexesForNames(names);
}

const std::vector<int>& SqliteResultSet::columnIndexesForNames(const SqliteColumnNames& names) const {
    if (!statement_) {
        return columnIndexesForNames(names.names());
    }
    return statement_->columnIndexesForNames(names.names(), names.identity());
}

std::string SqliteResultSet::columnNameForIndex(int index) const {
    // Names belong to the query and not to a row, so hasRow_ is not asked here and names can be
    // read before the first next().
    if (!statement_ || index < 0 || index >= columnCount()) {
        return {};
    }
    return sqlite3_column_name(statement_->handle(), index);
}

bool SqliteResultSet::columnIndexIsNull(int index) const {
    return !hasColumn(index) || sqlite3_column_type(statement_->handle(), index) == SQLITE_NULL;
}

std::int32_t SqliteResultSet::intForColumnIndex(int index) const {
    // SQLite keeps only the low 32 bits here: a stored 4294967297 reads as 1. Larger numbers need
    // the 64-bit reader.
    return hasColumn(index) ? sqlite3_column_int(statement_->handle(), index) : 0;
}

std::int64_t SqliteResultSet::longLongIntForColumnIndex(int index) const {
    return hasColumn(index) ? sqlite3_column_int64(statement_->handle(), index) : 0;
}

std::uint64_t SqliteResultSet::unsignedLongLongIntForColumnIndex(int index) const {
    // Unsigned numbers are stored with the same 64 bits as a signed integer.
    return static_cast<std::uint64_t>(longLongIntForColumnIndex(index));
}

bool SqliteResultSet::boolForColumnIndex(int index) const {
    return intForColumnIndex(index) != 0;
}

double SqliteResultSet::doubleForColumnIndex(int index) const {
    return hasColumn(index) ? sqlite3_column_double(statement_->handle(), index) : 0.0;
}

std::string SqliteResultSet::stringForColumnIndex(int index) const {
    if (columnIndexIsNull(index)) {
        return {};
    }
    // The text is asked for before its length, because this call may convert the value: an integer
    // 42 becomes "42", and the length is then 2. Building from the length keeps any zero bytes
    // inside the text.
    const auto* text = sqlite3_column_text(statement_->handle(), index);
    const int length = sqlite3_column_bytes(statement_->handle(), index);
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
}

Data SqliteResultSet::dataForColumnIndex(int index) const {
    if (columnIndexIsNull(index)) {
        return {};
    }
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_->handle(), index));
    const int length = sqlite3_column_bytes(statement_->handle(), index);
    return length > 0 ? Data(bytes, bytes + length) : Data{};
}

Value SqliteResultSet::objectForColumnIndex(int index) const {
    if (!hasColumn(index)) {
        return nullptr;
    }
    // The column is known to be there and of the type read, so the value is read directly.
    sqlite3_stmt* handle = statement_->handle();
    switch (sqlite3_column_type(handle, index)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(handle, index);
        case SQLITE_FLOAT:
            return sqlite3_column_double(handle, index);
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(handle, index));
            return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(handle, index)))
                        : std::string();
        }
        case SQLITE_BLOB:
            return Value::binary(dataForColumnIndex(index));
        default:
            return nullptr;
    }
}

std::optional<std::string_view> SqliteResultSet::textViewForColumnIndex(int index) const {
    if (!hasColumn(index)) {
        return std::nullopt;
    }
    // The column's value is read in place: a connection without SQLite's own lock (as every
    // connection here is opened) may read it directly, and its type, text and length then cost
    // one look-up of the column instead of three.
    sqlite3_value* value = sqlite3_column_value(statement_->handle(), index);
    // Numbers are not converted: an integer 42 gives none here, whereas stringForColumnIndex()
    // gives "42".
    if (sqlite3_value_type(value) != SQLITE_TEXT) {
        return std::nullopt;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    // An empty view still says that the column holds TEXT, which none would deny.
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value)))
                : std::string_view();
}

}  // namespace parlivo
