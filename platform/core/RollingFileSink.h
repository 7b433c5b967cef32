#pragma once

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <spdlog/sinks/base_sink.h>

namespace parlivo {

// A file logger that starts a new file once the current one is `rollingFrequency` seconds old
// by the Clock, and keeps the newest `maximumNumberOfLogFiles` files of its name in its
// folder. Files are named "<name> yyyy-MM-dd--HH-mm-ss.log" after the local time they were
// started at, so their names sort by age. A new sink goes on with the newest file of its name
// while that is younger than `rollingFrequency`, so a relaunch does not push the oldest out.
class RollingFileSink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    RollingFileSink(std::string directory, std::string name, double rollingFrequency,
                    std::size_t maximumNumberOfLogFiles);
    ~RollingFileSink() override;

    std::string currentLogFilePath();

  protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override;

  private:
    void rollIfDue();
    void roll();
    // Opens the newest file of the name when it is younger than the rolling frequency.
    bool continueNewestFile();
    // The files of the name, oldest first.
    std::vector<std::filesystem::path> filesOfName() const;
    void removeOldFiles() const;

    const std::string directory_;
    const std::string name_;
    const double rollingFrequency_;
    const std::size_t maximumNumberOfLogFiles_;
    std::FILE* file_ = nullptr;
    std::string path_;
    double startedAt_ = 0;
};

}  // namespace parlivo
