#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/social/Location.h"
#include "platform/social/Placemark.h"

namespace parlivo {

// One-shot location requests followed by reverse geocoding. There is no receiver: the answer
// is what the device or a test set last (no fix and a timeout until then); the geocoding is
// the Geocoder's, with its answers. Both calls answer on the main queue, after the caller's
// turn.
class LocationFinder {
  public:
    enum class Status { Success, TimedOut, ServicesDenied, Error };
    using LocationBlock = std::function<void(const std::optional<Location>& location, Status status)>;
    using GeocodeBlock = std::function<void(const std::vector<Placemark>& placemarks, bool failed)>;

    static LocationFinder& shared();

    // The answer of the next requests.
    void setAnswer(Status status, std::optional<Location> location = std::nullopt);

    // "LocationFinder.request(accuracy metres, max age, timeout, wait)".
    void requestLocation(double accuracyMetres, double maximumAgeSeconds, double timeoutSeconds,
                         bool delayUntilAuthorized, LocationBlock block);
    void reverseGeocodeLocation(const Location& location, GeocodeBlock block);

    CallLog& callLog() { return log_; }

  private:
    Status status_ = Status::TimedOut;
    std::optional<Location> location_;
    CallLog log_{"LocationFinder"};
};

}  // namespace parlivo
