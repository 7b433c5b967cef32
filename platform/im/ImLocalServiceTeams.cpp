// Teams: the service's side of ImTeamService and its families of calls. The rules of who may do
// what are ImTeamRules'; who hears of a change, ImTeamNotices'.
#include <algorithm>

#include "platform/im/ImLocalService.h"
#include "platform/im/ImNotificationObject.h"

namespace parlivo {

namespace {

// Checks the team (and, for an application, that `account` owns it), then takes the waiting
// request of `user` of that type from `from`: an answer given once only.
std::optional<ImError> takeTeamRequest(const ImTeamRules& rules, const std::string& teamId,
                                       const std::string& account, bool asOwner, const std::string& user,
                                       ImSystemNotificationType type, const std::string& from,
                                       std::optional<ImTeamEntry>& team) {
    // `asOwner` fills both flags: answering an application needs an owner, while an invited
    // account is not yet a member and must pass without being one. The check comes before the
    // request is taken, so a refused caller does not use up a request that is still waiting.
    if (auto error = rules.checkTeam(teamId, account, team, asOwner, asOwner)) {
        return error;
    }
    // Taking the request is what makes an answer count once: a second pass or reject of the same
    // request finds nothing and gets kImErrorRequestGone. All four values have to match those
    // given to putTeamRequest.
    if (!rules.store().takeTeamRequest(teamId, user, type, from)) {
        return ImTeamRules::teamError(kImErrorRequestGone);
    }
    return std::nullopt;
}

// Checks the team and that `account` may bring others in: every member of a discussion group,
// and of a class group the owner and managers, or every member while its invite mode says so.
std::optional<ImError> checkInvitor(const ImTeamRules& rules, const std::string& teamId,
                                    const std::string& account, std::optional<ImTeamEntry>& team) {
    if (auto error = rules.checkTeam(teamId, account, team, true, false)) {
        return error;
    }
    // In this mode being a member is enough. In any other, checkManager decides, and its error, if
    // there is one, becomes the answer.
    if (team->inviteMode == ImTeamInviteModeAll) {
        return std::nullopt;
    }
    return rules.checkManager(teamId, account, team);
}

// `joining` become members; the team's notification message says who let them in, and how.
void joinTeam(const ImTeamNotices& notices, ImServiceStore& store, ImTeamEntry& team,
              const std::vector<std::string>& joining, const std::string& source, int operationType,
              const std::vector<std::string>& targets) {
    // Copied before the insert, because `team` is the caller's entry and is changed in place. It
    // separates those who hear of a new team from those who hear of an update.
    const auto before = team.members;
    // Accounts that are members already are dropped, so someone who got in another way while their
    // request waited is not added a second time.
    const auto fresh = ImTeamRules::newcomers(joining, before);
    team.members.insert(team.members.end(), fresh.begin(), fresh.end());
    store.putTeam(team);
    notices.tell(fresh, &ImTeamObserver::onTeamAdded, team);
    notices.tell(before, &ImTeamObserver::onTeamUpdated, team);
    // With no newcomer the entry is still stored and the members still get an update, but there is
    // no member change and no notice. Without `targets` the notice names the newcomers;
    // acceptInvite passes the invitor instead, since there the joiner is already the source.
    if (!fresh.empty()) {
        notices.tellMembersChanged(team);
        notices.postTeamNotice(team, team.members, source, operationType, targets.empty() ? fresh : targets);
    }
}

// Leaves a waiting request and a notification with each invited account that is not yet a member;
// membership itself changes only in acceptInvite. The request is stored under the invitor's name,
// which the answer has to give again. It is stored before the notification goes out, so a quick
// answer finds it.
void invite(const ImTeamNotices& notices, ImServiceStore& store, const ImTeamEntry& team,
            const std::string& invitor, const std::vector<std::string>& invited,
            const std::string& postscript) {
    for (const auto& account : ImTeamRules::newcomers(invited, team.members)) {
        store.putTeamRequest(team.teamId, account, ImSystemNotificationTypeTeamInvite, invitor);
        notices.postTeamNotification(account, ImSystemNotificationTypeTeamInvite, invitor, team.teamId,
                                     postscript);
    }
}

}  // namespace

std::vector<ImTeam> ImLocalService::teamsOf(const std::string& account) const {
    std::vector<ImTeam> teams;
    for (const auto& entry : store_->teamsOf(account)) {
        // Each stored entry is turned into the team as `account` sees it, so the same entry can
        // give different results for different members.
        teams.push_back(teamRules_.teamOf(entry, account));
    }
    return teams;
}

// Does not ask whether `account` is a member: any team in the store is returned, and none only if
// the team is gone.
std::optional<ImTeam> ImLocalService::teamFor(const std::string& account, const std::string& teamId) const {
    const auto entry = store_->team(teamId);
    return entry ? std::optional<ImTeam>(teamRules_.teamOf(*entry, account)) : std::nullopt;
}

std::optional<ImTeamMember> ImLocalService::teamMember(const std::string& teamId,
                                                       const std::string& userId) const {
    const auto entry = store_->team(teamId);
    // A missing team and a user outside it give the same empty result; a caller that must tell
    // them apart needs another call.
    if (!entry || !ImTeamRules::contains(entry->members, userId)) {
        return std::nullopt;
    }
    return teamRules_.memberOf(*entry, userId);
}

std::optional<ImError> ImLocalService::fetchTeamMembers(const std::string& account, const std::string& teamId,
                                                        std::vector<ImTeamMember>& members) {
    std::optional<ImTeamEntry> team;
    auto error = teamRules_.checkTeam(teamId, account, team, true, false);
    if (!error) {
        // Members are appended to what the caller's vector already holds, and on an error it is
        // left untouched.
        for (const auto& each : team->members) {
            members.push_back(teamRules_.memberOf(*team, each));
        }
    }
    return error;
}

std::optional<ImError> ImLocalService::fetchTeamInfo(const std::string& account, const std::string& teamId,
                                                     ImTeam& info) {
    std::optional<ImTeamEntry> team;
    // Membership is not required here, so an account can look at a team before applying to it.
    // `info` is written only on success.
    auto error = teamRules_.checkTeam(teamId, account, team, false, false);
    if (!error) {
        info = teamRules_.teamOf(*team, account);
    }
    return error;
}

std::optional<ImError> ImLocalService::createTeam(const std::string& account,
                                                  const ImCreateTeamOption& option,
                                                  const std::vector<std::string>& users,
                                                  std::string& teamId) {
    auto& store = *store_;
    // All accounts are checked before an id is drawn or anything is stored, so one unknown name
    // leaves no half-made team behind.
    for (const auto& user : users) {
        if (!store.tokenOf(user)) {
            return ImTeamRules::teamError(kImErrorAccountNotFound);
        }
    }
    // The creator is both the owner and the first member. `others` is taken against that list, so
    // a creator who also appears in `users` is not added or invited twice.
    ImTeamEntry team{store.newTeamId(), option.name,     option.type, account,
                     {account},         option.joinMode, option.intro};
    const auto others = ImTeamRules::newcomers(users, team.members);
    // In a discussion group the others are members at once; in other types only the creator is. If
    // A creates a team with B and C, a discussion group starts with A, B, C, while another type
    // starts with A alone and two waiting invitations.
    if (option.type == ImTeamTypeNormal) {
        team.members.insert(team.members.end(), others.begin(), others.end());
    }
    // Stored before anyone is told or invited, so an observer that reads the team back, or an
    // invited account that answers at once, finds it.
    store.putTeam(team);
    teamNotices_.tell(team.members, &ImTeamObserver::onTeamAdded, team);
    if (option.type != ImTeamTypeNormal) {
        invite(teamNotices_, *store_, team, account, others, option.postscript);
    } else if (!others.empty()) {
        // Sent only when somebody was brought in; a discussion group created alone gets no
        // invitation notice.
        teamNotices_.postTeamNotice(team, team.members, account, ImTeamOperationTypeInvite, others);
    }
    teamId = team.teamId;
    return std::nullopt;
}

std::optional<ImError> ImLocalService::applyToTeam(const std::string& account, const std::string& teamId,
                                                   const std::string& message, int& applyStatus) {
    std::optional<ImTeamEntry> team;
    if (auto error = teamRules_.checkTeam(teamId, account, team, false, false)) {
        return error;
    }
    // Checked before the join mode, so a member learns that they are in the team already even when
    // it rejects all applications.
    if (ImTeamRules::contains(team->members, account)) {
        return ImTeamRules::teamError(kImErrorAlreadyInTeam);
    }
    if (team->joinMode == ImTeamJoinModeRejectAll) {
        return ImTeamRules::teamError(kImErrorNoRight);
    }
    // An open team takes the applicant at once, as the source of their own notice. No request is
    // stored, so there is nothing for the owner to answer.
    if (team->joinMode == ImTeamJoinModeNoAuth) {
        joinTeam(teamNotices_, *store_, *team, {account}, account, ImTeamOperationTypeApplyPass, {});
        applyStatus = ImTeamApplyStatusAlreadyInTeam;
        return std::nullopt;
    }
    // The applicant is recorded both as the user and as the origin of the request, and
    // passApplyToTeam and rejectApplyToTeam look it up with the same pair. Only the owner is
    // notified, and only the owner can answer.
    store_->putTeamRequest(teamId, account, ImSystemNotificationTypeTeamApply, account);
    teamNotices_.postTeamNotification(team->owner, ImSystemNotificationTypeTeamApply, account, teamId,
                                      message);
    applyStatus = ImTeamApplyStatusWaitForPass;
    return std::nullopt;
}

std::optional<ImError> ImLocalService::passApplyToTeam(const std::string& account, const std::string& teamId,
                                                       const std::string& userId) {
    std::optional<ImTeamEntry> team;
    if (auto error = takeTeamRequest(teamRules_, teamId, account, true, userId,
                                     ImSystemNotificationTypeTeamApply, userId, team)) {
        return error;
    }
    // The request is gone by now, so the join must follow in this same call. The owner is named as
    // the source and, with no targets given, the applicant as the one let in.
    joinTeam(teamNotices_, *store_, *team, {userId}, account, ImTeamOperationTypeApplyPass, {});
    return std::nullopt;
}

std::optional<ImError> ImLocalService::rejectApplyToTeam(const std::string& account,
                                                         const std::string& teamId, const std::string& userId,
                                                         const std::string& rejectReason) {
    std::optional<ImTeamEntry> team;
    if (auto error = takeTeamRequest(teamRules_, teamId, account, true, userId,
                                     ImSystemNotificationTypeTeamApply, userId, team)) {
        return error;
    }
    // The request was already taken above, so after a rejection the account has to apply again
    // before it can be passed. The team entry is not changed.
    teamNotices_.postTeamNotification(userId, ImSystemNotificationTypeTeamApplyReject, account, teamId,
                                      rejectReason);
    return std::nullopt;
}

std::optional<ImError> ImLocalService::acceptInvite(const std::string& account, const std::string& teamId,
                                                    const std::string& invitorId) {
    std::optional<ImTeamEntry> team;
    // The request is found by account and invitor together: an invitation from B cannot be
    // accepted by naming C. Several invitors may each have one waiting, and accepting one takes
    // only that one.
    if (auto error = takeTeamRequest(teamRules_, teamId, account, false, account,
                                     ImSystemNotificationTypeTeamInvite, invitorId, team)) {
        return error;
    }
    // The joiner is the source and the invitor the target, the reverse of an invitation's notice.
    joinTeam(teamNotices_, *store_, *team, {account}, account, ImTeamOperationTypeAcceptInvitation,
             {invitorId});
    return std::nullopt;
}

std::optional<ImError> ImLocalService::rejectInvite(const std::string& account, const std::string& teamId,
                                                    const std::string& invitorId,
                                                    const std::string& rejectReason) {
    std::optional<ImTeamEntry> team;
    if (auto error = takeTeamRequest(teamRules_, teamId, account, false, account,
                                     ImSystemNotificationTypeTeamInvite, invitorId, team)) {
        return error;
    }
    // Only the invitor hears of it; the members are not told, since the team has not changed.
    teamNotices_.postTeamNotification(invitorId, ImSystemNotificationTypeTeamInviteReject, account, teamId,
                                      rejectReason);
    return std::nullopt;
}

std::optional<ImError> ImLocalService::addUsers(const std::string& account,
                                                const std::vector<std::string>& users,
                                                const std::string& teamId, const std::string& postscript,
                                                std::vector<ImTeamMember>& added) {
    std::optional<ImTeamEntry> team;
    if (auto error = checkInvitor(teamRules_, teamId, account, team)) {
        return error;
    }
    // As in createTeam, every account is checked first, so one unknown name means that nobody is
    // invited or added.
    for (const auto& user : users) {
        if (!store_->tokenOf(user)) {
            return ImTeamRules::teamError(kImErrorAccountNotFound);
        }
    }
    // Outside discussion groups people are only invited, so `added` stays as the caller passed it:
    // nobody has joined yet.
    if (team->type != ImTeamTypeNormal) {
        invite(teamNotices_, *store_, *team, account, users, postscript);
        return std::nullopt;
    }
    const auto fresh = ImTeamRules::newcomers(users, team->members);
    joinTeam(teamNotices_, *store_, *team, fresh, account, ImTeamOperationTypeInvite, {});
    // joinTeam has put the newcomers into `*team` itself, so their member details are read from
    // the entry as it now stands.
    for (const auto& each : fresh) {
        added.push_back(teamRules_.memberOf(*team, each));
    }
    return std::nullopt;
}

std::optional<ImError> ImLocalService::kickUsers(const std::string& account,
                                                 const std::vector<std::string>& users,
                                                 const std::string& teamId) {
    std::optional<ImTeamEntry> team;
    if (auto error = teamRules_.checkManager(teamId, account, team)) {
        return error;
    }
    // Tested before the owner's exemption below, so an owner cannot remove themselves this way and
    // leave the team with an owner who is no member.
    if (ImTeamRules::contains(users, account)) {
        return ImTeamRules::teamError(kImErrorNoRight);  // one leaves by quitting or dismissing
    }
    // The owner may remove anyone else. A manager may remove ordinary members only, and one
    // protected name refuses the whole call: a manager asking for {D, owner} removes nobody, not
    // even D.
    const bool owner = team->owner == account;
    // Discussion groups have no managers: there only the owner removes members.
    if (!owner && (team->type == ImTeamTypeNormal || ImTeamRules::contains(users, team->owner) ||
                   std::any_of(users.begin(), users.end(), [&](const std::string& user) {
                       return ImTeamRules::contains(team->managers, user);
                   }))) {
        return ImTeamRules::teamError(kImErrorNoRight);
    }
    // Keeps each member named once and skips strangers: {D, D, X} with X outside the team gives
    // {D}. If nothing is left the call succeeds without storing or telling anything.
    std::vector<std::string> kicked;
    for (const auto& user : users) {
        if (ImTeamRules::contains(team->members, user) && !ImTeamRules::contains(kicked, user)) {
            kicked.push_back(user);
        }
    }
    if (kicked.empty()) {
        return std::nullopt;
    }
    // The notice below is given the list from before the removal, which still holds those removed.
    const auto before = team->members;
    const auto gone = [&](const std::string& member) { return ImTeamRules::contains(kicked, member); };
    std::erase_if(team->members, gone);
    // Managers are cleaned along with members, so that an owner's removal of a manager leaves no
    // rights behind for someone outside the team.
    std::erase_if(team->managers, gone);
    store_->putTeam(*team);
    teamNotices_.tell(kicked, &ImTeamObserver::onTeamRemoved, *team);
    teamNotices_.tell(team->members, &ImTeamObserver::onTeamUpdated, *team);
    teamNotices_.tellMembersChanged(*team);
    teamNotices_.postTeamNotice(*team, before, account, ImTeamOperationTypeKick, kicked);
    return std::nullopt;
}

std::optional<ImError> ImLocalService::quitTeam(const std::string& account, const std::string& teamId) {
    std::optional<ImTeamEntry> team;
    if (auto error = teamRules_.checkTeam(teamId, account, team, true, false)) {
        return error;
    }
    // Kept for the notice, which is given the leaver as well as those who stay.
    const auto before = team->members;
    std::erase(team->members, account);
    std::erase(team->managers, account);
    // The last member's departure removes the team, as there is nobody left to own it.
    if (team->members.empty()) {
        store_->removeTeam(teamId);
    } else {
        // A departing owner is succeeded by the first remaining member, who leaves the managers
        // list as in transferOwner. With members A, B, C and owner A, B takes over even if C is a
        // manager. The leaver must be erased before this, or they could succeed themselves.
        if (team->owner == account) {
            team->owner = team->members.front();
            std::erase(team->managers, team->owner);
        }
        store_->putTeam(*team);
    }
    teamNotices_.tell({account}, &ImTeamObserver::onTeamRemoved, *team);
    teamNotices_.tell(team->members, &ImTeamObserver::onTeamUpdated, *team);
    teamNotices_.tellMembersChanged(*team);
    teamNotices_.postTeamNotice(*team, before, account, ImTeamOperationTypeLeave, {});
    return std::nullopt;
}

std::optional<ImError> ImLocalService::dismissTeam(const std::string& account, const std::string& teamId) {
    std::optional<ImTeamEntry> team;
    if (auto error = teamRules_.checkTeam(teamId, account, team, true, true)) {
        return error;
    }
    store_->removeTeam(teamId);
    // `team` is a local copy, so its member list is still there after the store has dropped the
    // team, and serves to tell everyone and to post the last notice.
    teamNotices_.tell(team->members, &ImTeamObserver::onTeamRemoved, *team);
    teamNotices_.postTeamNotice(*team, team->members, account, ImTeamOperationTypeDismiss, {});
    return std::nullopt;
}

}  // namespace parlivo
