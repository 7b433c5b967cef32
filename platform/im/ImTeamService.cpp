/*
 * Joins the call families over one shared context and answers the account's reads. The plain reads
 * ask the service directly and return at once, with an empty result while nobody is signed in. The
 * fetch functions go through context_->call instead and report through their completion. Team
 * changes enter by notify, which hands them to the registered observers.
 */
#include "platform/im/ImTeamService.h"

#include "platform/im/ImTeamContext.h"

namespace parlivo {

// Delegates so that the context is made once and the other constructor can give the same one to
// each family.
ImTeamService::ImTeamService(std::shared_ptr<ImServiceDoor> door)
    : ImTeamService(std::make_shared<ImTeamContext>(std::move(door))) {}

// Base classes are built before members, so they take the parameter: context_ is not set yet at
// that point.
ImTeamService::ImTeamService(const std::shared_ptr<ImTeamContext>& context)
    : ImClientService(context->door()),
      ImTeamMembership(context),
      ImTeamManagers(context),
      ImTeamDetails(context),
      context_(context) {}

std::vector<ImTeam> ImTeamService::allMyTeams() const {
    const auto account = context_->currentAccount();
    return account.empty() ? std::vector<ImTeam>() : context_->service().teamsOf(account);
}

std::optional<ImTeam> ImTeamService::teamById(const std::string& teamId) const {
    const auto account = context_->currentAccount();
    return account.empty() ? std::nullopt : context_->service().teamFor(account, teamId);
}

bool ImTeamService::isMyTeam(const std::string& teamId) const {
    const auto account = context_->currentAccount();
    // Membership is read from the presence of a member record, not from the list of teams.
    return !account.empty() && context_->service().teamMember(teamId, account).has_value();
}

std::optional<ImTeamMember> ImTeamService::teamMember(const std::string& userId,
                                                      const std::string& teamId) const {
    // The signed-in account only has to exist; the record looked up is that of userId, and whether
    // the signed-in account is in the team is not tested here.
    return context_->currentAccount().empty() ? std::nullopt : context_->service().teamMember(teamId, userId);
}

void ImTeamService::fetchTeamMembers(const std::string& teamId, ImTeamMembersCompletion completion) {
    auto members = std::make_shared<std::vector<ImTeamMember>>();
    context_->call(
        "fetchTeamMembers", {teamId},
        [teamId, members](ImServiceRequests& service, const std::string& account) {
            return service.fetchTeamMembers(account, teamId, *members);
        },
        [members, completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error, *members);
            }
        });
}

void ImTeamService::fetchTeamInfo(const std::string& teamId, ImTeamInfoCompletion completion) {
    // Holds a default ImTeam until the request fills it, and reaches the completion even with an
    // error, so callers must look at the error first.
    auto found = std::make_shared<ImTeam>();
    context_->call(
        "fetchTeamInfo", {teamId},
        [teamId, found](ImServiceRequests& service, const std::string& account) {
            return service.fetchTeamInfo(account, teamId, *found);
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
    // The observer is named by its plain address, so no owning pointer is needed to remove it.
    observers_.remove(observer);
}

const CallLog& ImTeamService::callLog() const {
    return context_->callLog();
}

void ImTeamService::notify(ImTeamChange change, const ImTeam& team) {
    // `change` points to a virtual member function, so this one lambda serves every kind of event
    // and still reaches the observer's override.
    observers_.notify([change, team](ImTeamObserver& observer) { (observer.*change)(team); });
}

}  // namespace parlivo
