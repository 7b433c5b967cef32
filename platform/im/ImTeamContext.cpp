#include "platform/im/ImTeamContext.h"

#include <algorithm>

#include "platform/im/ImLocalService.h"
#include "platform/im/ImLoginService.h"
#include "platform/im/ImServiceWork.h"

namespace parlivo {

ImTeamContext::ImTeamContext(std::shared_ptr<ImLocalService> service, std::weak_ptr<ImLoginService> login)
    : service_(std::move(service)), login_(std::move(login)), notices_(service_) {}

std::string ImTeamContext::currentAccount() const {
    const auto login = login_.lock();
    return login ? login->currentAccount() : std::string();
}

void ImTeamContext::call(const std::string& operation, Reply reply,
                         std::function<void(const std::optional<ImError>&)> complete) {
    callLog_.record(operation);
    postAccountCall(shared_from_this(), service_, operation, currentAccount(), std::move(reply),
                    std::move(complete));
}

std::optional<ImError> ImTeamContext::checkTeam(const std::string& teamId, const std::string& account,
                                                std::optional<ImTeamEntry>& team, bool member,
                                                bool owner) const {
    team = store().team(teamId);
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

std::optional<ImError> ImTeamContext::checkManager(const std::string& teamId, const std::string& account,
                                                   std::optional<ImTeamEntry>& team) const {
    if (auto error = checkTeam(teamId, account, team, true, false)) {
        return error;
    }
    if (team->type != ImTeamTypeNormal && team->owner != account && !contains(team->managers, account)) {
        return teamError(kImErrorNoRight);
    }
    return std::nullopt;
}

std::optional<ImError> ImTeamContext::checkInfoEditor(const std::string& teamId, const std::string& account,
                                                      std::optional<ImTeamEntry>& team) const {
    if (auto error = checkTeam(teamId, account, team, true, false)) {
        return error;
    }
    if (team->updateInfoMode == ImTeamUpdateInfoModeAll) {
        return std::nullopt;
    }
    return checkManager(teamId, account, team);
}

ImTeam ImTeamContext::teamOf(const ImTeamEntry& entry) {
    return ImTeam{entry.teamId,     entry.teamName,       entry.type,
                  entry.owner,      entry.intro,          entry.avatarUrl,
                  entry.avatarUrl,  entry.joinMode,       static_cast<int>(entry.members.size()),
                  entry.inviteMode, entry.updateInfoMode, entry.beInviteMode};
}

ImTeam ImTeamContext::teamOf(const ImTeamEntry& entry, ImServiceStore& store, const std::string& account) {
    auto team = teamOf(entry);
    team.notifyForNewMsg = !store.isTeamMuted(entry.teamId, account);
    return team;
}

ImTeamMember ImTeamContext::memberOf(const ImTeamEntry& team, const std::string& account) const {
    const int type = account == team.owner              ? ImTeamMemberTypeOwner
                     : contains(team.managers, account) ? ImTeamMemberTypeManager
                                                        : ImTeamMemberTypeNormal;
    return ImTeamMember{team.teamId, account, type, store().teamNickname(team.teamId, account)};
}

ImServiceStore& ImTeamContext::store() const {
    return *service_->store_;
}

void ImTeamContext::storeUpdate(const ImTeamEntry& team, const std::string& account, int operationType,
                                const std::vector<std::string>& targets) const {
    store().putTeam(team);
    notices_.tell(team.members, &ImTeamObserver::onTeamUpdated, team);
    notices_.postTeamNotice(team, team.members, account, operationType, targets);
}

ImError ImTeamContext::teamError(int code) {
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
            return {code, "no such account"};
    }
}

bool ImTeamContext::contains(const std::vector<std::string>& accounts, const std::string& account) {
    return std::find(accounts.begin(), accounts.end(), account) != accounts.end();
}

std::vector<std::string> ImTeamContext::newcomers(const std::vector<std::string>& users,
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
