#include "platform/core/FileTreeWalk.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace parlivo {

namespace {

using Visit = std::function<void(const std::string& path, const struct stat& status)>;

[[noreturn]] void cannotWalk(const char* what, const std::string& path, int error) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

// Walks the folder open as `fd` (taken over), named `path`. Each entry is looked at relative to its
// folder, so no path is resolved again and no link on the way is followed.
void walkOpenFolder(int fd, const std::string& path, const Visit& visit) {
    const std::unique_ptr<DIR, DirectoryCloser> directory(::fdopendir(fd));
    if (!directory) {
        const int error = errno;
        ::close(fd);
        cannotWalk("cannot read the folder", path, error);
    }
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(directory.get());
        if (entry == nullptr) {
            if (errno != 0) {
                cannotWalk("cannot read the folder", path, errno);
            }
            return;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        const std::string entryPath = path + "/" + entry->d_name;
        struct stat status {};
        if (::fstatat(::dirfd(directory.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) {
                continue;
            }
            cannotWalk("cannot look at the entry", entryPath, errno);
        }
        if (!S_ISDIR(status.st_mode)) {
            visit(entryPath, status);
            continue;
        }
        const int child = ::openat(::dirfd(directory.get()), entry->d_name,
                                   O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) {
            if (errno == ENOENT) {
                continue;
            }
            cannotWalk("cannot open the folder", entryPath, errno);
        }
        if (::fstat(child, &status) != 0) {
            const int error = errno;
            ::close(child);
            cannotWalk("cannot look at the folder", entryPath, error);
        }
        try {
            visit(entryPath, status);
        } catch (...) {
            ::close(child);
            throw;
        }
        walkOpenFolder(child, entryPath, visit);
    }
}

}  // namespace

void walkFileTree(const std::string& folder, const Visit& visit) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        cannotWalk("cannot open the folder", folder, errno);
    }
    walkOpenFolder(fd, folder, visit);
}

}  // namespace parlivo
