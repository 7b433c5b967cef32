/*
 * Each bind takes the next position from advance(), hands its value to SQLite there and stores the
 * result code through check(). A caller can therefore bind a whole row without testing each step
 * and read result() once at the end. bindValue() picks the kind of bind from the dynamic value's
 * type.
 */
#include "platform/db/SqliteParameterBinder.h"

#include <sqlite3.h>

namespace parlivo {

// SQLite numbers parameters from 1, so the position is raised before the bind. A failed bind has
// already been counted: bound() tells the number of good binds only while result() is SQLITE_OK.
bool SqliteParameterBinder::advance() {
    if (result_ != SQLITE_OK) {
        return false;
    }
    ++position_;
    return true;
}

// Called only after advance() has returned true, so it never overwrites an earlier failure.
void SqliteParameterBinder::check(int result) {
    result_ = result;
}

void SqliteParameterBinder::bindNull() {
    if (advance()) {
        check(sqlite3_bind_null(statement_, position_));
    }
}

void SqliteParameterBinder::bindInteger(std::int64_t value) {
    if (advance()) {
        check(sqlite3_bind_int64(statement_, position_, value));
    }
}

void SqliteParameterBinder::bindReal(double value) {
    if (advance()) {
        check(sqlite3_bind_double(statement_, position_, value));
    }
}

void SqliteParameterBinder::bindText(std::string_view text) {
    if (advance()) {
        // With SQLITE_STATIC, SQLite reads the caller's bytes in place: they must stay alive and
        // unchanged until the statement has run.
        check(sqlite3_bind_text64(statement_, position_, text.data(), text.size(),
                                  copyValues_ ? SQLITE_TRANSIENT : SQLITE_STATIC, SQLITE_UTF8));
    }
}

void SqliteParameterBinder::bindValue(const Value& value) {
    switch (value.type()) {
        case Value::value_t::null:
        // A discarded value still takes up a parameter, so the values after it keep their
        // positions.
        case Value::value_t::discarded:
            bindNull();
            break;
        case Value::value_t::boolean:
            bindInteger(value.get_ref<const Value::boolean_t&>() ? 1 : 0);
            break;
        case Value::value_t::number_integer:
            bindInteger(value.get_ref<const Value::number_integer_t&>());
            break;
        case Value::value_t::number_unsigned:
            // The bits are kept, not the number: 18446744073709551615 is stored as -1, and a
            // reader has to cast it back to unsigned.
            bindInteger(static_cast<std::int64_t>(value.get_ref<const Value::number_unsigned_t&>()));
            break;
        case Value::value_t::number_float:
            bindReal(value.get_ref<const Value::number_float_t&>());
            break;
        case Value::value_t::string:
            bindText(value.get_ref<const std::string&>());
            break;
        case Value::value_t::binary:
            if (advance()) {
                const auto& bytes = value.get_binary();
                // Empty data is an empty blob, not NULL (a null pointer would bind NULL).
                static const std::uint8_t kNoBytes = 0;
                check(sqlite3_bind_blob64(statement_, position_, bytes.empty() ? &kNoBytes : bytes.data(),
                                          bytes.size(), copyValues_ ? SQLITE_TRANSIENT : SQLITE_STATIC));
            }
            break;
        case Value::value_t::array:
        case Value::value_t::object:
            // The text is made here and gone after the call: SQLite always keeps its own copy.
            if (advance()) {
                const std::string text = value.dump();
                check(sqlite3_bind_text64(statement_, position_, text.data(), text.size(), SQLITE_TRANSIENT,
                                          SQLITE_UTF8));
            }
            break;
    }
}

}  // namespace parlivo
