#include "tests/support/FolderChain.h"

#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parlivo::testing {

namespace {

std::string deepestOf(const std::string& folder, int depth) {
    std::string path = folder;
    for (int level = 0; level < depth; ++level) {
        path += "/d";
    }
    return path;
}

}  // namespace

// Made a folder at a time from the one before, each name resolved alone: the library's
// create_directories gives up on a path this long.
std::string makeFolderChain(const std::string& folder, int depth) {
    std::filesystem::create_directories(folder);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; fd >= 0 && level < depth; ++level) {
        const int next =
            ::mkdirat(fd, "d", 0700) == 0 ? ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close(fd);
        fd = next;
    }
    if (fd < 0) {
        throw std::runtime_error("cannot make a chain of folders in " + folder);
    }
    ::close(fd);
    return deepestOf(folder, depth);
}

void removeFolderChain(const std::string& folder, int depth) {
    std::error_code ignored;
    std::filesystem::remove_all(deepestOf(folder, depth), ignored);
    // Down to the folder above the deepest, then up through "..", each folder removed from the
    // one that holds it: a path this long costs the kernel a look-up per name at every removal.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 1; fd >= 0 && level < depth; ++level) {
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    for (int level = depth; fd >= 0 && level > 0; --level) {
        ::unlinkat(fd, "d", AT_REMOVEDIR);
        const int up = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = up;
    }
    if (fd >= 0) {
        ::close(fd);
    }
}

}  // namespace parlivo::testing
