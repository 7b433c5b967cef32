/*
 * Makes up to two attempts at the same path: one on the file as it stands and, only when that
 * failure counts as damage, another after the file has been renamed away. Any other failure leaves
 * the file untouched, and so does a rename that fails, which ends the call without a second
 * attempt.
 */
#include "platform/db/DamagedDatabaseFile.h"

#include <filesystem>
#include <system_error>

#include <spdlog/spdlog.h>

#include "platform/core/Clock.h"
#include "platform/core/DateFormatter.h"
#include "platform/db/SqliteQueue.h"

namespace parlivo {

namespace {

namespace fs = std::filesystem;

// The file's name with the moment, as the device's clock shows it.
std::string keptPath(const std::string& path, double now) {
    DateFormatter formatter("'-damaged-'yyyy-MM-dd-HHmmss");
    formatter.setLocale("en_US_POSIX");
    const fs::path file(path);
    // The moment goes between stem and extension, and the parent folder stays the same, so the
    // rename only changes a name within one folder.
    return (file.parent_path() /
            (file.stem().string() + formatter.stringFromDate(now) + file.extension().string()))
        .string();
}

}  // namespace

std::shared_ptr<SqliteQueue> openDatabaseReplacingDamagedFile(const std::string& path,
                                                              const std::string& subject, bool* setAside,
                                                              SqliteQueue::OpenFailure* failed) {
    SqliteQueue::OpenFailure failure;
    if (auto queue = SqliteQueue::databaseQueueWithPath(path, failure)) {
        return queue;
    }
    if (!failure.isDamagedFile()) {
        spdlog::error("Cannot open the database {}: {}", path, failure.message);
        if (failed != nullptr) {
            *failed = failure;
        }
        return nullptr;
    }
    // Copied now because the second attempt is handed the same failure variable, while the last
    // warning still needs the first message.
    const std::string damage = failure.message;
    const std::string kept = keptPath(path, Clock::currentTime());
    std::error_code error;
    fs::rename(path, kept, error);
    if (error) {
        spdlog::error("{} {} is damaged ({}) and cannot be set aside: {}", subject, path, damage,
                      error.message());
        return nullptr;
    }
    // Written before the second attempt, so it is true even if that one fails. It is never set to
    // false here: the caller must initialise it.
    if (setAside != nullptr) {
        *setAside = true;
    }
    auto queue = SqliteQueue::databaseQueueWithPath(path, failure);
    if (!queue) {
        spdlog::error("{} {} was damaged and is kept as {}; a fresh one cannot be made: {}", subject, path,
                      kept, failure.message);
        if (failed != nullptr) {
            *failed = failure;
        }
        return nullptr;
    }
    spdlog::warn("{} {} was damaged ({}): it is kept as {} and a fresh one is made", subject, path, damage,
                 kept);
    return queue;
}

}  // namespace parlivo
