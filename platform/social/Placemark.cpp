/*
 * Joins the names of a place into an address, one line for each part that is not empty.
 */
#include "platform/social/Placemark.h"

#include <vector>

namespace parlivo {

std::string Placemark::addressString(bool includeCountry) const {
    const std::vector<std::string> parts{includeCountry ? country : std::string(), administrativeArea,
                                         locality, subLocality, thoroughfare + subThoroughfare};
    std::string address;
    for (const auto& part : parts) {
        if (part.empty()) {
            continue;
        }
        // The newline goes before a part and not after it, so skipped parts leave no blank lines.
        address += (address.empty() ? "" : "\n") + part;
    }
    return address;
}

}  // namespace parlivo
