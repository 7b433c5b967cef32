#include "platform/core/OwnerOnlyHome.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parlivo {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kGroupAndOthers = 077;
constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

struct stat statusOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        throw fs::filesystem_error("cannot look at the folder", path,
                                   std::error_code(errno, std::generic_category()));
    }
    return status;
}

// A folder another user owns or may write in could be changed beneath the application: the
// files it holds would not be the user's alone.
void refuseUnlessOwnerOnly(const std::string& path, const std::string& what, const struct stat& status,
                           uid_t owner) {
    if (status.st_uid != owner) {
        throw HomeRefused(what + " " + path + " belongs to another user (uid " +
                          std::to_string(status.st_uid) + "); the home must be yours alone");
    }
    if ((status.st_mode & kWritableByOthers) != 0) {
        throw HomeRefused(what + " " + path + " can be written by other users (mode " +
                          octal(status.st_mode) + "); make it yours alone (chmod 700) or use another home");
    }
}

// Takes the group and other bits off one entry of the owner's. Opened without following a
// symbolic link, so the mode changed is the entry's own, whatever is put in its place meanwhile.
void tightenEntry(const fs::path& path, uid_t owner) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return;  // a symbolic link, or nothing the owner can open: left as it is
    }
    struct stat status {};
    if (::fstat(fd, &status) == 0 && status.st_uid == owner && (status.st_mode & kGroupAndOthers) != 0) {
        ::fchmod(fd, status.st_mode & 07700);
    }
    ::close(fd);
}

// Everything below the home, symbolic links not followed.
void tightenContents(const std::string& home, uid_t owner) {
    std::error_code error;
    for (fs::recursive_directory_iterator walk(home, fs::directory_options::skip_permission_denied, error),
         end;
         !error && walk != end; walk.increment(error)) {
        tightenEntry(walk->path(), owner);
    }
}

void makeOwnerOnly(const std::string& path, const struct stat& status) {
    if ((status.st_mode & kGroupAndOthers) != 0 && ::chmod(path.c_str(), status.st_mode & 07700) != 0) {
        throw fs::filesystem_error("cannot make the folder its owner's alone", path,
                                   std::error_code(errno, std::generic_category()));
    }
}

}  // namespace

void makeOwnerOnlyHome(const std::string& home, const std::vector<std::string>& folders, uid_t owner) {
    ::umask(kGroupAndOthers);
    // The folders made on the way to the home are looked at once made: another user may have
    // made one of them first.
    std::vector<fs::path> made;
    for (fs::path path(home); !path.empty() && !fs::exists(path) && path != path.parent_path();
         path = path.parent_path()) {
        made.push_back(path);
    }
    fs::create_directories(home);
    for (auto path = made.rbegin(); path != made.rend(); ++path) {
        if (*path != fs::path(home)) {
            refuseUnlessOwnerOnly(path->string(), "the folder", statusOf(path->string()), owner);
        }
    }
    const struct stat homeStatus = statusOf(home);
    refuseUnlessOwnerOnly(home, "the home folder", homeStatus, owner);
    // Every folder there is looked at before anything is made or changed: a refused home is left
    // as it was.
    for (const auto& folder : folders) {
        if (fs::exists(folder)) {
            refuseUnlessOwnerOnly(folder, "the folder", statusOf(folder), owner);
        }
    }
    for (const auto& folder : folders) {
        fs::create_directories(folder);
        const struct stat status = statusOf(folder);
        refuseUnlessOwnerOnly(folder, "the folder", status, owner);  // made by another meanwhile
        makeOwnerOnly(folder, status);
    }
    if ((homeStatus.st_mode & kGroupAndOthers) != 0) {
        // The home goes last: a walk cut short is taken up again at the next launch.
        tightenContents(home, owner);
        makeOwnerOnly(home, homeStatus);
    }
}

}  // namespace parlivo
