#pragma once

#include <memory>
#include <string>

#include "platform/db/SqliteQueue.h"

namespace parlivo {

// Opens a database file. A file that SQLite cannot read as a database (not one, or damaged) is
// kept beside it under its name with the date ("Parlivo.db" becomes
// "Parlivo-damaged-2026-03-02-100000.db") and a fresh database is made in its place, with one
// warning saying so ("<subject> <path> was damaged …", the subject naming what the file holds):
// the application stores again instead of storing nothing. `setAside`, when given, learns
// whether the file was set aside. None when no database can be opened (logged); `failure`, when
// given, then learns why.
std::shared_ptr<SqliteQueue> openDatabaseReplacingDamagedFile(const std::string& path,
                                                              const std::string& subject = "The database",
                                                              bool* setAside = nullptr,
                                                              SqliteQueue::OpenFailure* failure = nullptr);

}  // namespace parlivo
