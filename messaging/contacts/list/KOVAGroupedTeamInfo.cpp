/*
 * Wraps each team in a ZYNTeamInfoData and files the rows by the spelling of their names, with
 * both comparators in place before setMembers hands the members over.
 */
#include "messaging/contacts/list/KOVAGroupedTeamInfo.h"

#include "messaging/contacts/list/KOVALocalizedComparator.h"
#include "messaging/contacts/list/ZYNTeamInfoData.h"
#include "platform/im/ImTeam.h"

namespace parlivo {

KOVAGroupedTeamInfo::KOVAGroupedTeamInfo(const std::vector<ImTeam>& teams) {
    setGroupTitleComparator(localizedComparator());
    setGroupMemberComparator(localizedComparator());
    std::vector<KOVAGroupMember> members;
    members.reserve(teams.size());
    for (const auto& team : teams) {
        members.push_back(ZYNTeamInfoData::initWithTeam(team));
    }
    setMembers(members);
}

}  // namespace parlivo
