#include "platform/core/HomeLock.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parlivo {

namespace {

// A lock over the whole file. A record lock rather than flock, because the kernel names its
// holder.
struct flock wholeFile() {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

// What stands at the lock file's name is not the file parlivo makes there.
constexpr const char* kRemoveIt =
    "parlivo makes that file itself: remove it, or name another folder with --home DIR";

// A refusal at the lock, with its way out.
std::runtime_error cannotLock(const std::string& home, const std::string& why, const char* wayOut) {
    return std::runtime_error("cannot lock the home folder " + home + " (" + HomeLock::kFileName + why +
                              "); " + wayOut);
}

// A lock file the user may not open for writing (root's, or made 0400) stands in the way in a folder
// they can write, where removing it is the way out.
bool removableLockFile(const std::string& home, const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && ::access(home.c_str(), W_OK | X_OK) == 0;
}

std::runtime_error cannotOpen(const std::string& home, const std::string& path, int error) {
    switch (error) {
        case ELOOP:
            return cannotLock(home, " is a symbolic link", kRemoveIt);
        case EISDIR:
            return cannotLock(home, " is a folder", kRemoveIt);
        case EACCES:
        case EPERM:
            if (removableLockFile(home, path)) {
                return cannotLock(home, std::string(": ") + std::strerror(error), kRemoveIt);
            }
            [[fallthrough]];
        case EROFS:
            return cannotLock(home, std::string(": ") + std::strerror(error),
                              "name a folder you can write with --home DIR");
        default:
            return cannotLock(home, std::string(": ") + std::strerror(error),
                              "name another folder with --home DIR");
    }
}

// Tries a few times: the holder may let go between the refusal and the question who holds it.
constexpr int kAttempts = 3;

}  // namespace

HomeLock::HomeLock(const std::string& home) {
    const std::string path = home + "/" + kFileName;
    // Not through a symbolic link, and the owner's alone: a lock file others can open lets them
    // take a lock of their own that keeps the application from starting.
    fd_.reset(open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd_.get() < 0) {
        throw cannotOpen(home, path, errno);
    }
    struct stat status {};
    if (fstat(fd_.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        throw cannotLock(home, " is not a plain file", kRemoveIt);
    }
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        struct flock lock = wholeFile();
        if (fcntl(fd_.get(), F_SETLK, &lock) == 0) {
            // Only once held: a start that finds the home in use changes nothing in it.
            if (fchmod(fd_.get(), 0600) != 0) {
                throw cannotLock(home, " is not yours", kRemoveIt);
            }
            return;
        }
        if (errno != EACCES && errno != EAGAIN) {
            break;
        }
        struct flock holder = wholeFile();
        if (fcntl(fd_.get(), F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK) {
            throw std::runtime_error("the home folder " + home + " is in use by another parlivo (process " +
                                     std::to_string(holder.l_pid) +
                                     "); quit it, or name another folder with --home DIR");
        }
    }
    throw cannotLock(home, std::string(": ") + std::strerror(errno), "name another folder with --home DIR");
}

}  // namespace parlivo
