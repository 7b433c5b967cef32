/*
 * Answers where the sandbox's standard folders are, asking Sandbox anew on each call and keeping
 * no state, and makes two kinds of change to the file system: creating a folder and marking an
 * item as excluded from backups.
 */
#include "foundation/store/DirectoryUtil.h"

#include <filesystem>

#include <sys/xattr.h>

#include "platform/core/Sandbox.h"

namespace parlivo {

namespace {
constexpr const char* kSkipBackupAttribute = "user.parlivo.skip-backup";
}

std::string DirectoryUtil::bundlePath() {
    return Sandbox::bundlePath();
}

std::string DirectoryUtil::appPath() {
    return Sandbox::current().applicationPath();
}

std::string DirectoryUtil::docPath() {
    return Sandbox::current().cachesPath();
}

std::string DirectoryUtil::libPrefPath() {
    return Sandbox::current().libraryPath() + "/Preference";
}

std::string DirectoryUtil::libCachePath() {
    return Sandbox::current().libraryPath() + "/Caches";
}

std::string DirectoryUtil::tmpPath() {
    return Sandbox::current().tmpPath();
}

bool DirectoryUtil::touch(const std::string& path) {
    std::error_code error;
    // A dangling link counts as something that exists: it is left alone too.
    if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found) {
        return false;
    }
    // Also false when the folder appeared since the test above, as create_directories answers true
    // just for a folder it made itself.
    return std::filesystem::create_directories(path, error) && !error;
}

bool DirectoryUtil::addSkipBackupAttributeToItemAtPath(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return false;
    }
    const char value = '1';
    // Flags of 0 create or replace the attribute, so marking an item twice works.
    return setxattr(path.c_str(), kSkipBackupAttribute, &value, sizeof value, 0) == 0;
}

}  // namespace parlivo
