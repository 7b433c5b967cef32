#include "platform/core/OwnerOnlyHome.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/FileTreeWalk.h"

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

[[noreturn]] void cannotLookAt(const std::string& path) {
    throw fs::filesystem_error("cannot look at the folder", path,
                               std::error_code(errno, std::generic_category()));
}

struct stat statusOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        cannotLookAt(path);
    }
    return status;
}

std::string kindOf(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        return "the folder";
    }
    if (S_ISREG(status.st_mode)) {
        return "the file";
    }
    return S_ISLNK(status.st_mode) ? "the symbolic link" : "the entry";
}

// An entry another user owns or may write in could be changed beneath the application: what it
// holds would not be the user's alone. A link's own mode means nothing (it is always 0777); who
// may replace it is a matter of the folder it is in.
void refuseUnlessOwnerOnly(const std::string& path, const std::string& what, const struct stat& status,
                           uid_t owner) {
    if (status.st_uid != owner) {
        throw HomeRefused(what + " " + path + " belongs to another user (uid " +
                          std::to_string(status.st_uid) + "); the home must be yours alone");
    }
    if (!S_ISLNK(status.st_mode) && (status.st_mode & kWritableByOthers) != 0) {
        throw HomeRefused(what + " " + path + " can be written by other users (mode " +
                          octal(status.st_mode) + "); make it yours alone (chmod " +
                          (S_ISDIR(status.st_mode) ? "700" : "600") + ") or use another home");
    }
}

// The databases the application keeps (Parlivo.db, notification.db, service.sqlite and the
// clients' stores) and the files SQLite keeps beside them.
bool isDatabaseFile(std::string_view name) {
    for (const std::string_view companion : {"-wal", "-shm", "-journal"}) {
        if (name.ends_with(companion)) {
            name.remove_suffix(companion.size());
            break;
        }
    }
    return name.ends_with(".db") || name.ends_with(".sqlite");
}

// Everything below the home, links not followed. A database with a second hard link can be read
// and changed through that link, wherever it is, whatever is done to the home's folders.
void refuseUnlessAllOwnerOnly(const std::string& home, uid_t owner) {
    walkFileTree(home, [owner](const std::string& path, const struct stat& status) {
        refuseUnlessOwnerOnly(path, kindOf(status), status, owner);
        if (S_ISREG(status.st_mode) && status.st_nlink > 1 &&
            isDatabaseFile(fs::path(path).filename().native())) {
            throw HomeRefused("the database file " + path + " has " + std::to_string(status.st_nlink) +
                              " hard links, so it can be reached from outside the home; keep a copy "
                              "of it in its place (cp then mv) or use another home");
        }
    });
}

// Any user who may write in a folder above the home could move the home away and put one of
// theirs in its place; in a sticky folder (as /tmp) only an entry's owner may move it. A folder
// its group may write is left be: with a group of one's own (umask 002) that is every folder the
// user makes. Looks at the folders above `path` that exist, each as the real folder its path names.
void refuseOpenFoldersAbove(const fs::path& path) {
    fs::path existing = fs::absolute(path).parent_path();
    while (!fs::exists(existing) && existing != existing.parent_path()) {
        existing = existing.parent_path();
    }
    for (fs::path folder = fs::canonical(existing);; folder = folder.parent_path()) {
        const struct stat status = statusOf(folder.string());
        if ((status.st_mode & S_IWOTH) != 0 && (status.st_mode & S_ISVTX) == 0) {
            throw HomeRefused("the folder " + folder.string() +
                              " above the home can be written by other users (mode " + octal(status.st_mode) +
                              "); use another home, or let only owners move what is in it (chmod +t)");
        }
        if (folder == folder.parent_path()) {
            return;
        }
    }
}

// Takes the group and other bits off one entry of the owner's. Opened without following a
// symbolic link, so the mode changed is the entry's own, whatever is put in its place meanwhile.
void tightenEntry(const std::string& path, uid_t owner) {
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

void makeOwnerOnly(const std::string& path, const struct stat& status) {
    if ((status.st_mode & kGroupAndOthers) != 0 && ::chmod(path.c_str(), status.st_mode & 07700) != 0) {
        throw fs::filesystem_error("cannot make the folder its owner's alone", path,
                                   std::error_code(errno, std::generic_category()));
    }
}

// The folder the home names. A home that is a symbolic link must be the user's own link; it is
// resolved here, once, and the folder it leads to is the one looked at.
std::string resolvedHome(const std::string& home, uid_t owner) {
    struct stat status {};
    if (::lstat(home.c_str(), &status) != 0) {
        cannotLookAt(home);
    }
    if (!S_ISLNK(status.st_mode)) {
        return home;
    }
    refuseUnlessOwnerOnly(home, "the home folder's symbolic link", status, owner);
    const fs::path resolved = fs::canonical(home);
    refuseOpenFoldersAbove(resolved);
    return resolved.string();
}

}  // namespace

void makeOwnerOnlyHome(const std::string& home, const std::vector<std::string>& folders, uid_t owner) {
    ::umask(kGroupAndOthers);
    refuseOpenFoldersAbove(home);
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
    const std::string folder = resolvedHome(home, owner);
    const struct stat homeStatus = statusOf(folder);
    refuseUnlessOwnerOnly(folder, "the home folder", homeStatus, owner);
    // Everything there is looked at before anything is made or changed: a refused home is left
    // as it was.
    refuseUnlessAllOwnerOnly(folder, owner);
    for (const auto& path : folders) {
        fs::create_directories(path);
        const struct stat status = statusOf(path);
        refuseUnlessOwnerOnly(path, "the folder", status, owner);  // made by another meanwhile
        makeOwnerOnly(path, status);
    }
    if ((homeStatus.st_mode & kGroupAndOthers) != 0) {
        // The home goes last: a walk cut short is taken up again at the next launch.
        walkFileTree(folder,
                     [owner](const std::string& path, const struct stat&) { tightenEntry(path, owner); });
        makeOwnerOnly(folder, homeStatus);
    }
}

}  // namespace parlivo
