#pragma once

#include <string>
#include <utility>

namespace parlivo {

// A file made for one piece of work (a picture or a zip to upload): the work's completion removes
// it when the work ends, however it ended, and the last holder's letting go removes it if the work
// was never answered (a completion can be kept well after it ran).
class TemporaryFile {
  public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return path_; }
    // Removes the file now; removing it again does nothing.
    void remove() const;

  private:
    std::string path_;
};

}  // namespace parlivo
