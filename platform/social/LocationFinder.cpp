/*
 * Answers each location request with the status and place last given to setAnswer, and hands
 * reverse geocoding to a Geocoder. A request is logged, then its answer is read at once and queued
 * on the main queue, so a setAnswer made before the callback runs changes only later requests. The
 * geocoding callback hears whether there was an error, not which one.
 */
#include "platform/social/LocationFinder.h"

#include <cstdio>

#include "platform/core/DispatchQueue.h"
#include "platform/core/SingleInstance.h"
#include "platform/social/Geocoder.h"

namespace parlivo {

namespace {

// %g keeps up to six significant digits and drops trailing zeros, so 100.0 is logged as "100" and
// 0.5 as "0.5".
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

LocationFinder& LocationFinder::shared() {
    return *SingleInstance<LocationFinder>::get();
}

void LocationFinder::setAnswer(Status status, std::optional<Location> location) {
    status_ = status;
    location_ = location;
}

void LocationFinder::requestLocation(double accuracyMetres, double maximumAgeSeconds, double timeoutSeconds,
                                     bool delayUntilAuthorized, LocationBlock block) {
    log_.record("request", {number(accuracyMetres), number(maximumAgeSeconds), number(timeoutSeconds),
                            delayUntilAuthorized ? "wait" : "nowait"});
    // A place set together with a status other than Success is withheld: after setAnswer(TimedOut,
    // place) the callback gets no location.
    const auto location = status_ == Status::Success ? location_ : std::nullopt;
    DispatchQueue::main()->async([block = std::move(block), location, status = status_] {
        if (block) {
            block(location, status);
        }
    });
}

void LocationFinder::reverseGeocodeLocation(const Location& location, GeocodeBlock block) {
    Geocoder().reverseGeocodeLocation(location,
                                      [block = std::move(block)](const std::vector<Placemark>& placemarks,
                                                                 std::optional<GeocodeError> error) {
                                          if (block) {
                                              block(placemarks, error.has_value());
                                          }
                                      });
}

}  // namespace parlivo
