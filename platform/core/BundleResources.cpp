/*
 * Lists the regular files directly inside a bundle folder as sorted full paths. Opening a missing
 * folder sets the error code and yields an empty list.
 */
#include "platform/core/BundleResources.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Sandbox.h"

namespace parlivo {

std::vector<std::string> pathsForResourcesInDirectory(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::path(Sandbox::bundlePath()) / folder, error)) {
        if (entry.is_regular_file(error)) {
            paths.push_back(entry.path().string());
        }
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace parlivo
