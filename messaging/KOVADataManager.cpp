/*
 * Hands out the shared data provider through SingleInstance and loads the two default avatars by
 * image name in its constructor, before a caller can ask for them.
 */
#include "messaging/KOVADataManager.h"

#include "platform/core/SingleInstance.h"

namespace parlivo {

KOVADataManager::KOVADataManager()
    : defaultUserAvatar_(ui::Image::imageNamed("avatar_user")),
      defaultTeamAvatar_(ui::Image::imageNamed("avatar_team")) {}

std::shared_ptr<KOVADataManager> KOVADataManager::sharedInstance() {
    return SingleInstance<KOVADataManager>::get(
        [] { return std::shared_ptr<KOVADataManager>(new KOVADataManager()); });
}

}  // namespace parlivo
