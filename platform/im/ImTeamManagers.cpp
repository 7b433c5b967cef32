/*
 * Sends the owner, name and manager changes of a team through the shared ImTeamContext. Each
 * method gives the context its log arguments and a request that captures copies of the parameters,
 * because it runs after the method has returned. The account acting is supplied to the request,
 * and the result goes to the completion.
 */
#include "platform/im/ImTeamManagers.h"

#include "platform/im/ImTeamContext.h"

namespace parlivo {

ImTeamManagers::ImTeamManagers(std::shared_ptr<ImTeamContext> context) : context_(std::move(context)) {}

ImTeamManagers::~ImTeamManagers() = default;

void ImTeamManagers::transferOwner(const std::string& teamId, const std::string& newOwnerId, bool isLeave,
                                   ImCompletion completion) {
    // The log spells the flag as "leave" or "stay", while the service gets the bool itself.
    context_->call(
        "transferOwner", {teamId, newOwnerId, isLeave ? "leave" : "stay"},
        [teamId, newOwnerId, isLeave](ImServiceRequests& service, const std::string& account) {
            return service.transferOwner(account, teamId, newOwnerId, isLeave);
        },
        std::move(completion));
}

void ImTeamManagers::updateTeamName(const std::string& teamName, const std::string& teamId,
                                    ImCompletion completion) {
    // The name comes before the team here, unlike in the other methods. Both are strings, so
    // swapping them would still compile.
    context_->call(
        "updateTeamName", {teamName, teamId},
        [teamName, teamId](ImServiceRequests& service, const std::string& account) {
            return service.updateTeamName(account, teamName, teamId);
        },
        std::move(completion));
}

void ImTeamManagers::addManagersToTeam(const std::string& teamId, const std::vector<std::string>& users,
                                       ImCompletion completion) {
    // The users are joined into one log argument, so the entry has two arguments however many
    // users there are. An empty list is passed on as it is.
    context_->call(
        "addManagersToTeam", {teamId, CallLog::list(users)},
        [teamId, users](ImServiceRequests& service, const std::string& account) {
            return service.addManagersToTeam(account, teamId, users);
        },
        std::move(completion));
}

void ImTeamManagers::removeManagersFromTeam(const std::string& teamId, const std::vector<std::string>& users,
                                            ImCompletion completion) {
    // Takes the same path as adding managers; only the operation's name and the service request
    // differ, so the two should change together.
    context_->call(
        "removeManagersFromTeam", {teamId, CallLog::list(users)},
        [teamId, users](ImServiceRequests& service, const std::string& account) {
            return service.removeManagersFromTeam(account, teamId, users);
        },
        std::move(completion));
}

}  // namespace parlivo
