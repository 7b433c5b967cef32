/*
 * Keeps one device state behind the static methods and passes the places sent on to the registered
 * receivers. A sent place is stored even while updates are not allowed, and goes out at once only
 * when they are. Changing the services or the authorization sends nothing by itself. A receiver
 * added while the place is known and allowed is also registered for a second event, which a task
 * posted to the main loop sends and then removes.
 */
#include "platform/social/LocationManager.h"

#include <optional>

#include "platform/core/MainLoop.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/TargetActions.h"

namespace parlivo {

namespace {

// The two events are separate bits, so one registration can carry both: 1 | 2 is 3.
constexpr unsigned kUpdated = 1;
// A receiver added while the place is known hears it once, on the next turn.
constexpr unsigned kFirstFix = 2;

struct LocationDevice {
    bool servicesEnabled = true;
    LocationAuthorizationStatus status = LocationAuthorizationStatus::NotDetermined;
    std::optional<Location> location;  // where the device is, once known
    ui::TargetActions<const Location&> receivers;
    CallLog log{"LocationManager"};
};

LocationDevice& device() {
    return *SingleInstance<LocationDevice>::get();
}

bool mayUpdate(const LocationDevice& state) {
    return state.servicesEnabled && (state.status == LocationAuthorizationStatus::AuthorizedAlways ||
                                     state.status == LocationAuthorizationStatus::AuthorizedWhenInUse);
}

}  // namespace

bool LocationManager::locationServicesEnabled() {
    return device().servicesEnabled;
}

LocationAuthorizationStatus LocationManager::authorizationStatus() {
    return device().status;
}

void LocationManager::requestAlwaysAuthorization() {
    device().log.record("requestAlwaysAuthorization");
}

void LocationManager::setLocationServicesEnabled(bool enabled) {
    device().servicesEnabled = enabled;
}

void LocationManager::setAuthorizationStatus(LocationAuthorizationStatus status) {
    device().status = status;
}

void LocationManager::sendLocation(const Location& location) {
    auto& state = device();
    // Stored before the check, so a place sent while updates are barred is still known to
    // receivers added once they are allowed.
    state.location = location;
    if (mayUpdate(state)) {
        state.receivers.send(kUpdated, location);
    }
}

void LocationManager::addUpdateReceiver(std::weak_ptr<const void> owner,
                                        std::function<void(const Location&)> receiver) {
    auto& state = device();
    // As the platform's first fix of a device whose place is known: after the caller's turn.
    const bool known = state.location && mayUpdate(state);
    state.receivers.add(std::move(owner), known ? kUpdated | kFirstFix : kUpdated, std::move(receiver));
    if (known) {
        MainLoop::main().post([] {
            auto& later = device();
            // The place is read when the task runs, not when it was posted: if another was sent in
            // between, the first fix is the newer one.
            if (later.location) {
                later.receivers.send(kFirstFix, *later.location);
            }
            // Only the kFirstFix event is named here, so that it is not sent twice and kUpdated
            // goes on serving later places.
            later.receivers.remove(nullptr, kFirstFix);
        });
    }
}

void LocationManager::removeUpdateReceiver(const void* owner) {
    device().receivers.remove(owner, kUpdated | kFirstFix);
}

const CallLog& LocationManager::callLog() {
    return device().log;
}

}  // namespace parlivo
