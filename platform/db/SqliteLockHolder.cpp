#include "platform/db/SqliteLockHolder.h"

#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Descriptor.h"
#include "platform/core/FileIo.h"

namespace parlivo {

namespace {

// The bytes SQLite's Unix locks cover. In the database file: the pending byte, the reserved byte
// and the 510 bytes of shared locks, 1 GiB in. In the shared-memory file: the eight locks of the
// log's index and the byte every open connection holds while it uses the file.
constexpr off_t kDatabaseLocksStart = 0x40000000;
constexpr off_t kDatabaseLocksLength = 512;
constexpr off_t kSharedMemoryLocksStart = 120;
constexpr off_t kSharedMemoryLocksLength = 9;

// The process that holds a lock on any of `length` bytes of `file` from `start`, if any.
std::optional<pid_t> lockHolder(const std::string& file, off_t start, off_t length) {
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    if (fd.get() < 0 || ::fcntl(fd.get(), F_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) {
        return std::nullopt;
    }
    return lock.l_pid;
}

// "sqlite3", or nothing when the process has ended meanwhile or is not in view.
std::string commandOf(pid_t pid) {
    std::string command;
    try {
        command = pid > 0 ? fileio::readFile("/proc/" + std::to_string(pid) + "/comm").value_or("") : "";
    } catch (const std::system_error&) {
    }
    while (!command.empty() && command.back() == '\n') {
        command.pop_back();
    }
    return command;
}

// The user the process runs as: its /proc folder's owner.
std::optional<uid_t> userOf(pid_t pid) {
    struct stat status {};
    if (pid <= 0 || ::stat(("/proc/" + std::to_string(pid)).c_str(), &status) != 0) {
        return std::nullopt;
    }
    return status.st_uid;
}

}  // namespace

std::optional<DatabaseHolder> otherConnectionTo(const std::string& path) {
    auto pid = lockHolder(path, kDatabaseLocksStart, kDatabaseLocksLength);
    if (!pid) {
        pid = lockHolder(path + "-shm", kSharedMemoryLocksStart, kSharedMemoryLocksLength);
    }
    if (!pid) {
        return std::nullopt;
    }
    return DatabaseHolder{*pid, commandOf(*pid), userOf(*pid)};
}

}  // namespace parlivo
