#include "platform/social/LocationManager.h"

#include "platform/core/SingleInstance.h"
#include "platform/ui/TargetActions.h"

namespace parlivo {

namespace {

constexpr unsigned kUpdated = 1;

struct LocationDevice {
    bool servicesEnabled = true;
    LocationAuthorizationStatus status = LocationAuthorizationStatus::NotDetermined;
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
    if (mayUpdate(state)) {
        state.receivers.send(kUpdated, location);
    }
}

void LocationManager::addUpdateReceiver(std::weak_ptr<const void> owner,
                                        std::function<void(const Location&)> receiver) {
    device().receivers.add(std::move(owner), kUpdated, std::move(receiver));
}

void LocationManager::removeUpdateReceiver(const void* owner) {
    device().receivers.remove(owner, kUpdated);
}

const CallLog& LocationManager::callLog() {
    return device().log;
}

}  // namespace parlivo
