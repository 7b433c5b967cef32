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

std::runtime_error notAFile(const std::string& home) {
    return std::runtime_error("cannot lock the home folder " + home + " (" + HomeLock::kFileName +
                              " is not a file of its own)");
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
        const std::string reason = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        throw std::runtime_error("cannot lock the home folder " + home + " (" + kFileName + ": " + reason +
                                 ")");
    }
    struct stat status {};
    if (fstat(fd_.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        throw notAFile(home);
    }
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        struct flock lock = wholeFile();
        if (fcntl(fd_.get(), F_SETLK, &lock) == 0) {
            // Only once held: a start that finds the home in use changes nothing in it.
            if (fchmod(fd_.get(), 0600) != 0) {
                throw notAFile(home);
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
    throw std::runtime_error("cannot lock the home folder " + home + " (" + std::strerror(errno) + ")");
}

}  // namespace parlivo
