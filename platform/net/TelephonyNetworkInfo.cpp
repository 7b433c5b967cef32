/*
 * Stores the radio technology it is told under a mutex and returns it by copy, so a reader's
 * string is unaffected by a later set; nothing announces a change.
 */
#include "platform/net/TelephonyNetworkInfo.h"

#include <memory>
#include <utility>

#include "platform/core/SingleInstance.h"

namespace parlivo {

TelephonyNetworkInfo& TelephonyNetworkInfo::shared() {
    return *SingleInstance<TelephonyNetworkInfo>::get(
        [] { return std::make_shared<TelephonyNetworkInfo>(); });
}

std::string TelephonyNetworkInfo::currentRadioAccessTechnology() const {
    std::lock_guard lock(mutex_);
    return technology_;
}

void TelephonyNetworkInfo::setCurrentRadioAccessTechnology(std::string technology) {
    std::lock_guard lock(mutex_);
    technology_ = std::move(technology);
}

}  // namespace parlivo
