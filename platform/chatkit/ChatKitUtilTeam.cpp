// What the chat kit's team screens allow a member.
#include "platform/chatkit/ChatKitUtil.h"
#include "platform/im/ImClient.h"

namespace parlivo {

bool ChatKitUtil::canEditTeamInfo(const std::optional<ImTeamMember>& member) {
    if (!member) {
        return false;
    }
    if (member->type == ImTeamMemberTypeOwner || member->type == ImTeamMemberTypeManager) {
        return true;
    }
    const auto team = ImClient::instance()->teamService()->teamById(member->teamId);
    return team && team->updateInfoMode == ImTeamUpdateInfoModeAll;
}

}  // namespace parlivo
