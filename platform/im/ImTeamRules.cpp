/*
 * Decides whether an account may act on a team and builds the ImTeam and ImTeamMember values that
 * clients see. The checks build on each other: checkManager and checkInfoEditor both start with
 * checkTeam as a membership test. Each returns nothing when the call may go on, otherwise the
 * error of the first rule that fails. They also load the stored entry into the caller's `team`,
 * which holds a value after every passed check.
 */
#include "platform/im/ImTeamRules.h"

#include <algorithm>

namespace parlivo {

ImTeamRules::ImTeamRules(ImServiceStore& store) : store_(store) {}

// The order decides the error: an account outside the team gets kImErrorNotInTeam even when
// ownership was asked for too. `team` is filled before the member and owner tests, so a loaded
// entry does not mean that the check passed.
std::optional<ImError> ImTeamRules::checkTeam(const std::string& teamId, const std::string& account,
                                              std::optional<ImTeamEntry>& team, bool member,
                                              bool owner) const {
    team = store_.team(teamId);
    if (!team) {
        return teamError(kImErrorTeamNotFound);
    }
    if (member && !contains(team->members, account)) {
        return teamError(kImErrorNotInTeam);
    }
    if (owner && team->owner != account) {
        return teamError(kImErrorNoRight);
    }
    return std::nullopt;
}

std::optional<ImError> ImTeamRules::checkManager(const std::string& teamId, const std::string& account,
                                                 std::optional<ImTeamEntry>& team) const {
    if (auto error = checkTeam(teamId, account, team, true, false)) {
        return error;
    }
    // Refuses only when all three conditions hold. In an ImTeamTypeNormal team any member passes;
    // in other types a member must be the owner or be listed in managers.
    if (team->type != ImTeamTypeNormal && team->owner != account && !contains(team->managers, account)) {
        return teamError(kImErrorNoRight);
    }
    return std::nullopt;
}

std::optional<ImError> ImTeamRules::checkInfoEditor(const std::string& teamId, const std::string& account,
                                                    std::optional<ImTeamEntry>& team) const {
    if (auto error = checkTeam(teamId, account, team, true, false)) {
        return error;
    }
    // Reached only by members, so the open mode lets no outsider edit.
    if (team->updateInfoMode == ImTeamUpdateInfoModeAll) {
        return std::nullopt;
    }
    // Runs checkTeam again and so reloads `team` from the store.
    return checkManager(teamId, account, team);
}

ImTeam ImTeamRules::teamOf(const ImTeamEntry& entry) {
    // The values are matched by position, so their order must follow the fields of ImTeam. The
    // avatar address is given twice on purpose of filling two neighbouring fields, and the member
    // count is taken from the list.
    return ImTeam{entry.teamId,     entry.teamName,       entry.type,
                  entry.owner,      entry.intro,          entry.avatarUrl,
                  entry.avatarUrl,  entry.joinMode,       static_cast<int>(entry.members.size()),
                  entry.inviteMode, entry.updateInfoMode, entry.beInviteMode};
}

ImTeam ImTeamRules::teamOf(const ImTeamEntry& entry, const std::string& account) const {
    auto team = teamOf(entry);
    // The store keeps the opposite sense: a muted team gives false here.
    team.notifyForNewMsg = !store_.isTeamMuted(entry.teamId, account);
    return team;
}

ImTeamMember ImTeamRules::memberOf(const ImTeamEntry& team, const std::string& account) const {
    // The owner is tested first and wins over an entry in managers. Membership is not tested: an
    // account outside the team would come out as a normal member, so callers must check that
    // before.
    const int type = account == team.owner              ? ImTeamMemberTypeOwner
                     : contains(team.managers, account) ? ImTeamMemberTypeManager
                                                        : ImTeamMemberTypeNormal;
    return ImTeamMember{team.teamId, account, type, store_.teamNickname(team.teamId, account)};
}

ImError ImTeamRules::teamError(int code) {
    switch (code) {
        case kImErrorTeamNotFound:
            return {code, "the team is gone"};
        case kImErrorNotTeamMember:
            return {code, "not a member of the team"};
        case kImErrorNotInTeam:
            return {code, "you are not in the team"};
        case kImErrorNoRight:
            return {code, "the team does not allow it"};
        case kImErrorAlreadyInTeam:
            return {code, "already a member of the team"};
        case kImErrorRequestGone:
            return {code, "no such request is waiting"};
        default:
            // Any code not listed above keeps its number but gets this text, so a new code needs
            // its own case.
            return {code, "no such account"};
    }
}

bool ImTeamRules::contains(const std::vector<std::string>& accounts, const std::string& account) {
    return std::find(accounts.begin(), accounts.end(), account) != accounts.end();
}

// Empty names are dropped as well. With users bob, "", bob, carol and members carol, the result is
// just bob: the second bob is already in `fresh` and carol is in the team.
std::vector<std::string> ImTeamRules::newcomers(const std::vector<std::string>& users,
                                                const std::vector<std::string>& members) {
    std::vector<std::string> fresh;
    for (const auto& user : users) {
        if (!user.empty() && !contains(members, user) && !contains(fresh, user)) {
            fresh.push_back(user);
        }
    }
    return fresh;
}

}  // namespace parlivo
