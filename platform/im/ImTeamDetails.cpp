/*
 * Turns each change of a team's details into one call on the shared ImTeamContext, which logs it
 * and has the service asked. The four modes, the introduction and the avatar go through
 * updateTeam(), differing only in the field they name and the value they carry. A nickname and the
 * alert setting have service requests of their own and go to the context directly. Nothing is
 * checked here: the outcome reaches the caller only through the completion.
 */
#include "platform/im/ImTeamDetails.h"

#include "platform/im/ImTeamContext.h"

namespace parlivo {

ImTeamDetails::ImTeamDetails(std::shared_ptr<ImTeamContext> context) : context_(std::move(context)) {}

// Protected and not virtual, so outside code cannot delete a team service through a pointer to
// this class.
ImTeamDetails::~ImTeamDetails() = default;

// The arguments serve the log only; what the service receives is teamId and detail, so a caller
// has to put the same values in both.
void ImTeamDetails::updateTeam(const std::string& operation, const std::vector<std::string>& arguments,
                               const std::string& teamId, const ImTeamDetail& detail,
                               ImCompletion completion) {
    // The request runs after this method has returned, so it captures copies of the team and the
    // detail. The account is not captured: the door supplies it when it asks.
    context_->call(
        operation, arguments,
        [teamId, detail](ImServiceRequests& service, const std::string& account) {
            return service.updateTeamDetail(account, teamId, detail);
        },
        std::move(completion));
}

void ImTeamDetails::updateTeamJoinMode(int mode, const std::string& teamId, ImCompletion completion) {
    // Mode 1 for team "t1" is logged as updateTeamJoinMode with "1" and "t1", and sent as the
    // field JoinMode with the number 1. The number is passed on without a range check.
    updateTeam("updateTeamJoinMode", {std::to_string(mode), teamId}, teamId,
               {ImTeamDetail::Field::JoinMode, mode}, std::move(completion));
}

void ImTeamDetails::updateTeamInviteMode(int mode, const std::string& teamId, ImCompletion completion) {
    updateTeam("updateTeamInviteMode", {std::to_string(mode), teamId}, teamId,
               {ImTeamDetail::Field::InviteMode, mode}, std::move(completion));
}

void ImTeamDetails::updateTeamBeInviteMode(int mode, const std::string& teamId, ImCompletion completion) {
    updateTeam("updateTeamBeInviteMode", {std::to_string(mode), teamId}, teamId,
               {ImTeamDetail::Field::BeInviteMode, mode}, std::move(completion));
}

void ImTeamDetails::updateTeamUpdateInfoMode(int mode, const std::string& teamId, ImCompletion completion) {
    updateTeam("updateTeamUpdateInfoMode", {std::to_string(mode), teamId}, teamId,
               {ImTeamDetail::Field::UpdateInfoMode, mode}, std::move(completion));
}

void ImTeamDetails::updateTeamIntro(const std::string& intro, const std::string& teamId,
                                    ImCompletion completion) {
    // A text travels as the third value of the detail; the 0 only fills the place where the modes
    // carry their number.
    updateTeam("updateTeamIntro", {intro, teamId}, teamId, {ImTeamDetail::Field::Intro, 0, intro},
               std::move(completion));
}

void ImTeamDetails::updateTeamAvatar(const std::string& avatarUrl, const std::string& teamId,
                                     ImCompletion completion) {
    updateTeam("updateTeamAvatar", {avatarUrl, teamId}, teamId, {ImTeamDetail::Field::Avatar, 0, avatarUrl},
               std::move(completion));
}

void ImTeamDetails::updateUserNick(const std::string& userId, const std::string& newNick,
                                   const std::string& teamId, ImCompletion completion) {
    context_->call(
        "updateUserNick", {userId, newNick, teamId},
        [userId, newNick, teamId](ImServiceRequests& service, const std::string& account) {
            // Here account is the one acting and userId the one being named; they are equal when a
            // member names itself.
            return service.updateUserNick(account, userId, newNick, teamId);
        },
        std::move(completion));
}

void ImTeamDetails::updateNotifyState(bool notify, const std::string& teamId, ImCompletion completion) {
    context_->call(
        "updateNotifyState", {notify ? "1" : "0", teamId},
        [notify, teamId](ImServiceRequests& service, const std::string& account) {
            // No user is passed besides the account, since the setting changed is the caller's
            // own.
            return service.updateNotifyState(account, notify, teamId);
        },
        std::move(completion));
}

}  // namespace parlivo
