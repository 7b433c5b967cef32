#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace parlivo {

// The free space of the file system that holds a path, as its attributes tell. A test (or the
// device) may set the answer instead: a number of bytes, or none for attributes that cannot be
// read. Main thread only.
class DiskSpace {
  public:
    static DiskSpace& shared();

    // None when the attributes cannot be read (no such path, say).
    std::optional<std::uint64_t> freeSize(const std::string& path) const;

    void setFreeSize(std::optional<std::uint64_t> bytes) { setting_ = Setting{bytes}; }
    // Back to the file system's own answer.
    void useFileSystem() { setting_.reset(); }

  private:
    DiskSpace() = default;

    struct Setting {
        std::optional<std::uint64_t> bytes;
    };
    std::optional<Setting> setting_;
};

}  // namespace parlivo
