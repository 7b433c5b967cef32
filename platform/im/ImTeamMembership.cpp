#include "platform/im/ImTeamMembership.h"

#include <algorithm>

#include "platform/im/ImNotificationObject.h"
#include "platform/im/ImTeamContext.h"

namespace parlivo {

ImTeamMembership::ImTeamMembership(std::shared_ptr<ImTeamContext> context) : context_(std::move(context)) {}

ImTeamMembership::~ImTeamMembership() = default;

std::optional<ImError> ImTeamMembership::takeTeamRequest(
    const ImTeamContext& context, const std::string& teamId, const std::string& account, bool asOwner,
    const std::string& user, ImSystemNotificationType type, const std::string& from,
    std::optional<ImTeamEntry>& team) {
    if (auto error = context.checkTeam(teamId, account, team, asOwner, asOwner)) {
        return error;
    }
    if (!context.store().takeTeamRequest(teamId, user, type, from)) {
        return ImTeamContext::teamError(kImErrorRequestGone);
    }
    return std::nullopt;
}

void ImTeamMembership::joinTeam(const ImTeamContext& context, ImTeamEntry& team,
                                const std::vector<std::string>& joining, const std::string& source,
                                int operationType, const std::vector<std::string>& targets) {
    const auto before = team.members;
    const auto fresh = ImTeamContext::newcomers(joining, before);
    team.members.insert(team.members.end(), fresh.begin(), fresh.end());
    context.store().putTeam(team);
    context.notices().tell(fresh, &ImTeamObserver::onTeamAdded, team);
    context.notices().tell(before, &ImTeamObserver::onTeamUpdated, team);
    if (!fresh.empty()) {
        context.notices().tellMembersChanged(team);
        context.notices().postTeamNotice(team, team.members, source, operationType,
                                         targets.empty() ? fresh : targets);
    }
}

void ImTeamMembership::invite(const ImTeamContext& context, const ImTeamEntry& team,
                              const std::string& invitor, const std::vector<std::string>& invited,
                              const std::string& postscript) {
    for (const auto& account : ImTeamContext::newcomers(invited, team.members)) {
        context.store().putTeamRequest(team.teamId, account, ImSystemNotificationTypeTeamInvite, invitor);
        context.notices().postTeamNotification(account, ImSystemNotificationTypeTeamInvite, invitor,
                                               team.teamId, postscript);
    }
}

void ImTeamMembership::createTeam(const ImCreateTeamOption& option, const std::vector<std::string>& users,
                                  ImTeamCreateCompletion completion) {
    auto teamId = std::make_shared<std::string>();
    context_->call(
        "createTeam",
        [context = context_, option, users, teamId](const std::string& account) -> std::optional<ImError> {
            auto& store = context->store();
            for (const auto& user : users) {
                if (!store.tokenOf(user)) {
                    return ImTeamContext::teamError(kImErrorAccountNotFound);
                }
            }
            ImTeamEntry team{store.newTeamId(), option.name,     option.type, account,
                             {account},         option.joinMode, option.intro};
            const auto others = ImTeamContext::newcomers(users, team.members);
            if (option.type == ImTeamTypeNormal) {
                team.members.insert(team.members.end(), others.begin(), others.end());
            }
            store.putTeam(team);
            context->notices().tell(team.members, &ImTeamObserver::onTeamAdded, team);
            if (option.type != ImTeamTypeNormal) {
                invite(*context, team, account, others, option.postscript);
            } else if (!others.empty()) {
                context->notices().postTeamNotice(team, team.members, account, ImTeamOperationTypeInvite,
                                                  others);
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

void ImTeamMembership::applyToTeam(const std::string& teamId, const std::string& message,
                                   ImTeamApplyCompletion completion) {
    auto status = std::make_shared<int>(ImTeamApplyStatusInvalid);
    context_->call(
        "applyToTeam",
        [context = context_, teamId, message, status](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = context->checkTeam(teamId, account, team, false, false)) {
                return error;
            }
            if (ImTeamContext::contains(team->members, account)) {
                return ImTeamContext::teamError(kImErrorAlreadyInTeam);
            }
            if (team->joinMode == ImTeamJoinModeRejectAll) {
                return ImTeamContext::teamError(kImErrorNoRight);
            }
            if (team->joinMode == ImTeamJoinModeNoAuth) {
                joinTeam(*context, *team, {account}, account, ImTeamOperationTypeApplyPass, {});
                *status = ImTeamApplyStatusAlreadyInTeam;
                return std::nullopt;
            }
            context->store().putTeamRequest(teamId, account, ImSystemNotificationTypeTeamApply, account);
            context->notices().postTeamNotification(team->owner, ImSystemNotificationTypeTeamApply, account,
                                                    teamId, message);
            *status = ImTeamApplyStatusWaitForPass;
            return std::nullopt;
        },
        [status, completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error, *status);
            }
        });
}

void ImTeamMembership::passApplyToTeam(const std::string& teamId, const std::string& userId,
                                       ImTeamApplyCompletion completion) {
    context_->call(
        "passApplyToTeam",
        [context = context_, teamId, userId](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = takeTeamRequest(*context, teamId, account, true, userId,
                                             ImSystemNotificationTypeTeamApply, userId, team)) {
                return error;
            }
            joinTeam(*context, *team, {userId}, account, ImTeamOperationTypeApplyPass, {});
            return std::nullopt;
        },
        [completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error, error ? ImTeamApplyStatusInvalid : ImTeamApplyStatusAlreadyInTeam);
            }
        });
}

void ImTeamMembership::rejectApplyToTeam(const std::string& teamId, const std::string& userId,
                                         const std::string& rejectReason, ImCompletion completion) {
    context_->call(
        "rejectApplyToTeam",
        [context = context_, teamId, userId,
         rejectReason](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = takeTeamRequest(*context, teamId, account, true, userId,
                                             ImSystemNotificationTypeTeamApply, userId, team)) {
                return error;
            }
            context->notices().postTeamNotification(userId, ImSystemNotificationTypeTeamApplyReject, account,
                                                    teamId, rejectReason);
            return std::nullopt;
        },
        std::move(completion));
}

void ImTeamMembership::acceptInvite(const std::string& teamId, const std::string& invitorId,
                                    ImCompletion completion) {
    context_->call(
        "acceptInvite",
        [context = context_, teamId, invitorId](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = takeTeamRequest(*context, teamId, account, false, account,
                                             ImSystemNotificationTypeTeamInvite, invitorId, team)) {
                return error;
            }
            joinTeam(*context, *team, {account}, account, ImTeamOperationTypeAcceptInvitation, {invitorId});
            return std::nullopt;
        },
        std::move(completion));
}

void ImTeamMembership::rejectInvite(const std::string& teamId, const std::string& invitorId,
                                    const std::string& rejectReason, ImCompletion completion) {
    context_->call(
        "rejectInvite",
        [context = context_, teamId, invitorId,
         rejectReason](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = takeTeamRequest(*context, teamId, account, false, account,
                                             ImSystemNotificationTypeTeamInvite, invitorId, team)) {
                return error;
            }
            context->notices().postTeamNotification(invitorId, ImSystemNotificationTypeTeamInviteReject,
                                                    account, teamId, rejectReason);
            return std::nullopt;
        },
        std::move(completion));
}

void ImTeamMembership::addUsers(const std::vector<std::string>& users, const std::string& teamId,
                                const std::string& postscript, ImTeamMembersCompletion completion) {
    auto added = std::make_shared<std::vector<ImTeamMember>>();
    context_->call(
        "addUsers",
        [context = context_, users, teamId, postscript,
         added](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = context->checkTeam(teamId, account, team, true, false)) {
                return error;
            }
            for (const auto& user : users) {
                if (!context->store().tokenOf(user)) {
                    return ImTeamContext::teamError(kImErrorAccountNotFound);
                }
            }
            if (team->type != ImTeamTypeNormal) {
                invite(*context, *team, account, users, postscript);
                return std::nullopt;
            }
            const auto fresh = ImTeamContext::newcomers(users, team->members);
            joinTeam(*context, *team, fresh, account, ImTeamOperationTypeInvite, {});
            for (const auto& each : fresh) {
                added->push_back(context->memberOf(*team, each));
            }
            return std::nullopt;
        },
        [added, completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error, *added);
            }
        });
}

void ImTeamMembership::kickUsers(const std::vector<std::string>& users, const std::string& teamId,
                                 ImCompletion completion) {
    context_->call(
        "kickUsers",
        [context = context_, users, teamId](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = context->checkManager(teamId, account, team)) {
                return error;
            }
            if (ImTeamContext::contains(users, account)) {
                return ImTeamContext::teamError(kImErrorNoRight);  // one leaves by quitting or dismissing
            }
            const bool owner = team->owner == account;
            // Discussion groups have no managers: there only the owner removes members.
            if (!owner && (team->type == ImTeamTypeNormal || ImTeamContext::contains(users, team->owner) ||
                           std::any_of(users.begin(), users.end(), [&](const std::string& user) {
                               return ImTeamContext::contains(team->managers, user);
                           }))) {
                return ImTeamContext::teamError(kImErrorNoRight);
            }
            std::vector<std::string> kicked;
            for (const auto& user : users) {
                if (ImTeamContext::contains(team->members, user) && !ImTeamContext::contains(kicked, user)) {
                    kicked.push_back(user);
                }
            }
            if (kicked.empty()) {
                return std::nullopt;
            }
            const auto before = team->members;
            const auto gone = [&](const std::string& member) {
                return ImTeamContext::contains(kicked, member);
            };
            std::erase_if(team->members, gone);
            std::erase_if(team->managers, gone);
            context->store().putTeam(*team);
            context->notices().tell(kicked, &ImTeamObserver::onTeamRemoved, *team);
            context->notices().tell(team->members, &ImTeamObserver::onTeamUpdated, *team);
            context->notices().tellMembersChanged(*team);
            context->notices().postTeamNotice(*team, before, account, ImTeamOperationTypeKick, kicked);
            return std::nullopt;
        },
        std::move(completion));
}

void ImTeamMembership::quitTeam(const std::string& teamId, ImCompletion completion) {
    context_->call(
        "quitTeam",
        [context = context_, teamId](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = context->checkTeam(teamId, account, team, true, false)) {
                return error;
            }
            const auto before = team->members;
            std::erase(team->members, account);
            std::erase(team->managers, account);
            if (team->members.empty()) {
                context->store().removeTeam(teamId);
            } else {
                if (team->owner == account) {
                    team->owner = team->members.front();
                    std::erase(team->managers, team->owner);
                }
                context->store().putTeam(*team);
            }
            context->notices().tell({account}, &ImTeamObserver::onTeamRemoved, *team);
            context->notices().tell(team->members, &ImTeamObserver::onTeamUpdated, *team);
            context->notices().tellMembersChanged(*team);
            context->notices().postTeamNotice(*team, before, account, ImTeamOperationTypeLeave, {});
            return std::nullopt;
        },
        std::move(completion));
}

void ImTeamMembership::dismissTeam(const std::string& teamId, ImCompletion completion) {
    context_->call(
        "dismissTeam",
        [context = context_, teamId](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = context->checkTeam(teamId, account, team, true, true)) {
                return error;
            }
            context->store().removeTeam(teamId);
            context->notices().tell(team->members, &ImTeamObserver::onTeamRemoved, *team);
            context->notices().postTeamNotice(*team, team->members, account, ImTeamOperationTypeDismiss, {});
            return std::nullopt;
        },
        std::move(completion));
}

}  // namespace parlivo
