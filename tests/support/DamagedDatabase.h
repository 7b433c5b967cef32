#pragma once

#include <string>

namespace parlivo::testing {

// Overwrites the SQLite file at `path` and its -wal and -shm in place with bytes that are no
// database, as a failing disk or another program would, under the connections that have them
// open: their next transaction finds the files unreadable (SQLITE_NOTADB), though the disk has
// room. Nothing is truncated, so a connection's mapping of the -shm stays valid.
void damageDatabaseInPlace(const std::string& path);

}  // namespace parlivo::testing
