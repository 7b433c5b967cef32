#pragma once

#include <map>
#include <string>
#include <utility>

#include <sys/types.h>

namespace parlivo::testing {

// Each entry below `folder` (symbolic links as themselves) by its path relative to it: its inode
// and mode. Two equal maps say that nothing there was replaced, made, removed or re-moded.
std::map<std::string, std::pair<ino_t, mode_t>> entriesBelow(const std::string& folder);

// A database as the application keeps it (a write-ahead log beside it, closed), at `path` (its
// folders made), holding `rows` rows of `bytes` zero bytes each in a table T.
void makeDatabase(const std::string& path, int rows, int bytes);

// The rows of the table T of the database at `path`; -1 when it cannot be read.
int rowsOf(const std::string& path);

}  // namespace parlivo::testing
