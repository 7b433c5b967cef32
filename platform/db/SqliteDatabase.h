#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Value.h"
#include "platform/db/SqliteParameterBinder.h"
#include "platform/db/SqliteResultSet.h"

struct sqlite3;
struct sqlite3_file;

namespace parlivo {

class SqliteStatement;

// One open SQLite database file. Values always travel as bound statement parameters, never
// spliced into the statement text: positional ("?") from a list, or named (":name") from a
// dictionary whose keys are the names without the colon (keys the statement does not name are
// ignored; a name without a key fails the statement). Binding: null -> NULL, integers and
// unsigned integers -> INTEGER (unsigned ones keep their 64 bits), doubles -> REAL, booleans
// -> 1 or 0, texts -> TEXT, binary data -> BLOB, lists and dictionaries -> their JSON text.
// A caller whose values already live elsewhere passes positional values by address, so that none
// is copied on the way to the statement, or binds them itself (`SqliteParameters`: a record's
// properties, each by its kind).
// Prepared statements are kept by their text and reused. Not thread-safe: use it through the
// `SqliteQueue` that owns it.
class SqliteDatabase {
  public:
    explicit SqliteDatabase(std::string path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens the file, creating it when missing, in write-ahead-log mode with synchronous=NORMAL
    // (a committed transaction survives a crash of the process) and a busy timeout.
    bool open();
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& databasePath() const { return path_; }

    // Runs a statement that returns no rows; YES when it ran to its end.
    bool executeUpdate(const std::string& sql);
    bool executeUpdate(const std::string& sql, const std::vector<Value>& arguments);
    bool executeUpdate(const std::string& sql, const Value& namedArguments);
    bool executeUpdate(const std::string& sql, std::span<const Value* const> arguments);
    bool executeUpdate(const std::string& sql, const SqliteParameters& parameters);
    // For one statement run many times in a row (a bulk insert): the statement prepared (or
    // found among those kept) once, then run with each set of parameters without looking it up
    // again. Null when it cannot be prepared; a run fails while a result set still steps it.
    std::shared_ptr<SqliteStatement> statementToRepeat(const std::string& sql);
    bool executeUpdate(SqliteStatement& statement, const SqliteParameters& parameters);

    // Runs a query; an invalid result set (no rows) when it cannot run.
    SqliteResultSet executeQuery(const std::string& sql);
    SqliteResultSet executeQuery(const std::string& sql, const std::vector<Value>& arguments);
    SqliteResultSet executeQuery(const std::string& sql, const Value& namedArguments);
    SqliteResultSet executeQuery(const std::string& sql, std::span<const Value* const> arguments);

    bool beginTransaction();
    bool commit();
    bool rollback();
    bool isInTransaction() const;

    // The error of the last statement that failed since the last one that ran ("not an error"
    // after a success), and its SQLite result code.
    const std::string& lastErrorMessage() const { return errorMessage_; }
    int lastErrorCode() const { return errorCode_; }
    // Whether that error came from the disk (full, or failing to write) rather than from the
    // statement.
    bool lastErrorIsFromTheDisk() const;
    // The system's error SQLite met with it (ENOSPC where SQLite says "disk I/O error"), 0 when
    // none.
    int lastSystemError() const { return systemError_; }
    std::int64_t lastInsertRowId() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;

  private:
    enum class Lifetime { Call, Statement };
    struct Arguments;

    bool runUpdate(const std::string& sql, const Arguments& arguments);
    // Binds and runs a statement marked in use, to its end, and resets it.
    bool runToEnd(SqliteStatement& statement, const Arguments& arguments);
    SqliteResultSet runQuery(const std::string& sql, const Arguments& arguments);
    std::shared_ptr<SqliteStatement> prepare(const std::string& sql);
    bool bind(SqliteStatement& statement, const Arguments& arguments, Lifetime lifetime);
    bool failOnCount(int count, std::size_t given);
    bool fail(int code, std::string message);
    void succeed();
    // The open database's own file, or null when it has none (an in-memory database).
    sqlite3_file* mainFile() const;

    std::string path_;
    sqlite3* db_ = nullptr;
    using Statements = std::unordered_map<std::string, std::shared_ptr<SqliteStatement>>;
    Statements statements_;
    // The entry found last: a run of the same statement finds it again without hashing its text.
    Statements::value_type* lastFound_ = nullptr;
    std::string errorMessage_ = "not an error";
    int errorCode_ = 0;
    int systemError_ = 0;
};

}  // namespace parlivo
