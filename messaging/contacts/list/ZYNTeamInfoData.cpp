/*
 * Turns a team into a list row whose group title and sort key both come from the team name, so the
 * two stay consistent.
 */
#include "messaging/contacts/list/ZYNTeamInfoData.h"

#include "messaging/contacts/list/KOVAGroupTitle.h"
#include "platform/im/ImTeam.h"
#include "platform/ui/BundleImageName.h"

namespace parlivo {

ZYNTeamInfoData::ZYNTeamInfoData(const ImTeam& team)
    : teamId(team.teamId), iconId(ui::bundleImageName("avatar_team")), teamName(team.teamName) {}

ui::ImagePtr ZYNTeamInfoData::avatarImage() const {
    // A default-made object has no icon name and so gives no image.
    return iconId.empty() ? nullptr : ui::Image::imageNamed(iconId);
}

std::string ZYNTeamInfoData::groupTitle() const {
    return groupTitleOfName(teamName);
}

Value ZYNTeamInfoData::sortKey() const {
    return shortSpellingOfName(teamName);
}

}  // namespace parlivo
