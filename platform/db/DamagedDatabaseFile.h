#pragma once

#include <memory>
#include <string>

namespace parlivo {

class SqliteQueue;

// Opens a database file. A file that SQLite cannot read as a database (not one, or damaged) is
// kept beside it under its name with the date ("Parlivo.db" becomes
// "Parlivo-damaged-2026-03-02-100000.db") and a fresh database is made in its place, with one
// warning saying so: the application stores again instead of storing nothing. None when no
// database can be opened (logged).
std::shared_ptr<SqliteQueue> openDatabaseReplacingDamagedFile(const std::string& path);

}  // namespace parlivo
