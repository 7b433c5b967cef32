#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"

namespace parlivo {

struct Location {
    double latitude = 0;
    double longitude = 0;
};

// A reverse-geocoding result: the names of a place, from the province down.
struct Placemark {
    std::string administrativeArea;  // province
    std::string locality;            // city
    std::string subLocality;         // county or district
};

// One-shot location requests followed by reverse geocoding. There is no receiver: the answer
// is what the device or a test set last (no fix and a timeout until then); both calls answer
// on the main queue, after the caller's turn.
class LocationFinder {
  public:
    enum class Status { Success, TimedOut, ServicesDenied, Error };
    using LocationBlock = std::function<void(const std::optional<Location>& location, Status status)>;
    using GeocodeBlock = std::function<void(const std::vector<Placemark>& placemarks, bool failed)>;

    static LocationFinder& shared();

    // The answer of the next requests.
    void setAnswer(Status status, std::optional<Location> location = std::nullopt);
    // The placemarks of the next geocoding; `failed` is the geocoder's error.
    void setPlacemarks(std::vector<Placemark> placemarks, bool failed = false);

    // "LocationFinder.request(accuracy metres, max age, timeout, wait)",
    // "LocationFinder.reverseGeocode(lat,lon)".
    void requestLocation(double accuracyMetres, double maximumAgeSeconds, double timeoutSeconds,
                         bool delayUntilAuthorized, LocationBlock block);
    void reverseGeocodeLocation(const Location& location, GeocodeBlock block);

    CallLog& callLog() { return log_; }

  private:
    Status status_ = Status::TimedOut;
    std::optional<Location> location_;
    std::vector<Placemark> placemarks_;
    bool geocodeFails_ = false;
    CallLog log_{"LocationFinder"};
};

}  // namespace parlivo
