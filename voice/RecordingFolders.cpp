/*
 * Joins folder names into the two paths for voice recordings.
 */
#include "voice/RecordingFolders.h"

#include "library/BookPackageFiles.h"
#include "platform/core/Sandbox.h"

namespace parlivo::recordingfolders {

std::optional<std::string> bestRecordingsFolder(const std::string& bookCode, const std::string& moduleName) {
    // The suffix has no leading slash, so the module path must end in one.
    const auto moduleFolder = BookPackageFiles::unitFolderPath(bookCode, moduleName);
    return moduleFolder ? std::optional(*moduleFolder + "yypc/") : std::nullopt;
}

std::string workingRecordingsFolder() {
    return Sandbox::current().cachesPath() + "/mscRecord";
}

}  // namespace parlivo::recordingfolders
