#include "bench/BenchSandbox.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include <stdlib.h>

#include "platform/core/Sandbox.h"

namespace parlivo::bench {

namespace {

std::vector<std::string>& foldersToRemove() {
    static std::vector<std::string> folders;
    return folders;
}

}  // namespace

std::string makeTemporaryFolder(const std::string& name) {
    std::string pattern = "/tmp/parlivo-bench-" + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    // The list is made before the handler is registered, so it is destroyed after the handler ran.
    foldersToRemove().push_back(pattern);
    static std::once_flag registered;
    std::call_once(registered, [] {
        std::atexit([] {
            std::error_code ignored;
            for (const auto& folder : foldersToRemove()) {
                std::filesystem::remove_all(folder, ignored);
            }
        });
    });
    return pattern;
}

bool setUpTemporarySandbox(const std::string& name) {
    const std::string folder = makeTemporaryFolder(name);
    if (folder.empty()) {
        return false;
    }
    Sandbox::setUp(folder);
    return true;
}

}  // namespace parlivo::bench
