#pragma once

#include <string>
#include <utility>

namespace parlivo {

// A file made for one piece of work (a picture or a zip to upload): removed when the last holder
// lets it go, whether the work ended well, failed or was never answered. Shared by the work's
// completion, it lives exactly as long as the work.
class TemporaryFile {
  public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace parlivo
