#include "platform/core/RollingFileSink.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/DateFormatter.h"

namespace parlivo {

namespace fs = std::filesystem;

RollingFileSink::RollingFileSink(std::string directory, std::string name, double rollingFrequency,
                                 std::size_t maximumNumberOfLogFiles)
    : directory_(std::move(directory)),
      name_(std::move(name)),
      rollingFrequency_(rollingFrequency),
      maximumNumberOfLogFiles_(maximumNumberOfLogFiles) {
    std::lock_guard lock(mutex_);
    roll();
}

RollingFileSink::~RollingFileSink() {
    if (file_) {
        std::fclose(file_);
    }
}

std::string RollingFileSink::currentLogFilePath() {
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
    // Numbers only: written without loading ICU's date formatting at start.
    const DateFormatter formatter("yyyy-MM-dd--HH-mm-ss");
    path_ = (fs::path(directory_) / (name_ + " " + formatter.stringFromDate(startedAt_) + ".log")).string();
    // A failure to open leaves the sink quiet until the next roll.
    file_ = std::fopen(path_.c_str(), "a");
    removeOldFiles();
}

void RollingFileSink::removeOldFiles() const {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(directory_, error)) {
        const auto fileName = entry.path().filename().string();
        if (fileName.starts_with(name_ + " ") && entry.path().extension() == ".log") {
            files.push_back(entry.path());
        }
    }
    if (files.size() <= maximumNumberOfLogFiles_) {
        return;
    }
    std::sort(files.begin(), files.end());
    for (std::size_t index = 0; index + maximumNumberOfLogFiles_ < files.size(); ++index) {
        fs::remove(files[index], error);
    }
}

}  // namespace parlivo
