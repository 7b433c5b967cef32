#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fixtures/SampleAccounts.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/social/Location.h"
#include "platform/ui/Screen.h"

namespace parlivo {

// What the command line of `parlivo` asks for.
struct DeviceOptions {
    std::optional<std::string> home;
    std::optional<std::string> settings;
    std::optional<std::string> script;
    // The WAV file the microphone hears; silence when none.
    std::optional<std::string> mic;
    // The servers' base address ("http://host:port"), which the settings' addresses then follow.
    std::optional<std::string> server;
    // No local server when none is named.
    bool offline = false;
    ui::DeviceProfile device = ui::DeviceProfile::Phone;
    int network = ReachabilityMonitor::kReachableViaWiFi;
    // Where the device stands: beside the sample school unless named.
    Location location{testing::kSampleSchoolLatitude, testing::kSampleSchoolLongitude};
    bool help = false;

    static constexpr const char* kUsage =
        "usage: parlivo [--home DIR] [--settings FILE] [--server URL | --offline] [--device phone|tablet]\n"
        "               [--network none|mobile|wifi] [--script FILE] [--mic FILE] [--location LAT,LON]\n"
        "An option's value may also follow it after '=', as in --home=DIR.\n"
        "With no server named (--server, or the settings file's addresses) a local server on 127.0.0.1\n"
        "plays the servers with the sample book; --offline (or --network none) starts none.\n"
        "The device stands at --location (degrees; by default beside the sample school) and its\n"
        "photo library holds the pictures of testdata/photos.\n";

    // The arguments after the program's name. std::invalid_argument saying what is wrong when
    // they are not understood.
    static DeviceOptions parse(const std::vector<std::string>& arguments);
};

}  // namespace parlivo
