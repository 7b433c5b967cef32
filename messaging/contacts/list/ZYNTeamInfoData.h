#pragma once

#include <memory>
#include <string>

#include "messaging/spelling/KOVAGroupedDataCollection.h"
#include "platform/chatkit/ChatKitGroupMember.h"

namespace parlivo {

struct ImTeam;

// A team as a row of a grouped list, filed by its name's spelling.
class ZYNTeamInfoData : public ChatKitGroupMember, public KOVAGroupMemberProtocol {
  public:
    ZYNTeamInfoData() = default;
    // The team's id and name, with the team avatar.
    explicit ZYNTeamInfoData(const ImTeam& team);
    static std::shared_ptr<ZYNTeamInfoData> initWithTeam(const ImTeam& team) {
        return std::make_shared<ZYNTeamInfoData>(team);
    }

    std::string teamId;
    std::string iconId;
    std::string teamName;

    std::string memberId() const override { return teamId; }
    std::string usrId() const { return teamId; }
    std::string nick() const { return teamName; }
    std::string showName() const override { return teamName; }
    ui::ImagePtr avatarImage() const override;
    std::string groupTitle() const override;
    Value sortKey() const override;
};

}  // namespace parlivo
