#include "platform/im/ImTeamDetails.h"

#include "platform/im/ImTeamContext.h"

namespace parlivo {

ImTeamDetails::ImTeamDetails(std::shared_ptr<ImTeamContext> context) : context_(std::move(context)) {}

ImTeamDetails::~ImTeamDetails() = default;

void ImTeamDetails::updateTeam(const std::string& operation, const std::string& teamId, Right right,
                               std::function<void(ImTeamEntry& team)> write, ImCompletion completion) {
    context_->call(
        operation,
        [context = context_, teamId, right,
         write = std::move(write)](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (right == Right::InfoEditor) {
                if (auto error = context->checkInfoEditor(teamId, account, team)) {
                    return error;
                }
            } else {
                if (auto error = context->checkManager(teamId, account, team)) {
                    return error;
                }
                if (team->type == ImTeamTypeNormal) {
                    return ImTeamContext::teamError(kImErrorNoRight);  // a discussion group has no modes
                }
            }
            write(*team);
            context->store().putTeam(*team);
            context->notices().tell(team->members, &ImTeamObserver::onTeamUpdated, *team);
            return std::nullopt;
        },
        std::move(completion));
}

void ImTeamDetails::updateTeamJoinMode(int mode, const std::string& teamId, ImCompletion completion) {
    updateTeam(
        "updateTeamJoinMode", teamId, Right::Manager, [mode](ImTeamEntry& team) { team.joinMode = mode; },
        std::move(completion));
}

void ImTeamDetails::updateTeamInviteMode(int mode, const std::string& teamId, ImCompletion completion) {
    updateTeam(
        "updateTeamInviteMode", teamId, Right::Manager, [mode](ImTeamEntry& team) { team.inviteMode = mode; },
        std::move(completion));
}

void ImTeamDetails::updateTeamBeInviteMode(int mode, const std::string& teamId, ImCompletion completion) {
    updateTeam(
        "updateTeamBeInviteMode", teamId, Right::Manager,
        [mode](ImTeamEntry& team) { team.beInviteMode = mode; }, std::move(completion));
}

void ImTeamDetails::updateTeamUpdateInfoMode(int mode, const std::string& teamId, ImCompletion completion) {
    updateTeam(
        "updateTeamUpdateInfoMode", teamId, Right::Manager,
        [mode](ImTeamEntry& team) { team.updateInfoMode = mode; }, std::move(completion));
}

void ImTeamDetails::updateTeamIntro(const std::string& intro, const std::string& teamId,
                                    ImCompletion completion) {
    updateTeam(
        "updateTeamIntro", teamId, Right::InfoEditor, [intro](ImTeamEntry& team) { team.intro = intro; },
        std::move(completion));
}

void ImTeamDetails::updateTeamAvatar(const std::string& avatarUrl, const std::string& teamId,
                                     ImCompletion completion) {
    updateTeam(
        "updateTeamAvatar", teamId, Right::InfoEditor,
        [avatarUrl](ImTeamEntry& team) { team.avatarUrl = avatarUrl; }, std::move(completion));
}

void ImTeamDetails::updateUserNick(const std::string& userId, const std::string& newNick,
                                   const std::string& teamId, ImCompletion completion) {
    context_->call(
        "updateUserNick",
        [context = context_, userId, newNick, teamId](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = context->checkTeam(teamId, account, team, true, false)) {
                return error;
            }
            if (!ImTeamContext::contains(team->members, userId)) {
                return ImTeamContext::teamError(kImErrorNotTeamMember);
            }
            if (userId != account) {
                if (team->type == ImTeamTypeNormal) {
                    return ImTeamContext::teamError(kImErrorNoRight);  // nobody names others there
                }
                if (auto error = context->checkManager(teamId, account, team)) {
                    return error;
                }
            }
            context->store().setTeamNickname(teamId, userId, newNick);
            context->notices().tellMembersChanged(*team);
            return std::nullopt;
        },
        std::move(completion));
}

void ImTeamDetails::updateNotifyState(bool notify, const std::string& teamId, ImCompletion completion) {
    context_->call(
        "updateNotifyState",
        [context = context_, notify, teamId](const std::string& account) -> std::optional<ImError> {
            std::optional<ImTeamEntry> team;
            if (auto error = context->checkTeam(teamId, account, team, true, false)) {
                return error;
            }
            context->store().setTeamMuted(teamId, account, !notify);
            context->notices().tell({account}, &ImTeamObserver::onTeamUpdated, *team);
            return std::nullopt;
        },
        std::move(completion));
}

}  // namespace parlivo
