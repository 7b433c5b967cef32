#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/Screen.h"

namespace parlivo {

// What the command line of `parlivo` asks for.
struct DeviceOptions {
    std::optional<std::string> home;
    std::optional<std::string> settings;
    std::optional<std::string> script;
    // The WAV file the microphone hears; silence when none.
    std::optional<std::string> mic;
    ui::DeviceProfile device = ui::DeviceProfile::Phone;
    int network = ReachabilityMonitor::kReachableViaWiFi;
    bool help = false;

    static constexpr const char* kUsage =
        "usage: parlivo [--home DIR] [--settings FILE] [--device phone|tablet] [--network none|mobile|wifi]\n"
        "               [--script FILE] [--mic FILE]\n";

    // The arguments after the program's name. std::invalid_argument saying what is wrong when
    // they are not understood.
    static DeviceOptions parse(const std::vector<std::string>& arguments);
};

}  // namespace parlivo
