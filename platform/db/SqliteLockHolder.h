#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

namespace parlivo {

// A process with a connection to a database.
struct DatabaseHolder {
    pid_t pid = 0;              // 0 when the process is not in this one's view (another PID namespace)
    std::string command;        // its name, as the system gives it ("sqlite3"); empty when unknown
    std::optional<uid_t> user;  // the user it runs as, when in view
};

// Another process's connection to the SQLite database at `path`, told by the locks SQLite takes:
// on the database file while a connection reads or writes it (and, in WAL mode, for as long as it
// is open), and on the shared-memory file beside it. Whoever the process is, and whether or not
// its /proc can be read, its locks show. Looks only: no lock is taken and nothing is changed.
// The files are opened, and a close lets go of every lock this process holds on a file: asked only
// where no connection of this process is open on the database (the home, before any store opens).
std::optional<DatabaseHolder> otherConnectionTo(const std::string& path);

}  // namespace parlivo
