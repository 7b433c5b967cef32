#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/social/Location.h"
#include "platform/social/Placemark.h"

namespace parlivo {

// Why a geocoding gave no placemarks (the platform's error codes).
enum class GeocodeError { Network = 2, FoundNoResult = 8, Canceled = 10 };

// Reverse geocoding: the placemarks of a location. There is no geocoding service: a lookup
// answers with what the device or a test set last (`setAnswer`; no result until then), on the
// main queue after the caller's turn, or when a test releases the answers it holds.
class Geocoder {
  public:
    using Completion =
        std::function<void(const std::vector<Placemark>& placemarks, std::optional<GeocodeError> error)>;

    // "Geocoder.reverseGeocodeLocation(lat, lon)". The completion gets the answer set when the
    // lookup was asked. Letting the geocoder go does not stop its lookup.
    void reverseGeocodeLocation(const Location& location, Completion completion);
    // The running lookup, if any, ends at once with GeocodeError::Canceled (on the main queue,
    // after the caller's turn); its answer never comes.
    void cancelGeocode();
    bool isGeocoding() const;

    // ---- The device's side --------------------------------------------------------------
    // The answer of the lookups asked from now on: the placemarks, or an error.
    static void setAnswer(std::vector<Placemark> placemarks,
                          std::optional<GeocodeError> error = std::nullopt);
    // Answers wait until released, as a slow network would keep them.
    static void holdAnswers();
    enum class Order { AsAsked, NewestFirst };
    // Sends the answers held, in the order given (NewestFirst: as a slower first lookup would
    // arrive), and stops holding.
    static void releaseAnswers(Order order = Order::AsAsked);
    static const CallLog& callLog();

  private:
    struct Lookup;
    static void answer(const std::shared_ptr<Lookup>& lookup);

    std::shared_ptr<Lookup> running_;
};

}  // namespace parlivo
