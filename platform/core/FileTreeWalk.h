#pragma once

#include <functional>
#include <string>

#include <sys/stat.h>

namespace parlivo {

// An entry walkFileTree meets.
struct WalkedEntry {
    const std::string& path;    // the walked folder joined with the names below it
    const struct stat& status;  // its own: a symbolic link's is the link's
    int folder;                 // a descriptor of the folder that holds it, open while it is visited
    const char* name;           // its name in that folder
};

// Calls `visit` for every entry below `folder`, a folder before what it holds, but for the names at
// `folder`'s top for which `takenAtTop` answers false: those are neither visited nor walked. Symbolic links
// are not followed, neither the ones below nor `folder` itself: a link is visited as the link it is. A folder
// is visited with the status of the folder then opened, and that open folder is the one walked, so what is
// walked is what was looked at even when an entry is swapped meanwhile. However deep the tree, the walk holds
// two descriptors at most (the visit's own aside): it reads a folder's names, leaves the folder for each
// folder in it and comes back through "..", checked to be the folder it left. Entries that go away during the
// walk are passed over; any other failure, and a folder moved away while it was walked, throws
// std::filesystem::filesystem_error naming the entry.
void walkFileTree(const std::string& folder, const std::function<bool(const char* name)>& takenAtTop,
                  const std::function<void(const WalkedEntry& entry)>& visit);

}  // namespace parlivo
