/*
 * Gathers a body in a 1 MiB buffer so that it reaches the file descriptor in large pieces. Bytes
 * go out, in order, when the next piece would not fit, and a piece of a buffer's size or more
 * bypasses the buffer. The first failed write sets a flag that refuses further bytes until the
 * next open; flush and close report it as well.
 */
#include "platform/net/DownloadFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parlivo {

namespace {

constexpr std::size_t kBufferSize = 1024 * 1024;

// One write may take only part of the bytes: of 10 with 4 taken, the loop goes on with the last 6.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

DownloadFile::~DownloadFile() {
    close();
}

bool DownloadFile::open(const std::string& path, bool append) {
    close();
    failed_ = false;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : 0), 0644);
    if (fd_ < 0) {
        return false;
    }
    struct stat status {};
    if (!append && (::fstat(fd_, &status) != 0 || (status.st_size > 0 && ::ftruncate(fd_, 0) != 0))) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    if (!buffer_) {
        buffer_ = std::make_unique<char[]>(kBufferSize);
    }
    return true;
}

bool DownloadFile::write(const char* data, std::size_t size) {
    if (fd_ < 0 || failed_) {
        return false;
    }
    // With 1,000,000 bytes buffered, 100,000 more would pass 1,048,576, so the older bytes go
    // first.
    if (buffered_ + size > kBufferSize && !flush()) {
        return false;
    }
    if (size >= kBufferSize) {
        failed_ = !writeAll(fd_, data, size);
        return !failed_;
    }
    std::memcpy(buffer_.get() + buffered_, data, size);
    buffered_ += size;
    return true;
}

bool DownloadFile::flush() {
    if (buffered_ > 0 && !failed_) {
        failed_ = !writeAll(fd_, buffer_.get(), buffered_);
    }
    buffered_ = 0;
    return !failed_;
}

bool DownloadFile::close() {
    if (fd_ < 0) {
        return !failed_;
    }
    flush();
    if (::close(fd_) != 0) {
        failed_ = true;
    }
    fd_ = -1;
    return !failed_;
}

}  // namespace parlivo
