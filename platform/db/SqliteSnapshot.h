#pragma once

#include <string>

namespace parlivo {

enum class SnapshotOutcome {
    Replaced,
    NotADatabase,  // SQLite cannot read the file as a database: nothing was changed
    InUse,         // another connection writes it, or holds it locked: nothing was changed
};

// Gives the database at `path` a new inode, its owner's alone, holding what the database holds,
// so that a descriptor opened on the old one reads nothing written after. SQLite copies it itself,
// under its own lock, so that no writer of another process can tear the copy: what a
// write-ahead log beside it holds is first written into it, then SQLite's backup copies it page by
// page from one read transaction, still held while the copy (made with fileio::createCopyBeside)
// is renamed over it. Throws std::system_error naming the file when it cannot be copied.
SnapshotOutcome replaceWithOwnerOnlySnapshot(const std::string& path);

}  // namespace parlivo
