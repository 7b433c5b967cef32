#pragma once

#include <functional>
#include <string>

#include <sys/stat.h>

namespace parlivo {

// Calls `visit` with the path (`folder` joined with the names below it) and the status of every
// entry below `folder`, a folder before what it holds. Symbolic links are not followed, neither
// the ones below nor `folder` itself: a link is visited as the link it is. A folder is visited
// with the status of the folder then opened and walked, so what is walked is what was looked at
// even when an entry is swapped meanwhile. Entries that go away during the walk are passed over;
// any other failure throws std::filesystem::filesystem_error naming the path.
void walkFileTree(const std::string& folder,
                  const std::function<void(const std::string& path, const struct stat& status)>& visit);

}  // namespace parlivo
