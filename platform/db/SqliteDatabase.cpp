#include "platform/db/SqliteDatabase.h"

#include <cstring>
#include <string_view>
#include <utility>

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "platform/db/SqliteConfiguration.h"
#include "platform/db/SqliteStatement.h"

namespace parlivo {

namespace {

constexpr int kBusyTimeoutMilliseconds = 5000;
// Statement texts are fixed by the record classes, but callers may pass their own: keep the
// cache from growing without end.
constexpr std::size_t kStatementCacheLimit = 256;

// The file's size in bytes, or -1 when it cannot be read.
sqlite3_int64 fileSize(sqlite3_file* file) {
    sqlite3_int64 size = -1;
    return file->pMethods->xFileSize(file, &size) == SQLITE_OK ? size : -1;
}

}  // namespace

// Either a list for "?" parameters (of values or of their addresses), or a dictionary for ":name"
// parameters, or the caller's own binding of "?" parameters (or none of them).
struct SqliteDatabase::Arguments {
    const std::vector<Value>* positional = nullptr;
    const Value* named = nullptr;
    std::span<const Value* const> addresses;
    const SqliteParameters* own = nullptr;

    std::size_t positionalCount() const { return positional ? positional->size() : addresses.size(); }
    const Value& positionalAt(std::size_t index) const {
        return positional ? (*positional)[index] : *addresses[index];
    }
};

SqliteDatabase::SqliteDatabase(std::string path) : path_(std::move(path)) {}

SqliteDatabase::~SqliteDatabase() {
    close();
}

bool SqliteDatabase::open() {
    if (db_) {
        return true;
    }
    configureSqliteOnce();
    // No lock of SQLite's own around each call: a database is only reached through its queue,
    // which runs one block at a time.
    const int result = sqlite3_open_v2(
        path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK) {
        fail(result, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(result));
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMilliseconds);
    // A new file becomes a write-ahead-log database without syncing the rollback journal that
    // the change passes through (three syncs, the slowest part of a fresh launch's database):
    // the file holds nothing to protect yet. Its first page is synced once instead, so that
    // the log's commits always have their database on disk.
    sqlite3_file* file = mainFile();
    const bool isNew = file && fileSize(file) == 0;
    char* error = nullptr;
    const char* setUp = isNew ? "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                              : "PRAGMA synchronous=NORMAL; PRAGMA journal_mode=WAL;";
    int code = sqlite3_exec(db_, setUp, nullptr, nullptr, &error);
    std::string message = error ? error : "setting the journal mode failed";
    sqlite3_free(error);
    if (code == SQLITE_OK && isNew) {
        code = file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
        message = "syncing the new database file failed";
    }
    if (code != SQLITE_OK) {
        fail(code, std::move(message));
        close();
        return false;
    }
    succeed();
    return true;
}

sqlite3_file* SqliteDatabase::mainFile() const {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods) {
        return nullptr;
    }
    return file;
}

void SqliteDatabase::close() {
    lastFound_ = nullptr;
    statements_.clear();
    if (db_) {
        // A statement still held by a forgotten result set keeps the connection until it goes.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool SqliteDatabase::executeUpdate(const std::string& sql) {
    return runUpdate(sql, Arguments{});
}

bool SqliteDatabase::executeUpdate(const std::string& sql, const std::vector<Value>& arguments) {
    return runUpdate(sql, Arguments{&arguments, nullptr, {}});
}

bool SqliteDatabase::executeUpdate(const std::string& sql, const Value& namedArguments) {
    return runUpdate(sql, Arguments{nullptr, &namedArguments, {}});
}

bool SqliteDatabase::executeUpdate(const std::string& sql, std::span<const Value* const> arguments) {
    return runUpdate(sql, Arguments{nullptr, nullptr, arguments});
}

bool SqliteDatabase::executeUpdate(const std::string& sql, const SqliteParameters& parameters) {
    return runUpdate(sql, Arguments{nullptr, nullptr, {}, &parameters});
}

std::shared_ptr<SqliteStatement> SqliteDatabase::statementToRepeat(const std::string& sql) {
    auto statement = prepare(sql);
    if (statement) {
        statement->setInUse(false);
    }
    return statement;
}

bool SqliteDatabase::executeUpdate(SqliteStatement& statement, const SqliteParameters& parameters) {
    if (statement.inUse()) {
        return fail(SQLITE_MISUSE, "the statement is being stepped by a result set");
    }
    statement.setInUse(true);
    return runToEnd(statement, Arguments{nullptr, nullptr, {}, &parameters});
}

SqliteResultSet SqliteDatabase::executeQuery(const std::string& sql) {
    return runQuery(sql, Arguments{});
}

SqliteResultSet SqliteDatabase::executeQuery(const std::string& sql, const std::vector<Value>& arguments) {
    return runQuery(sql, Arguments{&arguments, nullptr, {}});
}

SqliteResultSet SqliteDatabase::executeQuery(const std::string& sql, const Value& namedArguments) {
    return runQuery(sql, Arguments{nullptr, &namedArguments, {}});
}

SqliteResultSet SqliteDatabase::executeQuery(const std::string& sql,
                                             std::span<const Value* const> arguments) {
    return runQuery(sql, Arguments{nullptr, nullptr, arguments});
}

bool SqliteDatabase::runUpdate(const std::string& sql, const Arguments& arguments) {
    auto statement = prepare(sql);
    return statement && runToEnd(*statement, arguments);
}

bool SqliteDatabase::runToEnd(SqliteStatement& statement, const Arguments& arguments) {
    // The statement runs to its end inside this call, so the bound values need not be copied.
    if (!bind(statement, arguments, Lifetime::Call)) {
        statement.reset();
        return false;
    }
    const int result = sqlite3_step(statement.handle());
    statement.reset();
    if (result != SQLITE_DONE && result != SQLITE_ROW) {
        return fail(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
    }
    succeed();
    return true;
}

SqliteResultSet SqliteDatabase::runQuery(const std::string& sql, const Arguments& arguments) {
    auto statement = prepare(sql);
    // The rows are read after this call returns, when the arguments may be gone.
    if (!statement || !bind(*statement, arguments, Lifetime::Statement)) {
        if (statement) {
            statement->reset();
        }
        return {};
    }
    succeed();
    return SqliteResultSet(std::move(statement));
}

std::shared_ptr<SqliteStatement> SqliteDatabase::prepare(const std::string& sql) {
    if (!db_) {
        fail(SQLITE_MISUSE, "the database is not open");
        return nullptr;
    }
    if (lastFound_ && lastFound_->first == sql && !lastFound_->second->inUse()) {
        lastFound_->second->setInUse(true);
        return lastFound_->second;
    }
    auto found = statements_.find(sql);
    if (found != statements_.end() && !found->second->inUse()) {
        lastFound_ = &*found;
        found->second->setInUse(true);
        return found->second;
    }
    // A statement whose rows are still being read (a query run while reading another with the
    // same text) is left alone: this use gets a statement of its own.
    const bool cache = found == statements_.end();
    sqlite3_stmt* handle = nullptr;
    const int result = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size() + 1),
                                          cache ? SQLITE_PREPARE_PERSISTENT : 0, &handle, nullptr);
    if (result != SQLITE_OK || !handle) {
        sqlite3_finalize(handle);
        fail(result != SQLITE_OK ? sqlite3_extended_errcode(db_) : SQLITE_MISUSE,
             result != SQLITE_OK ? sqlite3_errmsg(db_) : "the statement text holds no statement");
        return nullptr;
    }
    auto statement = std::make_shared<SqliteStatement>(handle);
    statement->setInUse(true);
    if (cache) {
        if (statements_.size() >= kStatementCacheLimit) {
            lastFound_ = nullptr;
            std::erase_if(statements_, [](const auto& entry) { return !entry.second->inUse(); });
        }
        lastFound_ = &*statements_.emplace(sql, statement).first;
    }
    return statement;
}

bool SqliteDatabase::bind(SqliteStatement& statement, const Arguments& arguments, Lifetime lifetime) {
    const int count = sqlite3_bind_parameter_count(statement.handle());
    if (lifetime == Lifetime::Call) {
        statement.setBorrowsBoundValues();
    }
    SqliteParameterBinder binder(statement.handle(), lifetime == Lifetime::Statement);
    if (arguments.named) {
        if (!arguments.named->is_object()) {
            return fail(SQLITE_MISUSE, "named arguments must be a dictionary");
        }
        const auto& entries = arguments.named->get_ref<const Value::object_t&>();
        // The dictionary usually lists the keys in the order of the parameters: look from the
        // last match on.
        std::size_t cursor = 0;
        for (int index = 1; index <= count; ++index) {
            const char* parameter = sqlite3_bind_parameter_name(statement.handle(), index);
            const std::string_view name = parameter ? std::string_view(parameter + 1) : std::string_view();
            const Value* value = nullptr;
            for (std::size_t step = 0; parameter && step < entries.size(); ++step) {
                const auto& entry =
                    *(entries.begin() + static_cast<std::ptrdiff_t>((cursor + step) % entries.size()));
                if (entry.first == name) {
                    value = &entry.second;
                    cursor = (cursor + step + 1) % entries.size();
                    break;
                }
            }
            if (!value) {
                return fail(SQLITE_RANGE, std::string("no value for the parameter ") +
                                              (parameter ? parameter : "?") + " among the named arguments");
            }
            binder.bindValue(*value);
        }
    } else if (arguments.own) {
        arguments.own->bindTo(binder);
    } else {
        const std::size_t given = arguments.positionalCount();
        if (given != static_cast<std::size_t>(count)) {
            return failOnCount(count, given);
        }
        for (std::size_t index = 0; index < given; ++index) {
            binder.bindValue(arguments.positionalAt(index));
        }
    }
    if (binder.result() != SQLITE_OK) {
        return fail(binder.result(), sqlite3_errmsg(db_));
    }
    if (binder.bound() != count) {
        return failOnCount(count, static_cast<std::size_t>(binder.bound()));
    }
    return true;
}

bool SqliteDatabase::failOnCount(int count, std::size_t given) {
    return fail(SQLITE_RANGE, "the statement has " + std::to_string(count) + " parameters but " +
                                  std::to_string(given) + " arguments were given");
}

bool SqliteDatabase::beginTransaction() {
    return executeUpdate("BEGIN IMMEDIATE");
}

bool SqliteDatabase::commit() {
    return executeUpdate("COMMIT");
}

bool SqliteDatabase::rollback() {
    return executeUpdate("ROLLBACK");
}

bool SqliteDatabase::isInTransaction() const {
    return db_ && !sqlite3_get_autocommit(db_);
}

std::int64_t SqliteDatabase::lastInsertRowId() const {
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

bool SqliteDatabase::lastErrorIsFromTheDisk() const {
    const int primary = errorCode_ & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

int SqliteDatabase::changes() const {
    return db_ ? sqlite3_changes(db_) : 0;
}

bool SqliteDatabase::fail(int code, std::string message) {
    errorCode_ = code;
    errorMessage_ = std::move(message);
    systemError_ = db_ ? sqlite3_system_errno(db_) : 0;
    return false;
}

void SqliteDatabase::succeed() {
    if (errorCode_ != SQLITE_OK) {
        errorCode_ = SQLITE_OK;
        errorMessage_ = "not an error";
        systemError_ = 0;
    }
}

}  // namespace parlivo
