#pragma once

#include <memory>

#include "platform/im/ChatKit.h"
#include "platform/ui/Image.h"

namespace parlivo {

// The chat kit's data provider: names and avatars of users and teams from the messaging
// client's caches. Installed at launch; its lookups come with the chat screens.
class KOVADataManager : public ChatKitDataProvider {
  public:
    static std::shared_ptr<KOVADataManager> sharedInstance();

    const ui::ImagePtr& defaultUserAvatar() const { return defaultUserAvatar_; }
    const ui::ImagePtr& defaultTeamAvatar() const { return defaultTeamAvatar_; }

  private:
    KOVADataManager();

    ui::ImagePtr defaultUserAvatar_;
    ui::ImagePtr defaultTeamAvatar_;
};

}  // namespace parlivo
