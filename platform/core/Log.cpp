#include "platform/core/Log.h"

#include <filesystem>
#include <mutex>

#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include "platform/core/PhoneMaskingLogger.h"

namespace parlivo {

namespace {

constexpr const char* kLoggerName = "parlivo";

// The logger this function made and the folder it writes to, so that a second call for the
// same folder only changes the level instead of opening the file twice.
struct Installed {
    std::weak_ptr<spdlog::logger> logger;
    std::string directory;
};

}  // namespace

void setUpLogging(const std::string& directory, spdlog::level::level_enum level) {
    static std::mutex mutex;
    static Installed installed;
    std::lock_guard lock(mutex);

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
    spdlog::set_default_logger(logger);
    installed = {logger, directory};
}

}  // namespace parlivo
