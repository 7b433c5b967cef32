#include "platform/im/ImTeamManagers.h"

#include "platform/im/ImNotificationObject.h"
#include "platform/im/ImTeamContext.h"

namespace parlivo {

ImTeamManagers::ImTeamManagers(std::shared_ptr<ImTeamContext> context) : context_(std::move(context)) {}

ImTeamManagers::~ImTeamManagers() = default;

std::optional<ImError> ImTeamManagers::checkManagerChange(const ImTeamContext& context,
                                                          const std::string& teamId,
                                                          const std::string& account,
                                                          const std::vector<std::string>& users,
                                                          std::optional<ImTeamEntry>& team) {
    if (auto error = context.checkTeam(teamId, account, team, true, true)) {
        return error;
    }
    if (team->type == ImTeamTypeNormal) {
        return ImTeamContext::teamError(kImErrorNoRight);  // a discussion group has no managers
    }
    for (const auto& user : users) {
        if (user == team->owner || !ImTeamContext::contains(team->members, user)) {
            return ImTeamContext::teamError(kImErrorNotTeamMember);
        }
    }
    return std::nullopt;
}

void ImTeamManagers::transferOwner(const std::string& teamId, const std::string& newOwnerId, bool isLeave,
                                   ImCompletion completion) {
    context_->call(
        "transferOwner",
        [context = context_, teamId, newOwnerId,
         isLeave](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = context->checkTeam(teamId, account, team, true, true)) {
                return error;
            }
            if (newOwnerId == account || !ImTeamContext::contains(team->members, newOwnerId)) {
                return ImTeamContext::teamError(kImErrorNotTeamMember);
            }
            const auto before = team->members;
            team->owner = newOwnerId;
            std::erase(team->managers, newOwnerId);
            if (isLeave) {
                std::erase(team->members, account);
            }
            context->store().putTeam(*team);
            const auto& notices = context->notices();
            if (isLeave) {
                notices.tell({account}, &ImTeamObserver::onTeamRemoved, *team);
            }
            notices.tell(team->members, &ImTeamObserver::onTeamUpdated, *team);
            notices.tellMembersChanged(*team);
            notices.postTeamNotice(*team, before, account, ImTeamOperationTypeTransferOwner, {newOwnerId});
            if (isLeave) {
                notices.postTeamNotice(*team, before, account, ImTeamOperationTypeLeave, {});
            }
            return std::nullopt;
        },
        std::move(completion));
}

void ImTeamManagers::updateTeamName(const std::string& teamName, const std::string& teamId,
                                    ImCompletion completion) {
    context_->call(
        "updateTeamName",
        [context = context_, teamName, teamId](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = context->checkInfoEditor(teamId, account, team)) {
                return error;
            }
            team->teamName = teamName;
            context->storeUpdate(*team, account, ImTeamOperationTypeUpdate, {});
            return std::nullopt;
        },
        std::move(completion));
}

void ImTeamManagers::addManagersToTeam(const std::string& teamId, const std::vector<std::string>& users,
                                       ImCompletion completion) {
    context_->call(
        "addManagersToTeam",
        [context = context_, teamId, users](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = checkManagerChange(*context, teamId, account, users, team)) {
                return error;
            }
            const auto appointed = ImTeamContext::newcomers(users, team->managers);
            if (appointed.empty()) {
                return std::nullopt;
            }
            team->managers.insert(team->managers.end(), appointed.begin(), appointed.end());
            context->storeUpdate(*team, account, ImTeamOperationTypeAddManager, appointed);
            context->notices().tellMembersChanged(*team);
            return std::nullopt;
        },
        std::move(completion));
}

void ImTeamManagers::removeManagersFromTeam(const std::string& teamId, const std::vector<std::string>& users,
                                            ImCompletion completion) {
    context_->call(
        "removeManagersFromTeam",
        [context = context_, teamId, users](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = checkManagerChange(*context, teamId, account, users, team)) {
                return error;
            }
            std::vector<std::string> dismissed;
            for (const auto& manager : team->managers) {
                if (ImTeamContext::contains(users, manager)) {
                    dismissed.push_back(manager);
                }
            }
            if (dismissed.empty()) {
                return std::nullopt;
            }
            std::erase_if(team->managers,
                          [&](const std::string& each) { return ImTeamContext::contains(dismissed, each); });
            context->storeUpdate(*team, account, ImTeamOperationTypeRemoveManager, dismissed);
            context->notices().tellMembersChanged(*team);
            return std::nullopt;
        },
        std::move(completion));
}

}  // namespace parlivo
