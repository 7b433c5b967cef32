#pragma once

#include <memory>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/core/RollingFileSink.h"

namespace parlivo {

namespace ui {
class NavigationController;
}

// Sets up the messaging log: the application's logger keeps its console (and whatever else
// it writes to) and gains the system log and a file logger that starts a new file every
// 86400 seconds and keeps at most 7 files, in Library/Caches/Logs/. Active level: info, at which
// mobile numbers (and the account ids made of them) are masked.
class KOVALogManager {
  public:
    static constexpr double kRollingFrequency = 86400.0;
    static constexpr std::size_t kMaximumNumberOfLogFiles = 7;

    // Created on first use, which sets up the loggers.
    static std::shared_ptr<KOVALogManager> sharedManager();
    // Gives the logger back as it was before the manager.
    ~KOVALogManager();

    // Logs "App Started SDK Version %@\nBundle Setting: %@".
    void start();

    static std::string logsDirectory();
    // The file the file logger writes to now.
    std::string currentLogFilePath() const;

    // Text viewers, each in a navigation stack of its own, to be presented: the file logger's
    // current file ("Demo Log"), the messaging client's own log file ("SDK Log"), and the
    // client's configuration with the messaging options ("Demo Config").
    std::shared_ptr<ui::NavigationController> demoLogViewController() const;
    static std::shared_ptr<ui::NavigationController> sdkLogViewController();
    static std::shared_ptr<ui::NavigationController> demoConfigViewController();

  private:
    KOVALogManager();

    std::shared_ptr<spdlog::logger> previousLogger_;
    std::shared_ptr<RollingFileSink> fileLogger_;
};

}  // namespace parlivo
