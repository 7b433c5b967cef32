#include "messaging/KOVANotificationCenter.h"

#include <spdlog/spdlog.h>

#include "platform/core/SingleInstance.h"

namespace parlivo {

std::shared_ptr<KOVANotificationCenter> KOVANotificationCenter::sharedCenter() {
    return SingleInstance<KOVANotificationCenter>::get(
        [] { return std::shared_ptr<KOVANotificationCenter>(new KOVANotificationCenter()); });
}

void KOVANotificationCenter::start() {
    spdlog::info("Notification Center Setup");
}

}  // namespace parlivo
