#include "platform/im/ImTeamService.h"

#include "platform/im/ImTeamContext.h"

namespace parlivo {

ImTeamService::ImTeamService(std::shared_ptr<ImLocalService> service, std::weak_ptr<ImLoginService> login)
    : ImTeamService(std::make_shared<ImTeamContext>(std::move(service), std::move(login))) {}

ImTeamService::ImTeamService(const std::shared_ptr<ImTeamContext>& context)
    : ImTeamMembership(context), ImTeamManagers(context), ImTeamDetails(context), context_(context) {}

std::vector<ImTeam> ImTeamService::allMyTeams() const {
    const auto account = context_->currentAccount();
    std::vector<ImTeam> teams;
    if (!account.empty()) {
        for (const auto& entry : context_->store().teamsOf(account)) {
            teams.push_back(ImTeamContext::teamOf(entry, context_->store(), account));
        }
    }
    return teams;
}

std::optional<ImTeam> ImTeamService::teamById(const std::string& teamId) const {
    const auto account = context_->currentAccount();
    if (account.empty()) {
        return std::nullopt;
    }
    const auto entry = context_->store().team(teamId);
    return entry ? std::optional<ImTeam>(ImTeamContext::teamOf(*entry, context_->store(), account))
                 : std::nullopt;
}

bool ImTeamService::isMyTeam(const std::string& teamId) const {
    const auto account = context_->currentAccount();
    const auto entry = account.empty() ? std::nullopt : context_->store().team(teamId);
    return entry && ImTeamContext::contains(entry->members, account);
}

std::optional<ImTeamMember> ImTeamService::teamMember(const std::string& userId,
                                                      const std::string& teamId) const {
    const auto entry = context_->currentAccount().empty() ? std::nullopt : context_->store().team(teamId);
    if (!entry || !ImTeamContext::contains(entry->members, userId)) {
        return std::nullopt;
    }
    return context_->memberOf(*entry, userId);
}

void ImTeamService::fetchTeamMembers(const std::string& teamId, ImTeamMembersCompletion completion) {
    auto members = std::make_shared<std::vector<ImTeamMember>>();
    context_->call(
        "fetchTeamMembers",
        [context = context_, teamId, members](const std::string& account) {
            std::optional<ImTeamEntry> team;
            auto error = context->checkTeam(teamId, account, team, true, false);
            if (!error) {
                for (const auto& each : team->members) {
                    members->push_back(context->memberOf(*team, each));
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
    context_->call(
        "fetchTeamInfo",
        [context = context_, teamId, found](const std::string& account) {
            std::optional<ImTeamEntry> team;
            auto error = context->checkTeam(teamId, account, team, false, false);
            if (!error) {
                *found = ImTeamContext::teamOf(*team, context->store(), account);
            }
            return error;
        },
        [found, completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error, *found);
            }
        });
}

void ImTeamService::addObserver(std::weak_ptr<ImTeamObserver> observer) {
    observers_.add(observer);
}

void ImTeamService::removeObserver(const ImTeamObserver* observer) {
    observers_.remove(observer);
}

const CallLog& ImTeamService::callLog() const {
    return context_->callLog();
}

void ImTeamService::notify(ImTeamChange change, const ImTeam& team) {
    observers_.notify([change, team](ImTeamObserver& observer) { (observer.*change)(team); });
}

}  // namespace parlivo
