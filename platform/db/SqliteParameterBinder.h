#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Value.h"

struct sqlite3_stmt;

namespace parlivo {

// Binds a statement's parameters in order, from the first, each by its kind, and keeps the
// first failure (later binds are skipped). Texts and data are copied by SQLite only when the
// statement outlives the call that binds them (`copyValues`).
class SqliteParameterBinder {
  public:
    SqliteParameterBinder(sqlite3_stmt* statement, bool copyValues)
        : statement_(statement), copyValues_(copyValues) {}

    void bindNull();
    void bindInteger(std::int64_t value);
    void bindReal(double value);
    void bindText(std::string_view text);
    // null -> NULL, integers and unsigned integers -> INTEGER (unsigned ones keep their 64 bits),
    // doubles -> REAL, booleans -> 1 or 0, texts -> TEXT, binary data -> BLOB, lists and
    // dictionaries -> their JSON text.
    void bindValue(const Value& value);

    // The parameters bound so far.
    int bound() const { return position_; }
    // SQLITE_OK, or the result of the first bind that failed.
    int result() const { return result_; }

  private:
    // The position of the next parameter, none once a bind has failed.
    bool advance();
    void check(int result);

    sqlite3_stmt* statement_;
    bool copyValues_;
    int position_ = 0;
    int result_ = 0;
};

// Parameters a caller binds itself, in order, from where it keeps them (a record's
// properties), so that none becomes a dynamic value on the way.
class SqliteParameters {
  public:
    virtual void bindTo(SqliteParameterBinder& binder) const = 0;

  protected:
    ~SqliteParameters() = default;
};

}  // namespace parlivo
