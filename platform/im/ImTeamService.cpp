#include "platform/im/ImTeamService.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImLoginService.h"
#include "platform/im/ImNotificationObject.h"
#include "platform/im/ImServiceWork.h"

namespace parlivo {

namespace {

bool contains(const std::vector<std::string>& accounts, const std::string& account) {
    return std::find(accounts.begin(), accounts.end(), account) != accounts.end();
}

// The accounts of `users` not in `members`, each once, in the order given.
std::vector<std::string> newcomers(const std::vector<std::string>& users,
                                   const std::vector<std::string>& members) {
    std::vector<std::string> fresh;
    for (const auto& user : users) {
        if (!user.empty() && !contains(members, user) && !contains(fresh, user)) {
            fresh.push_back(user);
        }
    }
    return fresh;
}

ImError teamError(int code) {
    switch (code) {
        case kImErrorTeamNotFound:
            return {code, "the team is gone"};
        case kImErrorNotTeamMember:
            return {code, "not a member of the team"};
        case kImErrorNoRight:
            return {code, "the team does not allow it"};
        case kImErrorAlreadyInTeam:
            return {code, "already a member of the team"};
        case kImErrorRequestGone:
            return {code, "no such request is waiting"};
        default:
            return {code, "no such account"};
    }
}

}  // namespace

ImTeamService::ImTeamService(std::shared_ptr<ImLocalService> service, std::weak_ptr<ImLoginService> login)
    : service_(std::move(service)), login_(std::move(login)) {}

std::string ImTeamService::currentAccount() const {
    const auto login = login_.lock();
    return login ? login->currentAccount() : std::string();
}

std::vector<ImTeam> ImTeamService::allMyTeams() const {
    const auto account = currentAccount();
    std::vector<ImTeam> teams;
    if (!account.empty()) {
        for (const auto& entry : service_->store_->teamsOf(account)) {
            teams.push_back(teamOf(entry));
        }
    }
    return teams;
}

std::optional<ImTeam> ImTeamService::teamById(const std::string& teamId) const {
    if (currentAccount().empty()) {
        return std::nullopt;
    }
    const auto entry = service_->store_->team(teamId);
    return entry ? std::optional<ImTeam>(teamOf(*entry)) : std::nullopt;
}

bool ImTeamService::isMyTeam(const std::string& teamId) const {
    const auto account = currentAccount();
    const auto entry = account.empty() ? std::nullopt : service_->store_->team(teamId);
    return entry && contains(entry->members, account);
}

std::optional<ImTeamMember> ImTeamService::teamMember(const std::string& userId,
                                                      const std::string& teamId) const {
    const auto entry = currentAccount().empty() ? std::nullopt : service_->store_->team(teamId);
    if (!entry || !contains(entry->members, userId)) {
        return std::nullopt;
    }
    return memberOf(*entry, userId);
}

ImTeam ImTeamService::teamOf(const ImTeamEntry& entry) const {
    return ImTeam{entry.teamId,    entry.teamName, entry.type,
                  entry.owner,     entry.intro,    entry.avatarUrl,
                  entry.avatarUrl, entry.joinMode, static_cast<int>(entry.members.size())};
}

ImTeamMember ImTeamService::memberOf(const ImTeamEntry& team, const std::string& account) const {
    const int type = account == team.owner              ? ImTeamMemberTypeOwner
                     : contains(team.managers, account) ? ImTeamMemberTypeManager
                                                        : ImTeamMemberTypeNormal;
    return ImTeamMember{team.teamId, account, type, service_->store_->teamNickname(team.teamId, account)};
}

void ImTeamService::call(const std::string& operation, Reply reply,
                         std::function<void(const std::optional<ImError>&)> complete) {
    callLog_.record(operation);
    const auto account = currentAccount();
    postServiceWork(operation, [self = shared_from_this(), operation, account, reply = std::move(reply),
                                complete = std::move(complete)] {
        std::optional<ImError> error;
        if (account.empty()) {
            error = ImError{kImErrorNotSignedIn, "no account is signed in"};
        } else if (!(error = self->service_->checkCall(operation))) {
            error = reply(account);
        }
        if (complete) {
            complete(error);
        }
    });
}

std::optional<ImError> ImTeamService::takeTeamRequest(const std::string& teamId, const std::string& account,
                                                      bool asOwner, const std::string& user,
                                                      ImSystemNotificationType type, const std::string& from,
                                                      std::optional<ImTeamEntry>& team) const {
    if (auto error = checkTeam(teamId, account, team, asOwner, asOwner)) {
        return error;
    }
    if (!service_->store_->takeTeamRequest(teamId, user, type, from)) {
        return teamError(kImErrorRequestGone);
    }
    return std::nullopt;
}

void ImTeamService::postTeamNotification(const std::string& to, ImSystemNotificationType type,
                                         const std::string& from, const std::string& teamId,
                                         const std::string& postscript) const {
    ImSystemNotification notification;
    notification.type = type;
    notification.sourceID = from;
    notification.targetID = teamId;
    notification.postscript = postscript;
    service_->postSystemNotification(to, notification);
}

std::optional<ImError> ImTeamService::checkTeam(const std::string& teamId, const std::string& account,
                                                std::optional<ImTeamEntry>& team, bool member,
                                                bool owner) const {
    team = service_->store_->team(teamId);
    if (!team) {
        return teamError(kImErrorTeamNotFound);
    }
    if (member && !contains(team->members, account)) {
        return teamError(kImErrorNotTeamMember);
    }
    if (owner && team->owner != account) {
        return teamError(kImErrorNoRight);
    }
    return std::nullopt;
}

void ImTeamService::joinTeam(ImTeamEntry& team, const std::vector<std::string>& joining,
                             const std::string& source, int operationType,
                             const std::vector<std::string>& targets) const {
    const auto before = team.members;
    const auto fresh = newcomers(joining, before);
    team.members.insert(team.members.end(), fresh.begin(), fresh.end());
    service_->store_->putTeam(team);
    tell(fresh, Change::Added, team);
    tell(before, Change::Updated, team);
    if (!fresh.empty()) {
        postTeamNotice(team, team.members, source, operationType, targets.empty() ? fresh : targets);
    }
}

void ImTeamService::postTeamNotice(const ImTeamEntry& team, const std::vector<std::string>& receivers,
                                   const std::string& source, int operationType,
                                   const std::vector<std::string>& targets) const {
    auto content = std::make_shared<ImTeamNotificationContent>();
    content->operationType = operationType;
    content->sourceID = source;
    content->targetIDs = targets;
    content->teamName = team.teamName;
    ImMessage notice;
    notice.messageId = Device::makeUuid();
    notice.messageObject = std::make_shared<ImNotificationObject>(content);
    notice.from = source;
    notice.session = ImSession::make(team.teamId, ImSessionType::Team);
    notice.timestamp = Clock::currentTime();
    // A line of the conversation, not a message to answer: no push, no unread.
    notice.setting.apnsEnabled = false;
    notice.setting.shouldBeCounted = false;
    service_->deliverMessage(receivers, source, notice, nullptr);
}

std::optional<ImError> ImTeamService::checkManager(const std::string& teamId, const std::string& account,
                                                   std::optional<ImTeamEntry>& team) const {
    if (auto error = checkTeam(teamId, account, team, true, false)) {
        return error;
    }
    if (team->type != ImTeamTypeNormal && team->owner != account && !contains(team->managers, account)) {
        return teamError(kImErrorNoRight);
    }
    return std::nullopt;
}

std::optional<ImError> ImTeamService::checkManagerChange(const std::string& teamId,
                                                         const std::string& account,
                                                         const std::vector<std::string>& users,
                                                         std::optional<ImTeamEntry>& team) const {
    if (auto error = checkTeam(teamId, account, team, true, true)) {
        return error;
    }
    if (team->type == ImTeamTypeNormal) {
        return teamError(kImErrorNoRight);  // a discussion group has no managers
    }
    for (const auto& user : users) {
        if (user == team->owner || !contains(team->members, user)) {
            return teamError(kImErrorNotTeamMember);
        }
    }
    return std::nullopt;
}

void ImTeamService::invite(const ImTeamEntry& team, const std::string& invitor,
                           const std::vector<std::string>& invited, const std::string& postscript) const {
    for (const auto& account : newcomers(invited, team.members)) {
        service_->store_->putTeamRequest(team.teamId, account, ImSystemNotificationTypeTeamInvite, invitor);
        postTeamNotification(account, ImSystemNotificationTypeTeamInvite, invitor, team.teamId, postscript);
    }
}

void ImTeamService::tell(const std::vector<std::string>& accounts, Change change,
                         const ImTeamEntry& team) const {
    const auto shown = teamOf(team);
    for (const auto& account : accounts) {
        for (const auto& client : service_->clients(account)) {
            client->teamService()->notify(change, shown);
        }
    }
}

void ImTeamService::notify(Change change, const ImTeam& team) {
    observers_.notify([change, team](ImTeamObserver& observer) {
        switch (change) {
            case Change::Added:
                observer.onTeamAdded(team);
                break;
            case Change::Updated:
                observer.onTeamUpdated(team);
                break;
            case Change::Removed:
                observer.onTeamRemoved(team);
                break;
        }
    });
}

void ImTeamService::createTeam(const ImCreateTeamOption& option, const std::vector<std::string>& users,
                               ImTeamCreateCompletion completion) {
    auto teamId = std::make_shared<std::string>();
    call(
        "createTeam",
        [this, option, users, teamId](const std::string& account) -> std::optional<ImError> {
            auto& store = *service_->store_;
            for (const auto& user : users) {
                if (!store.tokenOf(user)) {
                    return teamError(kImErrorAccountNotFound);
                }
            }
            ImTeamEntry team{store.newTeamId(), option.name,     option.type, account,
                             {account},         option.joinMode, option.intro};
            const auto others = newcomers(users, team.members);
            if (option.type == ImTeamTypeNormal) {
                team.members.insert(team.members.end(), others.begin(), others.end());
            }
            store.putTeam(team);
            tell(team.members, Change::Added, team);
            if (option.type != ImTeamTypeNormal) {
                invite(team, account, others, option.postscript);
            } else if (!others.empty()) {
                postTeamNotice(team, team.members, account, ImTeamOperationTypeInvite, others);
            }
            *teamId = team.teamId;
            return std::nullopt;
        },
        [teamId, completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error, error ? std::string() : *teamId);
            }
        });
}

void ImTeamService::fetchTeamMembers(const std::string& teamId, ImTeamMembersCompletion completion) {
    auto members = std::make_shared<std::vector<ImTeamMember>>();
    call(
        "fetchTeamMembers",
        [this, teamId, members](const std::string& account) {
            std::optional<ImTeamEntry> team;
            auto error = checkTeam(teamId, account, team, true, false);
            if (!error) {
                for (const auto& each : team->members) {
                    members->push_back(memberOf(*team, each));
                }
            }
            return error;
        },
        [members, completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error, *members);
            }
        });
}

void ImTeamService::fetchTeamInfo(const std::string& teamId, ImTeamInfoCompletion completion) {
    auto found = std::make_shared<ImTeam>();
    call(
        "fetchTeamInfo",
        [this, teamId, found](const std::string& account) {
            std::optional<ImTeamEntry> team;
            auto error = checkTeam(teamId, account, team, false, false);
            if (!error) {
                *found = teamOf(*team);
            }
            return error;
        },
        [found, completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error, *found);
            }
        });
}

void ImTeamService::applyToTeam(const std::string& teamId, const std::string& message,
                                ImTeamApplyCompletion completion) {
    auto status = std::make_shared<int>(ImTeamApplyStatusInvalid);
    call(
        "applyToTeam",
        [this, teamId, message, status](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = checkTeam(teamId, account, team, false, false)) {
                return error;
            }
            if (contains(team->members, account)) {
                return teamError(kImErrorAlreadyInTeam);
            }
            if (team->joinMode == ImTeamJoinModeRejectAll) {
                return teamError(kImErrorNoRight);
            }
            if (team->joinMode == ImTeamJoinModeNoAuth) {
                joinTeam(*team, {account}, account, ImTeamOperationTypeApplyPass, {});
                *status = ImTeamApplyStatusAlreadyInTeam;
                return std::nullopt;
            }
            service_->store_->putTeamRequest(teamId, account, ImSystemNotificationTypeTeamApply, account);
            postTeamNotification(team->owner, ImSystemNotificationTypeTeamApply, account, teamId, message);
            *status = ImTeamApplyStatusWaitForPass;
            return std::nullopt;
        },
        [status, completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error, *status);
            }
        });
}

void ImTeamService::passApplyToTeam(const std::string& teamId, const std::string& userId,
                                    ImTeamApplyCompletion completion) {
    call(
        "passApplyToTeam",
        [this, teamId, userId](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = takeTeamRequest(teamId, account, true, userId, ImSystemNotificationTypeTeamApply,
                                             userId, team)) {
                return error;
            }
            joinTeam(*team, {userId}, account, ImTeamOperationTypeApplyPass, {});
            return std::nullopt;
        },
        [completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error, error ? ImTeamApplyStatusInvalid : ImTeamApplyStatusAlreadyInTeam);
            }
        });
}

void ImTeamService::rejectApplyToTeam(const std::string& teamId, const std::string& userId,
                                      const std::string& rejectReason, ImCompletion completion) {
    call(
        "rejectApplyToTeam",
        [this, teamId, userId, rejectReason](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = takeTeamRequest(teamId, account, true, userId, ImSystemNotificationTypeTeamApply,
                                             userId, team)) {
                return error;
            }
            postTeamNotification(userId, ImSystemNotificationTypeTeamApplyReject, account, teamId,
                                 rejectReason);
            return std::nullopt;
        },
        std::move(completion));
}

void ImTeamService::acceptInvite(const std::string& teamId, const std::string& invitorId,
                                 ImCompletion completion) {
    call(
        "acceptInvite",
        [this, teamId, invitorId](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = takeTeamRequest(teamId, account, false, account,
                                             ImSystemNotificationTypeTeamInvite, invitorId, team)) {
                return error;
            }
            joinTeam(*team, {account}, account, ImTeamOperationTypeAcceptInvitation, {invitorId});
            return std::nullopt;
        },
        std::move(completion));
}

void ImTeamService::rejectInvite(const std::string& teamId, const std::string& invitorId,
                                 const std::string& rejectReason, ImCompletion completion) {
    call(
        "rejectInvite",
        [this, teamId, invitorId, rejectReason](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = takeTeamRequest(teamId, account, false, account,
                                             ImSystemNotificationTypeTeamInvite, invitorId, team)) {
                return error;
            }
            postTeamNotification(invitorId, ImSystemNotificationTypeTeamInviteReject, account, teamId,
                                 rejectReason);
            return std::nullopt;
        },
        std::move(completion));
}

void ImTeamService::addUsers(const std::vector<std::string>& users, const std::string& teamId,
                             const std::string& postscript, ImTeamMembersCompletion completion) {
    auto added = std::make_shared<std::vector<ImTeamMember>>();
    call(
        "addUsers",
        [this, users, teamId, postscript, added](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = checkTeam(teamId, account, team, true, false)) {
                return error;
            }
            for (const auto& user : users) {
                if (!service_->store_->tokenOf(user)) {
                    return teamError(kImErrorAccountNotFound);
                }
            }
            if (team->type != ImTeamTypeNormal) {
                invite(*team, account, users, postscript);
                return std::nullopt;
            }
            const auto fresh = newcomers(users, team->members);
            joinTeam(*team, fresh, account, ImTeamOperationTypeInvite, {});
            for (const auto& each : fresh) {
                added->push_back(memberOf(*team, each));
            }
            return std::nullopt;
        },
        [added, completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error, *added);
            }
        });
}

void ImTeamService::kickUsers(const std::vector<std::string>& users, const std::string& teamId,
                              ImCompletion completion) {
    call(
        "kickUsers",
        [this, users, teamId](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = checkManager(teamId, account, team)) {
                return error;
            }
            if (contains(users, account)) {
                return teamError(kImErrorNoRight);  // one leaves by quitting or dismissing
            }
            const bool owner = team->owner == account;
            // Discussion groups have no managers: there only the owner removes members.
            if (!owner && (team->type == ImTeamTypeNormal || contains(users, team->owner) ||
                           std::any_of(users.begin(), users.end(), [&](const std::string& user) {
                               return contains(team->managers, user);
                           }))) {
                return teamError(kImErrorNoRight);
            }
            std::vector<std::string> kicked;
            for (const auto& user : users) {
                if (contains(team->members, user) && !contains(kicked, user)) {
                    kicked.push_back(user);
                }
            }
            if (kicked.empty()) {
                return std::nullopt;
            }
            const auto before = team->members;
            const auto gone = [&](const std::string& member) { return contains(kicked, member); };
            std::erase_if(team->members, gone);
            std::erase_if(team->managers, gone);
            service_->store_->putTeam(*team);
            tell(kicked, Change::Removed, *team);
            tell(team->members, Change::Updated, *team);
            postTeamNotice(*team, before, account, ImTeamOperationTypeKick, kicked);
            return std::nullopt;
        },
        std::move(completion));
}

void ImTeamService::quitTeam(const std::string& teamId, ImCompletion completion) {
    call(
        "quitTeam",
        [this, teamId](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = checkTeam(teamId, account, team, true, false)) {
                return error;
            }
            const auto before = team->members;
            std::erase(team->members, account);
            std::erase(team->managers, account);
            if (team->members.empty()) {
                service_->store_->removeTeam(teamId);
            } else {
                if (team->owner == account) {
                    team->owner = team->members.front();
                    std::erase(team->managers, team->owner);
                }
                service_->store_->putTeam(*team);
            }
            tell({account}, Change::Removed, *team);
            tell(team->members, Change::Updated, *team);
            postTeamNotice(*team, before, account, ImTeamOperationTypeLeave, {});
            return std::nullopt;
        },
        std::move(completion));
}

void ImTeamService::dismissTeam(const std::string& teamId, ImCompletion completion) {
    call(
        "dismissTeam",
        [this, teamId](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = checkTeam(teamId, account, team, true, true)) {
                return error;
            }
            service_->store_->removeTeam(teamId);
            tell(team->members, Change::Removed, *team);
            postTeamNotice(*team, team->members, account, ImTeamOperationTypeDismiss, {});
            return std::nullopt;
        },
        std::move(completion));
}

void ImTeamService::transferOwner(const std::string& teamId, const std::string& newOwnerId, bool isLeave,
                                  ImCompletion completion) {
    call(
        "transferOwner",
        [this, teamId, newOwnerId, isLeave](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = checkTeam(teamId, account, team, true, true)) {
                return error;
            }
            if (newOwnerId == account || !contains(team->members, newOwnerId)) {
                return teamError(kImErrorNotTeamMember);
            }
            const auto before = team->members;
            team->owner = newOwnerId;
            std::erase(team->managers, newOwnerId);
            if (isLeave) {
                std::erase(team->members, account);
            }
            service_->store_->putTeam(*team);
            if (isLeave) {
                tell({account}, Change::Removed, *team);
            }
            tell(team->members, Change::Updated, *team);
            postTeamNotice(*team, before, account, ImTeamOperationTypeTransferOwner, {newOwnerId});
            if (isLeave) {
                postTeamNotice(*team, before, account, ImTeamOperationTypeLeave, {});
            }
            return std::nullopt;
        },
        std::move(completion));
}

void ImTeamService::updateTeamName(const std::string& teamName, const std::string& teamId,
                                   ImCompletion completion) {
    call(
        "updateTeamName",
        [this, teamName, teamId](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = checkManager(teamId, account, team)) {
                return error;
            }
            team->teamName = teamName;
            service_->store_->putTeam(*team);
            tell(team->members, Change::Updated, *team);
            postTeamNotice(*team, team->members, account, ImTeamOperationTypeUpdate, {});
            return std::nullopt;
        },
        std::move(completion));
}

void ImTeamService::addManagersToTeam(const std::string& teamId, const std::vector<std::string>& users,
                                      ImCompletion completion) {
    call(
        "addManagersToTeam",
        [this, teamId, users](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = checkManagerChange(teamId, account, users, team)) {
                return error;
            }
            const auto appointed = newcomers(users, team->managers);
            if (appointed.empty()) {
                return std::nullopt;
            }
            team->managers.insert(team->managers.end(), appointed.begin(), appointed.end());
            service_->store_->putTeam(*team);
            tell(team->members, Change::Updated, *team);
            postTeamNotice(*team, team->members, account, ImTeamOperationTypeAddManager, appointed);
            return std::nullopt;
        },
        std::move(completion));
}

void ImTeamService::removeManagersFromTeam(const std::string& teamId, const std::vector<std::string>& users,
                                           ImCompletion completion) {
    call(
        "removeManagersFromTeam",
        [this, teamId, users](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = checkManagerChange(teamId, account, users, team)) {
                return error;
            }
            std::vector<std::string> dismissed;
            for (const auto& manager : team->managers) {
                if (contains(users, manager)) {
                    dismissed.push_back(manager);
                }
            }
            if (dismissed.empty()) {
                return std::nullopt;
            }
            std::erase_if(team->managers, [&](const std::string& each) { return contains(dismissed, each); });
            service_->store_->putTeam(*team);
            tell(team->members, Change::Updated, *team);
            postTeamNotice(*team, team->members, account, ImTeamOperationTypeRemoveManager, dismissed);
            return std::nullopt;
        },
        std::move(completion));
}

void ImTeamService::addObserver(std::weak_ptr<ImTeamObserver> observer) {
    observers_.add(observer);
}

void ImTeamService::removeObserver(const ImTeamObserver* observer) {
    observers_.remove(observer);
}

}  // namespace parlivo
