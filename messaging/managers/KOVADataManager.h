#pragma once

#include <memory>
#include <optional>
#include <string>

#include "messaging/managers/KOVADataRequest.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/im/ImTeam.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/Image.h"

namespace parlivo {

// The chat kit's data provider: names and avatars of users and teams from the messaging
// client's caches. An account without a cached profile shows its id until `request` has
// fetched the profile and the kit asks again. Installed at launch; lives for the whole run.
class KOVADataManager : public ChatKitDataProvider {
  public:
    static std::shared_ptr<KOVADataManager> sharedInstance();

    std::optional<ChatKitInfo> infoByUser_inSession(const std::string& userId,
                                                    const std::optional<ImSession>& session) override;
    std::optional<ChatKitInfo> infoByUser_withMessage(const std::string& userId,
                                                      const ImMessage& message) override;
    // The team's name and avatar; an unknown team has neither.
    std::optional<ChatKitInfo> infoByTeam(const std::string& teamId) override;
    // The notice text of a custom message whose attachment has one; none for every other.
    std::optional<std::string> tipMessage(const ImMessage& message) override;

    // The alias the user was given, else the member's nickname in the team, else the profile's
    // nickname; none when all are empty.
    std::optional<std::string> nickname_memberInfo(const std::optional<ImUser>& user,
                                                   const std::optional<ImTeamMember>& memberInfo) const;

    const ui::ImagePtr& defaultUserAvatar() const { return defaultUserAvatar_; }
    const ui::ImagePtr& defaultTeamAvatar() const { return defaultTeamAvatar_; }
    const std::shared_ptr<KOVADataRequest>& request() const { return request_; }

  private:
    KOVADataManager();

    ui::ImagePtr defaultUserAvatar_;
    ui::ImagePtr defaultTeamAvatar_;
    std::shared_ptr<KOVADataRequest> request_ = std::make_shared<KOVADataRequest>();
};

}  // namespace parlivo
