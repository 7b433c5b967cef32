/*
 * Turns the command line into a DeviceOptions in one pass from left to right, throwing
 * std::invalid_argument at the first argument it cannot take. An argument is split into option and
 * attached value, then a chain of comparisons stores the value, after a check by lookUp,
 * parseLocation or Settings::isWebAddress where its form is limited. Options not given keep the
 * defaults of the struct, and a repeated one overwrites the earlier value. Combinations are not
 * judged here: --server beside --offline passes, and DeviceServer::setUp lets the server win.
 */
#include "device/DeviceOptions.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>

#include "platform/core/Settings.h"

namespace parlivo {

namespace {

const std::map<std::string, ui::DeviceProfile> kDevices{{"phone", ui::DeviceProfile::Phone},
                                                        {"tablet", ui::DeviceProfile::Tablet}};
const std::map<std::string, int> kNetworks{{"none", ReachabilityMonitor::kNotReachable},
                                           {"mobile", ReachabilityMonitor::kReachableViaWWAN},
                                           {"wifi", ReachabilityMonitor::kReachableViaWiFi}};

template <typename T>
T lookUp(const std::map<std::string, T>& choices, const std::string& option, const std::string& value) {
    // The match is exact, so "Phone" is refused; `option` serves only the message.
    const auto found = choices.find(value);
    if (found == choices.end()) {
        throw std::invalid_argument("unknown value for " + option + ": " + value);
    }
    return found->second;
}

// "LAT,LON" in degrees, each a number within its range.
Location parseLocation(const std::string& option, const std::string& value) {
    const auto refuse = [&]() {
        return std::invalid_argument(
            option + " needs LAT,LON in degrees (latitude -90 to 90, longitude -180 to 180), not " + value);
    };
    const auto degrees = [&](const std::string& text, double limit) {
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it cannot use, so "12abc" leaves `end` short of the
        // text's end and is refused. Empty text would pass that test, hence its own. NaN would
        // pass the limit, since comparing it gives false, hence isfinite.
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(number) ||
            std::fabs(number) > limit) {
            throw refuse();
        }
        return number;
    };
    const auto comma = value.find(',');
    if (comma == std::string::npos) {
        throw refuse();
    }
    // "31.2,121.5" gives 31.2 against 90 and 121.5 against 180; swapped, 121.5 exceeds 90 and is
    // refused.
    return {degrees(value.substr(0, comma), 90), degrees(value.substr(comma + 1), 180)};
}

}  // namespace

DeviceOptions DeviceOptions::parse(const std::vector<std::string>& arguments) {
    DeviceOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // "--name=VALUE" is "--name VALUE", as GNU tools take it.
        const std::string& argument = arguments[i];
        // Only the first '=' splits, so a value may hold more of them. Without one, `equals` is
        // npos and substr takes the whole argument.
        const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
        const std::string option = argument.substr(0, equals);
        const std::optional<std::string> attached =
            equals == std::string::npos ? std::nullopt : std::optional(argument.substr(equals + 1));
        const auto takesNoValue = [&] {
            if (attached) {
                throw std::invalid_argument(option + " takes no value: " + argument);
            }
        };
        if (option == "--help" || option == "-h") {
            takesNoValue();
            options.help = true;
            continue;
        }
        if (option == "--offline") {
            takesNoValue();
            options.offline = true;
            continue;
        }
        // Taken only once the option is known, so that an unknown one is reported as such.
        const auto value = [&]() -> std::string {
            if (!attached && i + 1 >= arguments.size()) {
                throw std::invalid_argument(option + " needs a value");
            }
            // Moves `i` onto a separate value, so a branch calls this just once: with "--home" and
            // "d" at 0 and 1, `i` becomes 1 and the loop goes on at 2. The next argument is taken
            // whatever it starts with, which lets "--location -33.9,151.2" work.
            std::string given = attached ? *attached : arguments[++i];
            // An empty value names nothing; taken as absent, --home "" would write to the default home.
            if (given.empty()) {
                throw std::invalid_argument(option + " needs a value, not an empty one");
            }
            return given;
        };
        if (option == "--home") {
            options.home = value();
        } else if (option == "--settings") {
            options.settings = value();
        } else if (option == "--script") {
            options.script = value();
        } else if (option == "--mic") {
            options.mic = value();
        } else if (option == "--server") {
            // As the settings file's addresses: anything else would fail only at the first request.
            options.server = value();
            if (!Settings::isWebAddress(*options.server)) {
                throw std::invalid_argument("--server needs an http or https address with a host, not " +
                                            *options.server);
            }
        } else if (option == "--device") {
            options.device = lookUp(kDevices, option, value());
        } else if (option == "--network") {
            options.network = lookUp(kNetworks, option, value());
        } else if (option == "--location") {
            options.location = parseLocation(option, value());
        } else {
            throw std::invalid_argument("unknown option " + option);
        }
    }
    return options;
}

}  // namespace parlivo
