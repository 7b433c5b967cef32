// What a team's owner and managers change, and its details: the service's side of ImTeamManagers
// and ImTeamDetails.
#include "platform/im/ImLocalService.h"
#include "platform/im/ImNotificationObject.h"

namespace parlivo {

namespace {

// Checks that the owner `account` may change the manager role of every one of `users`.
std::optional<ImError> checkManagerChange(const ImTeamRules& rules, const std::string& teamId,
                                          const std::string& account, const std::vector<std::string>& users,
                                          std::optional<ImTeamEntry>& team) {
    // Fills `team` for the caller, which then edits that copy and stores it, so the entry is read
    // once for both the check and the change.
    if (auto error = rules.checkTeam(teamId, account, team, true, true)) {
        return error;
    }
    if (team->type == ImTeamTypeNormal) {
        return ImTeamRules::teamError(kImErrorNoRight);  // a discussion group has no managers
    }
    // One unsuitable name refuses the whole list before anything is changed. The owner counts as
    // unsuitable, which keeps the owner out of the managers list.
    for (const auto& user : users) {
        if (user == team->owner || !ImTeamRules::contains(team->members, user)) {
            return ImTeamRules::teamError(kImErrorNotTeamMember);
        }
    }
    return std::nullopt;
}

// The team's modes are the owner's and managers'; its texts are every info editor's.
bool isMode(ImTeamDetail::Field field) {
    // Any field other than these two counts as a mode, so a field added later falls under the
    // stricter manager check in updateTeamDetail until it is named here.
    return field != ImTeamDetail::Field::Intro && field != ImTeamDetail::Field::Avatar;
}

// Copies one value into the entry: the mode fields read `detail.mode`, the two texts read
// `detail.text`, and the other member is ignored. Only the caller's copy changes, so
// updateTeamDetail has to store it afterwards.
void write(const ImTeamDetail& detail, ImTeamEntry& team) {
    switch (detail.field) {
        case ImTeamDetail::Field::JoinMode:
            team.joinMode = detail.mode;
            break;
        case ImTeamDetail::Field::InviteMode:
            team.inviteMode = detail.mode;
            break;
        case ImTeamDetail::Field::BeInviteMode:
            team.beInviteMode = detail.mode;
            break;
        case ImTeamDetail::Field::UpdateInfoMode:
            team.updateInfoMode = detail.mode;
            break;
        case ImTeamDetail::Field::Intro:
            team.intro = detail.text;
            break;
        case ImTeamDetail::Field::Avatar:
            team.avatarUrl = detail.text;
            break;
    }
}

}  // namespace

std::optional<ImError> ImLocalService::transferOwner(const std::string& account, const std::string& teamId,
                                                     const std::string& newOwnerId, bool isLeave) {
    std::optional<ImTeamEntry> team;
    if (auto error = teamRules_.checkTeam(teamId, account, team, true, true)) {
        return error;
    }
    // Handing the team to oneself is refused with the same error as handing it to someone outside
    // it.
    if (newOwnerId == account || !ImTeamRules::contains(team->members, newOwnerId)) {
        return ImTeamRules::teamError(kImErrorNotTeamMember);
    }
    // Taken before the member list is edited: when the old owner leaves, the notices below still
    // get the list that includes them.
    const auto before = team->members;
    team->owner = newOwnerId;
    // An owner is not listed among the managers, so a promoted manager loses that entry. The old
    // owner is not made a manager: staying on, they become an ordinary member.
    std::erase(team->managers, newOwnerId);
    if (isLeave) {
        std::erase(team->members, account);
    }
    store_->putTeam(*team);
    const auto& notices = teamNotices_;
    // The leaver is told that the team is gone from their side. They are no longer in
    // `team->members`, so the update on the next line does not reach them as well.
    if (isLeave) {
        notices.tell({account}, &ImTeamObserver::onTeamRemoved, *team);
    }
    notices.tell(team->members, &ImTeamObserver::onTeamUpdated, *team);
    notices.tellMembersChanged(*team);
    notices.postTeamNotice(*team, before, account, ImTeamOperationTypeTransferOwner, {newOwnerId});
    // A transfer with leaving gives two notices, the transfer first and then the departure. With
    // members A, B, C and owner A passing the team to B and leaving, the entry holds B and C with
    // B as owner, while both notices are given A, B, C.
    if (isLeave) {
        notices.postTeamNotice(*team, before, account, ImTeamOperationTypeLeave, {});
    }
    return std::nullopt;
}

std::optional<ImError> ImLocalService::updateTeamName(const std::string& account, const std::string& teamName,
                                                      const std::string& teamId) {
    std::optional<ImTeamEntry> team;
    if (auto error = teamRules_.checkInfoEditor(teamId, account, team)) {
        return error;
    }
    // Changes the local copy only; storeUpdate below is what keeps it and announces it as an
    // update made by `account`.
    team->teamName = teamName;
    teamNotices_.storeUpdate(*team, account, ImTeamOperationTypeUpdate, {});
    return std::nullopt;
}

std::optional<ImError> ImLocalService::addManagersToTeam(const std::string& account,
                                                         const std::string& teamId,
                                                         const std::vector<std::string>& users) {
    std::optional<ImTeamEntry> team;
    if (auto error = checkManagerChange(teamRules_, teamId, account, users, team)) {
        return error;
    }
    // Users who are managers already drop out: with managers {B} and users {B, C}, only C is
    // appointed and named in the notice. If nobody is left the call succeeds without storing or
    // telling anything.
    const auto appointed = ImTeamRules::newcomers(users, team->managers);
    if (appointed.empty()) {
        return std::nullopt;
    }
    team->managers.insert(team->managers.end(), appointed.begin(), appointed.end());
    teamNotices_.storeUpdate(*team, account, ImTeamOperationTypeAddManager, appointed);
    teamNotices_.tellMembersChanged(*team);
    return std::nullopt;
}

std::optional<ImError> ImLocalService::removeManagersFromTeam(const std::string& account,
                                                              const std::string& teamId,
                                                              const std::vector<std::string>& users) {
    std::optional<ImTeamEntry> team;
    if (auto error = checkManagerChange(teamRules_, teamId, account, users, team)) {
        return error;
    }
    // Built by walking the managers rather than the request, so repeated names and members who are
    // no managers fall away: managers {B, C} and users {C, C, D} give {C}. It is collected before
    // the erase below, since the notice needs the names after they have left the list.
    std::vector<std::string> dismissed;
    for (const auto& manager : team->managers) {
        if (ImTeamRules::contains(users, manager)) {
            dismissed.push_back(manager);
        }
    }
    if (dismissed.empty()) {
        return std::nullopt;
    }
    std::erase_if(team->managers,
                  [&](const std::string& each) { return ImTeamRules::contains(dismissed, each); });
    teamNotices_.storeUpdate(*team, account, ImTeamOperationTypeRemoveManager, dismissed);
    teamNotices_.tellMembersChanged(*team);
    return std::nullopt;
}

std::optional<ImError> ImLocalService::updateTeamDetail(const std::string& account, const std::string& teamId,
                                                        const ImTeamDetail& detail) {
    std::optional<ImTeamEntry> team;
    // The field decides which right is needed: the texts follow the team's info editing rule, the
    // modes need checkManager. Either check also fills `team`, which the code below relies on.
    if (!isMode(detail.field)) {
        if (auto error = teamRules_.checkInfoEditor(teamId, account, team)) {
            return error;
        }
    } else {
        if (auto error = teamRules_.checkManager(teamId, account, team)) {
            return error;
        }
        if (team->type == ImTeamTypeNormal) {
            return ImTeamRules::teamError(kImErrorNoRight);  // a discussion group has no modes
        }
    }
    write(detail, *team);
    // Stored and told to the members directly rather than through storeUpdate as the name is, with
    // no operation type given: a changed detail reaches observers as an update of the team.
    store_->putTeam(*team);
    teamNotices_.tell(team->members, &ImTeamObserver::onTeamUpdated, *team);
    return std::nullopt;
}

std::optional<ImError> ImLocalService::updateUserNick(const std::string& account, const std::string& userId,
                                                      const std::string& newNick, const std::string& teamId) {
    std::optional<ImTeamEntry> team;
    if (auto error = teamRules_.checkTeam(teamId, account, team, true, false)) {
        return error;
    }
    if (!ImTeamRules::contains(team->members, userId)) {
        return ImTeamRules::teamError(kImErrorNotTeamMember);
    }
    // Members may set their own nickname with no further right; naming someone else takes a
    // manager's right, and is refused outright in a discussion group.
    if (userId != account) {
        if (team->type == ImTeamTypeNormal) {
            return ImTeamRules::teamError(kImErrorNoRight);  // nobody names others there
        }
        if (auto error = teamRules_.checkManager(teamId, account, team)) {
            return error;
        }
    }
    // The nickname is kept apart from the team entry, so there is no putTeam here and the members
    // hear of a member change rather than a team update.
    store_->setTeamNickname(teamId, userId, newNick);
    teamNotices_.tellMembersChanged(*team);
    return std::nullopt;
}

std::optional<ImError> ImLocalService::updateNotifyState(const std::string& account, bool notify,
                                                         const std::string& teamId) {
    std::optional<ImTeamEntry> team;
    if (auto error = teamRules_.checkTeam(teamId, account, team, true, false)) {
        return error;
    }
    // The store keeps the opposite of the argument: notify = true is written as muted = false. The
    // setting belongs to this one member, so only `account` is told.
    store_->setTeamMuted(teamId, account, !notify);
    teamNotices_.tell({account}, &ImTeamObserver::onTeamUpdated, *team);
    return std::nullopt;
}

}  // namespace parlivo
