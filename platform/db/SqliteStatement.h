#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace parlivo {

// A column name in ASCII lower case: SQLite compares column names without regard to case.
std::string lowerCaseColumnName(std::string_view name);

// One prepared statement, shared by the database's cache and the result set that is stepping
// through it; finalised when the last of them lets it go.
class SqliteStatement {
  public:
    explicit SqliteStatement(sqlite3_stmt* handle) : handle_(handle) {}
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    sqlite3_stmt* handle() const { return handle_; }
    bool inUse() const { return inUse_; }
    void setInUse(bool inUse) { inUse_ = inUse; }
    // Rewinds the statement, ready for the next use. Bound values that point into a caller's
    // memory are dropped with it; copied ones stay until the next use binds every parameter anew.
    void reset();
    // The values bound for this use point into the caller's memory.
    void setBorrowsBoundValues() { borrowsBoundValues_ = true; }
    // The result columns' names in lower case, read once for every use of the statement.
    const std::vector<std::string>& lowerCaseColumnNames();
    // The position of each named result column (compared without regard to case), -1 for a
    // name that is not one. The answer for the last list asked is kept, so a caller that runs
    // the statement again with the same names finds them without a search.
    // `identity`, when not 0, stands for the names (see SqliteColumnNames): the same identity as
    // the last list's is the same list.
    const std::vector<int>& columnIndexesForNames(const std::vector<std::string>& names,
                                                  std::uint64_t identity = 0);

  private:
    sqlite3_stmt* handle_;
    bool inUse_ = false;
    bool borrowsBoundValues_ = false;
    bool namesRead_ = false;
    std::vector<std::string> columnNames_;
    std::vector<std::string> indexedNames_;
    std::uint64_t indexedIdentity_ = 0;
    std::vector<int> columnIndexes_;
};

}  // namespace parlivo
