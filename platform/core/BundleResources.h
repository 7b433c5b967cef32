#pragma once

#include <string>
#include <vector>

namespace parlivo {

// The paths of the files in a folder of the application's resources (Sandbox::bundlePath()),
// ordered by name; none when there is no such folder. Subfolders are not entered.
std::vector<std::string> pathsForResourcesInDirectory(const std::string& folder);

}  // namespace parlivo
