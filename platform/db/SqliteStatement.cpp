#include "platform/db/SqliteStatement.h"

#include <algorithm>
#include <cctype>

#include <sqlite3.h>

namespace parlivo {

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(handle_);
}

void SqliteStatement::reset() {
    sqlite3_reset(handle_);
    sqlite3_clear_bindings(handle_);
    inUse_ = false;
}

const std::vector<std::string>& SqliteStatement::lowerCaseColumnNames() {
    if (!namesRead_) {
        const int count = sqlite3_column_count(handle_);
        for (int i = 0; i < count; ++i) {
            std::string name = sqlite3_column_name(handle_, i);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            columnNames_.push_back(std::move(name));
        }
        namesRead_ = true;
    }
    return columnNames_;
}

}  // namespace parlivo
