#pragma once

#include <cstdio>
#include <mutex>
#include <string>

#include <spdlog/sinks/base_sink.h>

namespace parlivo {

// A file logger that starts a new file once the current one is `rollingFrequency` seconds old
// by the Clock, and keeps the newest `maximumNumberOfLogFiles` files of its name in its
// folder. Files are named "<name> yyyy-MM-dd--HH-mm-ss.log" after the local time they were
// started at, so their names sort by age.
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
