#include "platform/core/TemporaryFile.h"

#include <cerrno>
#include <cstring>

#include <spdlog/spdlog.h>
#include <unistd.h>

namespace parlivo {

TemporaryFile::~TemporaryFile() {
    remove();
}

void TemporaryFile::remove() const {
    // Never made, or already removed (its folder gone or not a folder) is as good as removed.
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR) {
        spdlog::warn("temporary file {} not removed: {}", path_, std::strerror(errno));
    }
}

}  // namespace parlivo
