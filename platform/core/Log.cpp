#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include "platform/core/PhoneMaskingLogger.h"
#include "platform/core/VisibleControls.h"

namespace parlivo {

namespace {

constexpr const char* kLoggerName = "parlivo";

using FailureCount = std::atomic<std::size_t>;

// The logger setUpLogging made, the folder it writes to (so that a second call for the same
// folder only changes the level instead of opening the file twice) and how often it could not
// write.
struct Installed {
    std::mutex mutex;
    std::weak_ptr<spdlog::logger> logger;
    std::string directory;
    std::shared_ptr<const FailureCount> writeFailures;
};

Installed& installation() {
    static Installed installed;
    return installed;
}

// The logging library would print each failure of its own on standard error (once a second at
// most), between the screens, and a full disk fails every line: they are counted instead, and
// the first said in one line.
spdlog::err_handler countingWriteFailures(const std::shared_ptr<FailureCount>& count) {
    return [count](const std::string& error) {
        if (count->fetch_add(1) == 0) {
            std::fprintf(stderr,
                         "parlivo: the log cannot be written (%s); the lines it cannot take are dropped\n",
                         text::withVisibleControls(error).c_str());
        }
    };
}

}  // namespace

void setUpLogging(const std::string& directory, spdlog::level::level_enum level) {
    auto& installed = installation();
    std::lock_guard lock(installed.mutex);

    const auto current = installed.logger.lock();
    if (current && current == spdlog::default_logger() && installed.directory == directory) {
        current->set_level(level);
        return;
    }
    std::filesystem::create_directories(directory);
    // Standard error, so the logs never mix into the screen text printed on standard output;
    // only what needs the reader's attention, the rest is in the files. The level stays with
    // the sink when another logger takes it over.
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    console->set_level(spdlog::level::warn);
    // Rolled at midnight; the files are named parlivo_YYYY-MM-DD.log.
    auto file = std::make_shared<spdlog::sinks::daily_file_sink_mt>(directory + "/parlivo.log", 0, 0);
    auto logger = std::make_shared<PhoneMaskingLogger>(kLoggerName, spdlog::sinks_init_list{console, file});
    logger->set_level(level);
    logger->flush_on(spdlog::level::warn);
    const auto writeFailures = std::make_shared<FailureCount>(0);
    logger->set_error_handler(countingWriteFailures(writeFailures));
    spdlog::set_default_logger(logger);
    installed.logger = logger;
    installed.directory = directory;
    installed.writeFailures = writeFailures;
}

std::size_t logWriteFailures() {
    auto& installed = installation();
    std::lock_guard lock(installed.mutex);
    return installed.writeFailures ? installed.writeFailures->load() : 0;
}

}  // namespace parlivo
