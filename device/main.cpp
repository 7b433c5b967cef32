// parlivo: the application running on this machine. For now it sets up the sandbox, loads
// the settings, says where they are and exits.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "platform/core/Sandbox.h"
#include "platform/core/Settings.h"

namespace {

struct Options {
    std::optional<std::string> home;
    std::optional<std::string> settings;
    std::optional<std::string> script;
    std::string device = "phone";
};

constexpr const char* kUsage =
    "usage: parlivo [--home DIR] [--settings FILE] [--device phone|tablet] [--script FILE]\n";

// Answers none (after printing why) when the arguments are not understood.
std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "parlivo: %s needs a value\n%s", argument.c_str(), kUsage);
            return std::nullopt;
        }
        const std::string value = argv[++i];
        if (argument == "--home") {
            options.home = value;
        } else if (argument == "--settings") {
            options.settings = value;
        } else if (argument == "--script") {
            options.script = value;
        } else if (argument == "--device" && (value == "phone" || value == "tablet")) {
            options.device = value;
        } else {
            std::fprintf(stderr, "parlivo: unknown option %s %s\n%s", argument.c_str(), value.c_str(), kUsage);
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parseOptions(argc, argv);
    if (!options) {
        return 2;
    }
    try {
        parlivo::Sandbox::setUp(parlivo::Sandbox::resolveHome(options->home));
        auto& settings = parlivo::Settings::shared();
        settings.load(options->settings.value_or(parlivo::Settings::defaultPath()));
        std::printf("home: %s\n", parlivo::Sandbox::current().homePath().c_str());
        std::printf("settings: %s (%s)\n", settings.path().c_str(),
                    settings.fileExists() ? "loaded" : "not present: built-in values");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "parlivo: %s\n", error.what());
        return 1;
    }
    return 0;
}
