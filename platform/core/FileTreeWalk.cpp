#include "platform/core/FileTreeWalk.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>

#include "platform/core/Descriptor.h"

namespace parlivo {

namespace {

using Visit = std::function<void(const WalkedEntry& entry)>;
using TakenAtTop = std::function<bool(const char* name)>;

constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

[[noreturn]] void cannotWalk(const char* what, const std::string& path, int error) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

bool sameEntry(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

// The names in the folder open as `fd`, read through a descriptor of their own that is closed
// before anything is visited (a visit may add to the folder).
std::vector<std::string> namesIn(int fd, const std::string& path) {
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    const std::unique_ptr<DIR, DirectoryCloser> directory(copy < 0 ? nullptr : ::fdopendir(copy));
    if (!directory) {
        const int error = errno;
        if (copy >= 0) {
            ::close(copy);
        }
        cannotWalk("cannot read the folder", path, error);
    }
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(directory.get());
        if (entry == nullptr) {
            if (errno != 0) {
                cannotWalk("cannot read the folder", path, errno);
            }
            return names;
        }
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
}

// A folder on the way down: the folders in it are walked one after the other, each left for the
// next through this one.
struct Level {
    std::string path;
    struct stat status;
    std::vector<std::string> folders;
    std::size_t next = 0;
};

// Visits what the folder open as `fd` holds (of the names `taken` answers true for, when given),
// each entry looked at where it is, so that no path is resolved again and no link on the way is
// followed; answers the names of the folders in it, to be opened and walked after.
Level visitFolder(int fd, std::string path, const struct stat& status, const Visit& visit,
                  const TakenAtTop* taken = nullptr) {
    Level level{std::move(path), status, {}};
    for (auto& name : namesIn(fd, level.path)) {
        if (taken && !(*taken)(name.c_str())) {
            continue;
        }
        const std::string entryPath = level.path + "/" + name;
        struct stat entryStatus {};
        if (::fstatat(fd, name.c_str(), &entryStatus, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) {
                continue;
            }
            cannotWalk("cannot look at the entry", entryPath, errno);
        }
        if (S_ISDIR(entryStatus.st_mode)) {
            level.folders.push_back(std::move(name));
        } else {
            visit({entryPath, entryStatus, fd, name.c_str()});
        }
    }
    return level;
}

// Back from `folder` (whose path is `left`) to the folder that held it, `level`.
Descriptor backTo(const Level& level, int folder, const std::string& left) {
    Descriptor parent(::openat(folder, "..", kOpenFolder));
    struct stat status {};
    if (parent.get() < 0 || ::fstat(parent.get(), &status) != 0) {
        cannotWalk("cannot go back to the folder", level.path, errno);
    }
    if (!sameEntry(status, level.status)) {
        cannotWalk("the folder moved while it was walked", left, EAGAIN);
    }
    return parent;
}

}  // namespace

void walkFileTree(const std::string& folder, const TakenAtTop& takenAtTop, const Visit& visit) {
    Descriptor current(::open(folder.c_str(), kOpenFolder));
    struct stat status {};
    if (current.get() < 0 || ::fstat(current.get(), &status) != 0) {
        cannotWalk("cannot open the folder", folder, errno);
    }
    std::vector<Level> levels;
    levels.push_back(visitFolder(current.get(), folder, status, visit, &takenAtTop));
    for (;;) {
        Level& level = levels.back();
        if (level.next == level.folders.size()) {
            const std::string left = std::move(level.path);
            levels.pop_back();
            if (levels.empty()) {
                return;
            }
            current = backTo(levels.back(), current.get(), left);
            continue;
        }
        const std::string& name = level.folders[level.next++];
        std::string path = level.path + "/" + name;
        Descriptor child(::openat(current.get(), name.c_str(), kOpenFolder));
        if (child.get() < 0) {
            if (errno == ENOENT) {
                continue;
            }
            cannotWalk("cannot open the folder", path, errno);
        }
        if (::fstat(child.get(), &status) != 0) {
            cannotWalk("cannot look at the folder", path, errno);
        }
        visit({path, status, current.get(), name.c_str()});
        current = std::move(child);
        levels.push_back(visitFolder(current.get(), std::move(path), status, visit));
    }
}

}  // namespace parlivo
