/*
 * Builds the paths of the messaging folders and makes the folders on the way. Each level rests on
 * the one above: a file path asks for its resource folder, that asks for the account's folder, and
 * that asks for the application's folder. An empty text from the account level travels back up
 * through these calls, so callers test the result for emptiness. Only the application's folder is
 * cached; the account is read again on each call, so the paths follow a change of login.
 */
#include "messaging/util/KOVAFileLocationHelper.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include <spdlog/spdlog.h>

#include "foundation/store/DirectoryUtil.h"
#include "messaging/config/KOVADemoConfig.h"
#include "platform/core/Device.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Text.h"
#include "platform/im/ImClient.h"

namespace parlivo {

namespace {
// The application folder, once made.
struct AppDocumentPath {
    // Guards `path`, which several threads may ask for at once.
    std::mutex mutex;
    std::string path;
};

// Folder creation errors are not reported: the caller's file operations fail later.
void createFolder(const std::string& path) {
    // Passing an error code selects the overload that reports failure through it and not by a
    // filesystem exception.
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
}
}  // namespace

std::string KOVAFileLocationHelper::getAppDocumentPath() {
    const auto cached = SingleInstance<AppDocumentPath>::get();
    // Held until the folder is made, so two first callers cannot both create it. The mutex is not
    // recursive: nothing called below may call getAppDocumentPath() again.
    std::lock_guard lock(cached->mutex);
    if (cached->path.empty()) {
        const auto path = text::format("%s/%s/", Sandbox::current().documentsPath().c_str(),
                                       KOVADemoConfig::sharedConfig()->appKey().c_str());
        // The backup exclusion is set just when the folder is new; one left by an earlier run is
        // used as it is.
        if (!std::filesystem::exists(path)) {
            createFolder(path);
            addSkipBackupAttributeToItemAtURL(path);
        }
        // From here on the application key is not read again, so a later change of key does not
        // move the folder.
        cached->path = path;
    }
    return cached->path;
}

std::string KOVAFileLocationHelper::userDirectory() {
    const auto account = ImClient::instance()->loginService()->currentAccount();
    if (account.empty()) {
        spdlog::error("Error: Get User Directory While UserID Is Empty");
        return {};
    }
    // The account names one folder inside the application's: never a path that leaves it.
    if (account.find('/') != std::string::npos || account.find("..") != std::string::npos) {
        spdlog::error("Error: Get User Directory For An Account That Is Not A Folder Name");
        return {};
    }
    // The application's path already ends in "/", so account "u1" under "/docs/key/" gives
    // "/docs/key/u1/".
    const auto path = text::format("%s%s/", getAppDocumentPath().c_str(), account.c_str());
    createFolder(path);
    return path;
}

std::string KOVAFileLocationHelper::resourceDir(const std::string& name) {
    const auto user = userDirectory();
    if (user.empty()) {
        return {};
    }
    // `user` ends in "/" and the result does not, which is why filepathForDir_filename adds its
    // own separator.
    const auto path = user + name;
    createFolder(path);
    return path;
}

std::string KOVAFileLocationHelper::filepathForImage(const std::string& filename) {
    return filepathForDir_filename("image", filename);
}

std::string KOVAFileLocationHelper::filepathForVideo(const std::string& filename) {
    return filepathForDir_filename("video", filename);
}

std::string KOVAFileLocationHelper::filepathForDir_filename(const std::string& dirname,
                                                            const std::string& filename) {
    const auto folder = resourceDir(dirname);
    return folder.empty() ? std::string() : folder + "/" + filename;
}

std::string KOVAFileLocationHelper::genFilenameWithExt(const std::string& ext) {
    auto name = Device::makeUuid();
    // A UUID's 36 characters include 4 hyphens; dropping them leaves 32.
    std::erase(name, '-');
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    return ext.empty() ? name : name + "." + ext;
}

std::string KOVAFileLocationHelper::getAppTempPath() {
    return Sandbox::current().tmpPath();
}

bool KOVAFileLocationHelper::addSkipBackupAttributeToItemAtURL(const std::string& path) {
    if (DirectoryUtil::addSkipBackupAttributeToItemAtPath(path)) {
        return true;
    }
    // Saved at once, because the string and logging work below may overwrite errno.
    const auto error = errno;
    auto item = path;
    // A path ending in "/" has an empty filename(), so "/docs/key/" is cut to "/docs/key" to log
    // "key". The size test keeps a lone "/".
    while (item.size() > 1 && item.back() == '/') {
        item.pop_back();
    }
    spdlog::error("Error excluding {} from backup {}", std::filesystem::path(item).filename().string(),
                  std::strerror(error));
    return false;
}

}  // namespace parlivo
