#pragma once

#include <string>
#include <utility>

namespace parlivo {

// A reverse-geocoding result: the names of a place, from the country down to the street.
struct Placemark {
    Placemark() = default;
    Placemark(std::string administrativeArea, std::string locality, std::string subLocality)
        : administrativeArea(std::move(administrativeArea)),
          locality(std::move(locality)),
          subLocality(std::move(subLocality)) {}

    // The address as the platform formats it: one line per part that is there, from the
    // country (when included) down, then the street ("thoroughfare" and its number run
    // together), lines separated by '\n'.
    std::string addressString(bool includeCountry) const;

    std::string administrativeArea;  // province
    std::string locality;            // city
    std::string subLocality;         // county or district
    std::string thoroughfare;        // street
    std::string subThoroughfare;     // street number
    std::string country;
};

}  // namespace parlivo
