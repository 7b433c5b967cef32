/*
 * Answers free-space queries from a preset value when there is one, otherwise from the file
 * system.
 */
#include "platform/core/DiskSpace.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/core/SingleInstance.h"

namespace parlivo {

DiskSpace& DiskSpace::shared() {
    return *SingleInstance<DiskSpace>::get([] { return std::shared_ptr<DiskSpace>(new DiskSpace()); });
}

std::optional<std::uint64_t> DiskSpace::freeSize(const std::string& path) const {
    // The outer optional says an answer was set; the inner one may still be none, which imitates
    // unreadable attributes.
    if (setting_) {
        return setting_->bytes;
    }
    std::error_code error;
    const auto space = std::filesystem::space(path, error);
    if (error) {
        return std::nullopt;
    }
    // The space open to unprivileged processes, which can be less than the total free.
    return space.available;
}

}  // namespace parlivo
