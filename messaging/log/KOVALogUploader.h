#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/im/ImError.h"

namespace parlivo {

// Zips the messaging logs and the messaging client's databases and uploads the zip to the
// messaging service's file storage. The zip lies in the temporary folder, readable by its owner
// only, while the upload runs, and is removed when it ends.
class KOVALogUploader {
  public:
    using Completion = std::function<void(const std::string& url, const std::optional<ImError>& error)>;

    // Zips `allFiles()` into a new `zipFilepath()` and uploads it; the upload's address or
    // error goes to the completion (on the main thread), when one is given. A zip that could not
    // be written is not uploaded: the completion gets kImErrorBadFile.
    void upload(Completion completion) const;
    // A new path in the temporary folder: "<UUID>.zip".
    static std::string zipFilepath();
    // Path to name in the zip: below the folder two levels above the client's log file, every
    // ".log" file by its name and every ".db" file as "<its folder's name>_<its name>"; then
    // the current file of every file logger of the application's logger, by its name.
    static std::map<std::string, std::string> allFiles();
};

}  // namespace parlivo
