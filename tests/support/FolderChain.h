#pragma once

#include <string>

namespace parlivo::testing {

// A chain of `depth` folders, each named "d" and held by the one before, below `folder` (made
// when missing), as an unpacked package or a careless tool can leave; answers the path of the
// deepest.
std::string makeFolderChain(const std::string& folder, int depth);

// Removes the chain and what its deepest folder holds, one folder at a time from the bottom up:
// std::filesystem::remove_all holds a descriptor per level, more than a process may have open.
void removeFolderChain(const std::string& folder, int depth);

}  // namespace parlivo::testing
