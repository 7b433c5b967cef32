#include "messaging/KOVADataManager.h"

#include <mutex>

namespace parlivo {

namespace {

std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<KOVADataManager>& instanceSlot() {
    static std::shared_ptr<KOVADataManager> instance;
    return instance;
}

}  // namespace

KOVADataManager::KOVADataManager()
    : defaultUserAvatar_(ui::Image::imageNamed("avatar_user")),
      defaultTeamAvatar_(ui::Image::imageNamed("avatar_team")) {}

std::shared_ptr<KOVADataManager> KOVADataManager::sharedInstance() {
    std::lock_guard lock(instanceMutex());
    auto& instance = instanceSlot();
    if (!instance) {
        instance.reset(new KOVADataManager());
    }
    return instance;
}

void KOVADataManager::resetForTesting() {
    std::lock_guard lock(instanceMutex());
    instanceSlot().reset();
}

}  // namespace parlivo
