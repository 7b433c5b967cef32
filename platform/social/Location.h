#pragma once

namespace parlivo {

// A place on the earth: latitude and longitude in degrees.
struct Location {
    double latitude = 0;
    double longitude = 0;
};

}  // namespace parlivo
