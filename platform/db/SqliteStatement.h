#pragma once

#include <string>
#include <vector>

struct sqlite3_stmt;

namespace parlivo {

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
    // Rewinds the statement and drops its bound values, ready for the next use.
    void reset();
    // The result columns' names in lower case, read once for every use of the statement.
    const std::vector<std::string>& lowerCaseColumnNames();

  private:
    sqlite3_stmt* handle_;
    bool inUse_ = false;
    bool namesRead_ = false;
    std::vector<std::string> columnNames_;
};

}  // namespace parlivo
