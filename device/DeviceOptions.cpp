#include "device/DeviceOptions.h"

#include <map>
#include <stdexcept>

namespace parlivo {

namespace {

const std::map<std::string, ui::DeviceProfile> kDevices{{"phone", ui::DeviceProfile::Phone},
                                                        {"tablet", ui::DeviceProfile::Tablet}};
const std::map<std::string, int> kNetworks{{"none", ReachabilityMonitor::kNotReachable},
                                           {"mobile", ReachabilityMonitor::kReachableViaWWAN},
                                           {"wifi", ReachabilityMonitor::kReachableViaWiFi}};

template <typename T>
T lookUp(const std::map<std::string, T>& choices, const std::string& option, const std::string& value) {
    const auto found = choices.find(value);
    if (found == choices.end()) {
        throw std::invalid_argument("unknown value for " + option + ": " + value);
    }
    return found->second;
}

}  // namespace

DeviceOptions DeviceOptions::parse(const std::vector<std::string>& arguments) {
    DeviceOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (option == "--offline") {
            options.offline = true;
            continue;
        }
        // Taken only once the option is known, so that an unknown one is reported as such.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) {
                throw std::invalid_argument(option + " needs a value");
            }
            // An empty value names nothing; taken as absent, --home "" would write to the default home.
            if (arguments[i + 1].empty()) {
                throw std::invalid_argument(option + " needs a value, not an empty one");
            }
            return arguments[++i];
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
            options.server = value();
        } else if (option == "--device") {
            options.device = lookUp(kDevices, option, value());
        } else if (option == "--network") {
            options.network = lookUp(kNetworks, option, value());
        } else {
            throw std::invalid_argument("unknown option " + option);
        }
    }
    return options;
}

}  // namespace parlivo
