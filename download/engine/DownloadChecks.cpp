/*
 * Stateless checks shared by the download services: which addresses can be used, which error codes
 * keep a download, and whether saved resume data can be read.
 */
#include "download/engine/DownloadChecks.h"

#include <system_error>

#include "platform/core/FileIo.h"
#include "platform/core/Text.h"
#include "platform/net/HttpError.h"

namespace parlivo::downloadchecks {

bool isUsableAddress(const std::string& address) {
    return address != "null" && !text::isBlank(address);
}

bool isInterruption(int code) {
    return code == kHttpErrorCancelled || code == kHttpErrorNotConnectedToInternet;
}

bool keepsWhatArrived(int code) {
    // Wider than isInterruption by one code, the lost connection.
    return isInterruption(code) || code == kHttpErrorNetworkConnectionLost;
}

std::optional<Data> readableResumeData(const std::string& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    // A read that throws system_error ends like a missing file, so callers have one case to
    // handle.
    try {
        const auto contents = fileio::readFile(path);
        if (contents && !contents->empty()) {
            return Data(contents->begin(), contents->end());
        }
    } catch (const std::system_error&) {
    }
    return std::nullopt;
}

}  // namespace parlivo::downloadchecks
