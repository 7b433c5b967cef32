#include "messaging/KOVANotificationCenter.h"

#include <mutex>

#include <spdlog/spdlog.h>

namespace parlivo {

namespace {

std::mutex& centerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<KOVANotificationCenter>& centerSlot() {
    static std::shared_ptr<KOVANotificationCenter> center;
    return center;
}

}  // namespace

std::shared_ptr<KOVANotificationCenter> KOVANotificationCenter::sharedCenter() {
    std::lock_guard lock(centerMutex());
    auto& center = centerSlot();
    if (!center) {
        center.reset(new KOVANotificationCenter());
    }
    return center;
}

void KOVANotificationCenter::resetForTesting() {
    std::lock_guard lock(centerMutex());
    centerSlot().reset();
}

void KOVANotificationCenter::start() {
    spdlog::info("Notification Center Setup");
}

}  // namespace parlivo
