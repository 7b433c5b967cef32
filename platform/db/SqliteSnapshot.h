#pragma once

#include <string>

namespace parlivo {

enum class SnapshotOutcome {
    Replaced,    // copied by SQLite
    CopiedAsIs,  // SQLite cannot read it whole (not a database, or damaged): its bytes were copied
    InUse,       // another connection is open on it: nothing was changed
};

// Gives the database at `path` a new inode, its owner's alone, holding what the database holds,
// so that a descriptor opened on the old one reads nothing written after. It is copied only while
// no other connection, of any process, is open on it, and kept so until the copy is in place: the
// connection that copies takes SQLite's exclusive lock at its first read (in WAL mode no other
// connection can be open meanwhile; a process that keeps one open holds a lock the exclusive one
// waits for) and keeps it until it closes. What a write-ahead log beside it holds is first written
// into it and the log removed; SQLite's backup then copies it page by page, and the copy (made
// with fileio::createCopyBeside) is renamed over it. A file SQLite cannot read whole is given its
// new inode with its bytes as they are (fileio::replaceWithOwnerOnlyCopy), its log left beside
// it: the stores' own handling of a damaged database takes it from there. Throws
// std::system_error naming the file when it cannot be copied.
SnapshotOutcome replaceWithOwnerOnlySnapshot(const std::string& path);

}  // namespace parlivo
