/*
 * Writes log lines to a dated file and moves on to a new one when the current file reaches its age
 * limit. The constructor either reopens the newest file or rolls; after that, both a logged line
 * and a request for the current path check the age first. Rolling closes the old file, opens one
 * stamped with the current time and deletes the oldest beyond the limit. File names are the only
 * record kept between runs, so a file's start time is read back from its stamp.
 */
#include "platform/core/RollingFileSink.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/DateFormatter.h"

namespace parlivo {

namespace fs = std::filesystem;

namespace {

// Numbers only: written without loading ICU's date formatting at start.
constexpr const char* kStampPattern = "yyyy-MM-dd--HH-mm-ss";
constexpr const char* kExtension = ".log";

// The first whole second in (from, to] whose stamp is not before `stamp`: the moment a file was
// started, read back by the formatter that wrote its name (stamps sort as the moments do).
double firstSecondStamped(const DateFormatter& formatter, const std::string& stamp, double from, double to) {
    from = std::floor(from);
    to = std::floor(to);
    // Halves the range, keeping `from` stamped before `stamp` and `to` not before it. With from
    // 100, to 108 and the stamp of second 103, the middles 104, 102 and 103 leave 102 and 103, so
    // 103 is answered.
    while (to - from > 1) {
        const double middle = std::floor((from + to) / 2);
        (formatter.stringFromDate(middle) < stamp ? from : to) = middle;
    }
    return to;
}

}  // namespace

RollingFileSink::RollingFileSink(std::string directory, std::string name, double rollingFrequency,
                                 std::size_t maximumNumberOfLogFiles)
    : directory_(std::move(directory)),
      name_(std::move(name)),
      rollingFrequency_(rollingFrequency),
      maximumNumberOfLogFiles_(maximumNumberOfLogFiles) {
    std::lock_guard lock(mutex_);
    if (!continueNewestFile()) {
        roll();
    }
}

RollingFileSink::~RollingFileSink() {
    if (file_) {
        std::fclose(file_);
    }
}

std::string RollingFileSink::currentLogFilePath() {
    // The spdlog base class already holds this mutex when it calls sink_it_ and flush_, so those
    // two must not lock it again.
    std::lock_guard lock(mutex_);
    rollIfDue();
    return path_;
}

void RollingFileSink::sink_it_(const spdlog::details::log_msg& message) {
    rollIfDue();
    if (!file_) {
        return;
    }
    spdlog::memory_buf_t formatted;
    formatter_->format(message, formatted);
    std::fwrite(formatted.data(), 1, formatted.size(), file_);
}

void RollingFileSink::flush_() {
    if (file_) {
        std::fflush(file_);
    }
}

void RollingFileSink::rollIfDue() {
    // Without an open file the age does not matter: each line logged tries to open one again.
    if (!file_ || Clock::currentTime() - startedAt_ >= rollingFrequency_) {
        roll();
    }
}

void RollingFileSink::roll() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    std::error_code ignored;
    fs::create_directories(directory_, ignored);
    startedAt_ = Clock::currentTime();
    const DateFormatter formatter(kStampPattern);
    path_ =
        (fs::path(directory_) / (name_ + " " + formatter.stringFromDate(startedAt_) + kExtension)).string();
    // A failure to open leaves the sink quiet until the next roll.
    file_ = std::fopen(path_.c_str(), "a");
    // Runs after the open, so the new file counts towards the maximum.
    removeOldFiles();
}

bool RollingFileSink::continueNewestFile() {
    const auto files = filesOfName();
    if (files.empty()) {
        return false;
    }
    const std::string stem = files.back().stem().string();
    const std::string stamp = stem.substr(name_.size() + 1);
    const DateFormatter formatter(kStampPattern);
    const double now = Clock::currentTime();
    const double dueFrom = now - rollingFrequency_;
    // Younger than the frequency, and not from a clock that has since gone back.
    if (stamp <= formatter.stringFromDate(dueFrom) || stamp > formatter.stringFromDate(now)) {
        return false;
    }
    file_ = std::fopen(files.back().c_str(), "a");
    if (!file_) {
        return false;
    }
    path_ = files.back().string();
    startedAt_ = firstSecondStamped(formatter, stamp, dueFrom, now);
    return true;
}

std::vector<fs::path> RollingFileSink::filesOfName() const {
    std::vector<fs::path> files;
    std::error_code error;
    // A folder that cannot be read, or does not exist yet, yields no files instead of throwing.
    for (const auto& entry : fs::directory_iterator(directory_, error)) {
        const auto fileName = entry.path().filename().string();
        if (fileName.starts_with(name_ + " ") && entry.path().extension() == kExtension) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

void RollingFileSink::removeOldFiles() const {
    const auto files = filesOfName();
    std::error_code error;
    // Adding the maximum to the index, not subtracting it from the size, avoids unsigned
    // wrap-around when there are fewer files. With 7 files and a maximum of 5, indexes 0 and 1 go.
    for (std::size_t index = 0; index + maximumNumberOfLogFiles_ < files.size(); ++index) {
        fs::remove(files[index], error);
    }
}

}  // namespace parlivo
