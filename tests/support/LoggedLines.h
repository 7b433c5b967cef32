#pragma once

#include <memory>
#include <sstream>
#include <string>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

namespace parlivo::testing {

// What is logged while it lives, one line a message ("warning text"); the logger before it
// comes back afterwards.
class LoggedLines {
  public:
    LoggedLines() : logger_(std::make_shared<spdlog::logger>("captured", sink_)) {
        sink_->set_pattern("%l %v");
        spdlog::set_default_logger(logger_);
    }
    ~LoggedLines() { spdlog::set_default_logger(previous_); }
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    std::string text() const { return lines_.str(); }

  private:
    std::ostringstream lines_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_ =
        std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_);
    std::shared_ptr<spdlog::logger> logger_;
    std::shared_ptr<spdlog::logger> previous_ = spdlog::default_logger();
};

}  // namespace parlivo::testing
