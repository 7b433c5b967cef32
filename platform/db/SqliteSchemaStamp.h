#pragma once

#include <cstdint>
#include <string_view>

#include "platform/db/SqliteDatabase.h"

namespace parlivo {

// A stamp of the statements that make a database's tables, kept in the file's user version: an
// opening that finds its own stamp there skips making the tables again (parsing every
// statement). Never 0, the version of a file nothing stamped. The same statements give the
// same stamp in every build.
std::int32_t sqliteSchemaStamp(std::string_view statements);
// The stamp the file holds (0 for none).
std::int32_t storedSqliteSchemaStamp(SqliteDatabase& db);
bool storeSqliteSchemaStamp(SqliteDatabase& db, std::int32_t stamp);

}  // namespace parlivo
