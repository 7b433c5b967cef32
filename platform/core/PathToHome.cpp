#include "platform/core/PathToHome.h"

#include <cerrno>
#include <deque>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/HomeRefused.h"

namespace parlivo {

namespace fs = std::filesystem;

namespace {

constexpr uid_t kRoot = 0;
// As the kernel allows when it resolves a path.
constexpr int kMostLinks = 40;

[[noreturn]] void cannotFollow(const char* what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// Runs a reentrant look-up in the user or group database with `buffer` (which the entry found
// points into) grown until it is large enough; answers the look-up's error, 0 when it succeeded.
template <typename LookUp>
int lookUp(std::vector<char>& buffer, const LookUp& look) {
    constexpr std::size_t kLargest = 1 << 20;
    for (buffer.resize(4096);; buffer.resize(buffer.size() * 2)) {
        const int error = look();
        if (error != ERANGE || buffer.size() >= kLargest) {
            return error;
        }
    }
}

// A group the owner has to themselves: the group database names no member of it but the owner,
// and no other user has it as primary group. A group the databases cannot tell of is not. Looked
// up only for a folder above the home that its group can write, which few homes have.
bool isOwnersOwnGroup(gid_t gid, uid_t owner) {
    std::vector<char> userBuffer;
    passwd user{};
    passwd* foundUser = nullptr;
    if (lookUp(userBuffer,
               [&] {
                   return ::getpwuid_r(owner, &user, userBuffer.data(), userBuffer.size(), &foundUser);
               }) != 0 ||
        foundUser == nullptr) {
        return false;
    }
    std::vector<char> groupBuffer;
    group entry{};
    group* foundGroup = nullptr;
    if (lookUp(groupBuffer,
               [&] {
                   return ::getgrgid_r(gid, &entry, groupBuffer.data(), groupBuffer.size(), &foundGroup);
               }) != 0 ||
        foundGroup == nullptr) {
        return false;
    }
    for (char** member = entry.gr_mem; *member != nullptr; ++member) {
        if (std::string_view(*member) != user.pw_name) {
            return false;
        }
    }
    bool alone = true;
    std::vector<char> otherBuffer;
    ::setpwent();
    for (;;) {
        passwd other{};
        passwd* next = nullptr;
        const int error = lookUp(
            otherBuffer, [&] { return ::getpwent_r(&other, otherBuffer.data(), otherBuffer.size(), &next); });
        if (error != 0 || next == nullptr) {
            alone = alone && error == ENOENT;  // the end of the database, not a failure to read it
            break;
        }
        if (other.pw_gid == gid && other.pw_uid != owner) {
            alone = false;
            break;
        }
    }
    ::endpwent();
    return alone;
}

// A folder above the home: another user who may move what is in it could put a home of theirs in
// the home's place.
void refuseUnlessSafeAbove(const fs::path& folder, const struct stat& status, uid_t owner) {
    if (status.st_uid != owner && status.st_uid != kRoot) {
        throw HomeRefused("the folder " + folder.string() + " above the home belongs to another user (uid " +
                          std::to_string(status.st_uid) +
                          "), who could move the home away; use another home");
    }
    if ((status.st_mode & S_ISVTX) != 0) {
        return;
    }
    if ((status.st_mode & S_IWOTH) != 0) {
        throw HomeRefused("the folder " + folder.string() +
                          " above the home can be written by other users (mode " + octalMode(status.st_mode) +
                          "); use another home, or let only owners move what is in it (chmod +t)");
    }
    if ((status.st_mode & S_IWGRP) != 0 && !isOwnersOwnGroup(status.st_gid, owner)) {
        throw HomeRefused("the folder " + folder.string() +
                          " above the home can be written by its group (gid " +
                          std::to_string(status.st_gid) + ", mode " + octalMode(status.st_mode) +
                          "), which is not yours alone; use another home, or let only owners move what is "
                          "in it (chmod +t)");
    }
}

void refuseUnlessSafeLink(const fs::path& link, const struct stat& status, bool isHome, uid_t owner) {
    if (isHome && status.st_uid != owner) {
        throw HomeRefused("the home folder's symbolic link " + link.string() +
                          " belongs to another user (uid " + std::to_string(status.st_uid) +
                          "); the home must be yours alone: name the folder it leads to as the home, or "
                          "use another home");
    }
    if (status.st_uid != owner && status.st_uid != kRoot) {
        throw HomeRefused(
            "the symbolic link " + link.string() + " on the way to the home belongs to another user (uid " +
            std::to_string(status.st_uid) + "), who could point it elsewhere; use another home");
    }
}

// The names of a path, "." and empty ones left out.
std::deque<std::string> namesOf(const fs::path& path) {
    std::deque<std::string> names;
    for (const auto& name : path.relative_path()) {
        if (!name.empty() && name != ".") {
            names.push_back(name.string());
        }
    }
    return names;
}

// `path` with the names not yet followed, as they are.
fs::path joined(fs::path path, const std::deque<std::string>& names) {
    for (const auto& name : names) {
        path /= name;
    }
    return path;
}

struct stat lookAt(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        cannotFollow("cannot look at the folder", path, errno);
    }
    return status;
}

}  // namespace

std::string resolvePathToHome(const std::string& home, uid_t owner) {
    const fs::path root("/");
    refuseUnlessSafeAbove(root, lookAt(root), owner);
    std::deque<std::string> names = namesOf(fs::absolute(home));
    fs::path resolved = root;
    for (int links = 0; !names.empty();) {
        const std::string name = std::move(names.front());
        names.pop_front();
        if (name == "..") {
            resolved = resolved.parent_path();
            continue;
        }
        const fs::path path = resolved / name;
        const bool isHome = names.empty();
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                cannotFollow("cannot look at the folder", path, errno);
            }
            // The rest is made, and looked at once made.
            resolved = joined(path, names);
            break;
        }
        if (S_ISLNK(status.st_mode)) {
            refuseUnlessSafeLink(path, status, isHome, owner);
            if (++links > kMostLinks) {
                cannotFollow("cannot follow the path to the home", home, ELOOP);
            }
            const fs::path target = fs::read_symlink(path);
            auto targetNames = namesOf(target);
            names.insert(names.begin(), targetNames.begin(), targetNames.end());
            if (target.is_absolute()) {
                resolved = root;
            }
            continue;
        }
        resolved = path;
        if (isHome) {
            break;
        }
        if (!S_ISDIR(status.st_mode)) {
            // Making the home there fails, naming it.
            resolved = joined(path, names);
            break;
        }
        refuseUnlessSafeAbove(path, status, owner);
    }
    return resolved.string();
}

}  // namespace parlivo
