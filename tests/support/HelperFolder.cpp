/*
 * Points the process's helper folder at the build's helpers or at a test's own script.
 */
#include "tests/support/HelperFolder.h"

#include <filesystem>

#include "platform/core/FileIo.h"
#include "platform/core/HelperProcess.h"

namespace parlivo::testing {

void useTheBuiltHelpers() {
    setHelperFolderForTesting(PARLIVO_HELPERS_BUILT_IN);
}

FakeHelper::FakeHelper(const std::string& folder, const std::string& name, const std::string& script)
    : path_(folder + "/" + name) {
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    fileio::writeFileAtomically(path_, "#!/bin/sh\n" + script, 0700);
    setHelperFolderForTesting(folder);
}

// Goes back to the build's folder, not to the one set before, and leaves the script on disk.
FakeHelper::~FakeHelper() {
    useTheBuiltHelpers();
}

}  // namespace parlivo::testing
