#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace parlivo {

// The file a download writes its body into, through a buffer of its own so that the disk sees
// few large writes. A fresh file is written as it is, never truncated: truncating makes the
// file system write the whole file out when it is closed.
class DownloadFile {
  public:
    DownloadFile() = default;
    ~DownloadFile();
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    // Opens the file at `path` to continue it (`append`) or to write it from its start (what
    // it held is dropped). Closes a file already open first. False when it cannot be opened.
    bool open(const std::string& path, bool append);
    bool isOpen() const { return fd_ >= 0; }
    // False when the bytes cannot be written (then nothing more is).
    bool write(const char* data, std::size_t size);
    // Writes what is buffered; false when a write failed at any point.
    bool flush();
    // Writes what is buffered and closes; false when a write failed at any point.
    bool close();

  private:
    int fd_ = -1;
    bool failed_ = false;
    std::unique_ptr<char[]> buffer_;
    std::size_t buffered_ = 0;
};

}  // namespace parlivo
