#include "messaging/managers/KOVALogManager.h"

#include <filesystem>

#include <spdlog/sinks/ansicolor_sink.h>
#include <spdlog/sinks/syslog_sink.h>

#include "messaging/config/KOVABundleSetting.h"
#include "messaging/routes/MessagingRoutes.h"
#include "platform/core/PhoneMaskingLogger.h"
#include "platform/core/RollingFileSink.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImClientConfig.h"
#include "platform/ui/NavigationController.h"

namespace parlivo {

namespace {
constexpr const char* kLogFileName = "parlivo-messaging";

// Debug lines in green, wherever the console logger can colour.
void colourDebugGreen(const spdlog::sink_ptr& sink) {
    if (const auto console = std::dynamic_pointer_cast<spdlog::sinks::ansicolor_stdout_sink_mt>(sink)) {
        console->set_color(spdlog::level::debug, console->green);
    } else if (const auto errors = std::dynamic_pointer_cast<spdlog::sinks::ansicolor_stderr_sink_mt>(sink)) {
        errors->set_color(spdlog::level::debug, errors->green);
    }
}

bool systemLogListens() {
    std::error_code error;
    return std::filesystem::is_socket("/dev/log", error);
}

std::shared_ptr<ui::NavigationController> inItsOwnStack(const std::shared_ptr<ui::ViewController>& viewer,
                                                        const std::string& title) {
    if (!viewer) {
        return nullptr;
    }
    viewer->setTitle(title);
    return ui::NavigationController::withRootViewController(viewer);
}
}  // namespace

std::shared_ptr<KOVALogManager> KOVALogManager::sharedManager() {
    return SingleInstance<KOVALogManager>::get(
        [] { return std::shared_ptr<KOVALogManager>(new KOVALogManager()); });
}

KOVALogManager::KOVALogManager() : previousLogger_(spdlog::default_logger()) {
    // Like the logger it takes over, a failure to write or flush included (a full disk is
    // counted quietly, never printed by the logging library between the screens).
    auto logger = previousLogger_ ? std::make_shared<PhoneMaskingLogger>(*previousLogger_)
                                  : std::make_shared<PhoneMaskingLogger>("");
    auto& sinks = logger->sinks();
    for (const auto& sink : sinks) {
        colourDebugGreen(sink);
    }
    // Without a system log listening, the C library's syslog would try to reach it for every line.
    if (systemLogListens()) {
        sinks.push_back(std::make_shared<spdlog::sinks::syslog_sink_mt>("parlivo", 0, LOG_USER, false));
    }
    fileLogger_ = std::make_shared<RollingFileSink>(logsDirectory(), kLogFileName, kRollingFrequency,
                                                    kMaximumNumberOfLogFiles);
    sinks.push_back(fileLogger_);
    logger->set_level(spdlog::level::info);
    spdlog::set_default_logger(logger);
}

KOVALogManager::~KOVALogManager() {
    if (previousLogger_) {
        spdlog::set_default_logger(previousLogger_);
    }
}

void KOVALogManager::start() {
    // One line broken in two on purpose; the options' own line breaks are escaped.
    const FormatLineBreaksKept kept;
    spdlog::info("App Started SDK Version {}\nBundle Setting: {}", loggedArgument(ImClient::sdkVersion()),
                 loggedArgument(KOVABundleSetting::sharedConfig()->description()));
}

std::string KOVALogManager::logsDirectory() {
    return Sandbox::current().cachesPath() + "/Logs";
}

std::string KOVALogManager::currentLogFilePath() const {
    return fileLogger_->currentLogFilePath();
}

std::shared_ptr<ui::NavigationController> KOVALogManager::demoLogViewController() const {
    fileLogger_->flush();  // the viewer reads the file: every line logged so far
    return inItsOwnStack(messagingRoutes().logViewer(currentLogFilePath()), "Demo Log");
}

std::shared_ptr<ui::NavigationController> KOVALogManager::sdkLogViewController() {
    return inItsOwnStack(messagingRoutes().logViewer(ImClient::instance()->currentLogFilePath()), "SDK Log");
}

std::shared_ptr<ui::NavigationController> KOVALogManager::demoConfigViewController() {
    const auto content = "SDK Config:\n" + ImClientConfig::shared()->description() + "\nDemo Config:\n" +
                         KOVABundleSetting::sharedConfig()->description() + "\n";
    return inItsOwnStack(messagingRoutes().logViewerOfText(content), "Demo Config");
}

}  // namespace parlivo
