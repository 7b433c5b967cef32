#pragma once

#include <map>
#include <string>

namespace parlivo::testing {

// Writes `bytes` to `path`, making its folders.
void writeTestFile(const std::string& path, const std::string& bytes);
std::string readTestFile(const std::string& path);

// Everything below `folder`: relative path to contents, folders as "<path>/" to "". Symbolic
// links read as "-> <target>". Empty for a missing folder.
std::map<std::string, std::string> treeOf(const std::string& folder);

// Incompressible bytes, the same for the same seed.
std::string noise(std::size_t size, unsigned seed);

}  // namespace parlivo::testing
