#pragma once

#include <functional>
#include <memory>

#include "platform/core/CallLog.h"
#include "platform/social/Location.h"

namespace parlivo {

// Whether the application may use the location services (the platform's values).
enum class LocationAuthorizationStatus {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    AuthorizedAlways = 3,
    AuthorizedWhenInUse = 4
};

// The location services of the device. There is no receiver: whether the services are on, what
// the user allowed and where the device is are what the device or a test set; the updates sent
// reach the receivers while the services are on and the application is allowed.
class LocationManager {
  public:
    static bool locationServicesEnabled();
    static LocationAuthorizationStatus authorizationStatus();
    // "LocationManager.requestAlwaysAuthorization()": the user is asked; the status stays as the
    // device set it.
    void requestAlwaysAuthorization();

    // ---- The device's side --------------------------------------------------------------
    // On by default; the status is NotDetermined until set.
    static void setLocationServicesEnabled(bool enabled);
    static void setAuthorizationStatus(LocationAuthorizationStatus status);
    // The device is at `location` now, and stays there until sent elsewhere.
    static void sendLocation(const Location& location);
    // `receiver` hears every location sent while `owner` lives (the map views showing the
    // user's location), until removed; where the device is known and the application allowed,
    // it first hears that place, after the caller's turn.
    static void addUpdateReceiver(std::weak_ptr<const void> owner,
                                  std::function<void(const Location&)> receiver);
    static void removeUpdateReceiver(const void* owner);
    static const CallLog& callLog();
};

}  // namespace parlivo
