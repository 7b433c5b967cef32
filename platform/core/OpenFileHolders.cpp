#include "platform/core/OpenFileHolders.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "platform/core/FileIo.h"

namespace parlivo {

namespace fs = std::filesystem;

namespace {

bool isProcessFolder(const std::string& name) {
    for (const char letter : name) {
        if (std::isdigit(static_cast<unsigned char>(letter)) == 0) {
            return false;
        }
    }
    return !name.empty();
}

}  // namespace

std::optional<OpenFileHolder> OpenFileHolders::holderOf(const struct stat& file) {
    if (!read_) {
        read();
    }
    const auto holder = holders_.find({file.st_dev, file.st_ino});
    if (holder == holders_.end()) {
        return std::nullopt;
    }
    // "sleep\n", or nothing when the process has ended meanwhile.
    std::string command;
    try {
        command = fileio::readFile("/proc/" + std::to_string(holder->second) + "/comm").value_or("");
    } catch (const std::system_error&) {
    }
    while (!command.empty() && command.back() == '\n') {
        command.pop_back();
    }
    return OpenFileHolder{holder->second, command};
}

// Processes and descriptors come and go while they are read, and another user's cannot be read:
// each failure only leaves out what it concerns.
void OpenFileHolders::read() {
    read_ = true;
    const std::string self = std::to_string(::getpid());
    std::error_code failed;
    for (fs::directory_iterator process("/proc", failed), end; !failed && process != end;
         process.increment(failed)) {
        const std::string pid = process->path().filename().string();
        if (!isProcessFolder(pid) || pid == self) {
            continue;
        }
        std::error_code unreadable;
        for (fs::directory_iterator fd(process->path() / "fd", unreadable); !unreadable && fd != end;
             fd.increment(unreadable)) {
            struct stat status {};
            // The descriptor's link leads to the open file itself, even one renamed or removed.
            if (::stat(fd->path().c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
                holders_.emplace(std::make_pair(status.st_dev, status.st_ino), std::stoi(pid));
            }
        }
    }
}

}  // namespace parlivo
