#include "platform/social/LocationFinder.h"

#include <cstdio>

#include "platform/core/DispatchQueue.h"
#include "platform/core/SingleInstance.h"

namespace parlivo {

namespace {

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

void LocationFinder::setPlacemarks(std::vector<Placemark> placemarks, bool failed) {
    placemarks_ = std::move(placemarks);
    geocodeFails_ = failed;
}

void LocationFinder::requestLocation(double accuracyMetres, double maximumAgeSeconds, double timeoutSeconds,
                                     bool delayUntilAuthorized, LocationBlock block) {
    log_.record("request", {number(accuracyMetres), number(maximumAgeSeconds), number(timeoutSeconds),
                            delayUntilAuthorized ? "wait" : "nowait"});
    const auto location = status_ == Status::Success ? location_ : std::nullopt;
    DispatchQueue::main()->async([block = std::move(block), location, status = status_] {
        if (block) {
            block(location, status);
        }
    });
}

void LocationFinder::reverseGeocodeLocation(const Location& location, GeocodeBlock block) {
    log_.record("reverseGeocode", {number(location.latitude), number(location.longitude)});
    DispatchQueue::main()->async(
        [block = std::move(block), placemarks = placemarks_, failed = geocodeFails_] {
            if (block) {
                block(failed ? std::vector<Placemark>() : placemarks, failed);
            }
        });
}

}  // namespace parlivo
