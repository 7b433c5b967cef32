#include "platform/core/FileIo.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parlivo::fileio {

namespace {

[[noreturn]] void throwError(int error, const std::string& what, const std::string& path) {
    throw std::system_error(error, std::generic_category(), what + " " + path);
}

// Closes the descriptor when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now, answering the error of close (0 when there was none).
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

void writeAll(int fd, std::string_view contents, const std::string& path) {
    while (!contents.empty()) {
        const auto written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwError(errno, "cannot write", path);
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Makes the rename itself durable.
void syncFolder(const std::string& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        ::fsync(fd.get());
    }
}

}  // namespace

std::optional<std::string> readFile(const std::string& path) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throwError(errno, "cannot open", path);
    }
    std::string contents;
    char buffer[16384];
    for (;;) {
        const auto count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwError(errno, "cannot read", path);
        }
        if (count == 0) {
            return contents;
        }
        contents.append(buffer, static_cast<std::size_t>(count));
    }
}

void writeFileAtomically(const std::string& path, std::string_view contents, mode_t mode) {
    std::string temporary = path + ".tmp.XXXXXX";
    // mkostemp creates the file with mode 0600, so it is never readable by others meanwhile.
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        throwError(errno, "cannot create a temporary file for", path);
    }
    try {
        writeAll(fd.get(), contents, temporary);
        if (::fchmod(fd.get(), mode) != 0) {
            throwError(errno, "cannot set the mode of", temporary);
        }
        if (::fsync(fd.get()) != 0) {
            throwError(errno, "cannot flush", temporary);
        }
        if (const int error = fd.close(); error != 0) {
            throwError(error, "cannot close", temporary);
        }
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            throwError(errno, "cannot replace", path);
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    syncFolder(std::filesystem::path(path).parent_path().string());
}

std::error_code moveFileReplacing(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error) {
        error = copyFileOwnerOnly(from, to, true);
    }
    return error;
}

std::error_code copyFileOwnerOnly(const std::string& from, const std::string& to, bool replacing) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::copy_file(from, to, replacing ? fs::copy_options::overwrite_existing : fs::copy_options::none, error);
    if (!error) {
        fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, error);
    }
    return error;
}

}  // namespace parlivo::fileio
