#include "device/HomeLock.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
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

// Tries a few times: the holder may let go between the refusal and the question who holds it.
constexpr int kAttempts = 3;

}  // namespace

HomeLock::HomeLock(const std::string& home) {
    const std::string path = home + "/" + kFileName;
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        throw std::runtime_error("cannot lock the home folder " + home + " (" + std::strerror(errno) + ")");
    }
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        struct flock lock = wholeFile();
        if (fcntl(fd_, F_SETLK, &lock) == 0) {
            return;
        }
        if (errno != EACCES && errno != EAGAIN) {
            break;
        }
        struct flock holder = wholeFile();
        if (fcntl(fd_, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK) {
            close(fd_);
            throw std::runtime_error("the home folder " + home + " is in use by another parlivo (process " +
                                     std::to_string(holder.l_pid) +
                                     "); quit it, or name another folder with --home DIR");
        }
    }
    const std::string reason = std::strerror(errno);
    close(fd_);
    throw std::runtime_error("cannot lock the home folder " + home + " (" + reason + ")");
}

HomeLock::~HomeLock() {
    // Closing the file lets the lock go.
    close(fd_);
}

}  // namespace parlivo
