/*
 * Each membership call goes through context_->call with a name and arguments for the log, a lambda
 * that makes the matching service request, and the completion. Where the service answers with more
 * than an error, both lambdas share a heap-allocated holder: the request writes into it and the
 * reply reads it. The lambdas capture copies of the arguments, so they do not depend on the
 * caller's references. No rights are checked on this side; a refusal comes back as the error of
 * the completion.
 */
#include "platform/im/ImTeamMembership.h"

#include "platform/im/ImTeamContext.h"

namespace parlivo {

// ImTeamService gives this same context to its other families, so their calls share it with these.
ImTeamMembership::ImTeamMembership(std::shared_ptr<ImTeamContext> context) : context_(std::move(context)) {}

ImTeamMembership::~ImTeamMembership() = default;

void ImTeamMembership::createTeam(const ImCreateTeamOption& option, const std::vector<std::string>& users,
                                  ImTeamCreateCompletion completion) {
    // The service returns an error and writes the new id through an out-parameter. The holder is
    // shared because the completion runs on a later turn, when a local string of this function
    // would be gone.
    auto teamId = std::make_shared<std::string>();
    // The log gets the option spread into separate strings, with the users between joinMode and
    // postscript, while the request gets the option whole.
    context_->call(
        "createTeam",
        {option.name, std::to_string(option.type), std::to_string(option.joinMode), CallLog::list(users),
         option.postscript, option.intro},
        [option, users, teamId](ImServiceRequests& service, const std::string& account) {
            return service.createTeam(account, option, users, *teamId);
        },
        [teamId, completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                // On an error the caller gets an empty id, whatever the request may have left in
                // the holder.
                completion(error, error ? std::string() : *teamId);
            }
        });
}

void ImTeamMembership::applyToTeam(const std::string& teamId, const std::string& message,
                                   ImTeamApplyCompletion completion) {
    // Starts as Invalid, so a call that ends before the request writes a status still reports a
    // defined one.
    auto status = std::make_shared<int>(ImTeamApplyStatusInvalid);
    context_->call(
        "applyToTeam", {teamId, message},
        [teamId, message, status](ImServiceRequests& service, const std::string& account) {
            return service.applyToTeam(account, teamId, message, *status);
        },
        [status, completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                // Unlike createTeam, the status is passed on as it stands, with or without an
                // error.
                completion(error, *status);
            }
        });
}

void ImTeamMembership::passApplyToTeam(const std::string& teamId, const std::string& userId,
                                       ImTeamApplyCompletion completion) {
    context_->call(
        "passApplyToTeam", {teamId, userId},
        [teamId, userId](ImServiceRequests& service, const std::string& account) {
            return service.passApplyToTeam(account, teamId, userId);
        },
        [completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                // The service answers this call with an error or nothing, so the status is worked
                // out here: success means the applicant is now in the team, and an error such as
                // 509 gives Invalid.
                completion(error, error ? ImTeamApplyStatusInvalid : ImTeamApplyStatusAlreadyInTeam);
            }
        });
}

void ImTeamMembership::rejectApplyToTeam(const std::string& teamId, const std::string& userId,
                                         const std::string& rejectReason, ImCompletion completion) {
    // The answer is only an error, so the completion goes to the context unwrapped, with no holder
    // and no test for an empty function here.
    context_->call(
        "rejectApplyToTeam", {teamId, userId, rejectReason},
        [teamId, userId, rejectReason](ImServiceRequests& service, const std::string& account) {
            return service.rejectApplyToTeam(account, teamId, userId, rejectReason);
        },
        std::move(completion));
}

void ImTeamMembership::acceptInvite(const std::string& teamId, const std::string& invitorId,
                                    ImCompletion completion) {
    // The accepting account is no parameter: the context hands it to the lambda, and invitorId
    // only says whose invitation is answered.
    context_->call(
        "acceptInvite", {teamId, invitorId},
        [teamId, invitorId](ImServiceRequests& service, const std::string& account) {
            return service.acceptInvite(account, teamId, invitorId);
        },
        std::move(completion));
}

void ImTeamMembership::rejectInvite(const std::string& teamId, const std::string& invitorId,
                                    const std::string& rejectReason, ImCompletion completion) {
    context_->call(
        "rejectInvite", {teamId, invitorId, rejectReason},
        [teamId, invitorId, rejectReason](ImServiceRequests& service, const std::string& account) {
            return service.rejectInvite(account, teamId, invitorId, rejectReason);
        },
        std::move(completion));
}

void ImTeamMembership::addUsers(const std::vector<std::string>& users, const std::string& teamId,
                                const std::string& postscript, ImTeamMembersCompletion completion) {
    // Stays empty unless the request adds records, and is passed on even with an error. An empty
    // list without an error is a normal answer too: a class group has only sent invitations.
    auto added = std::make_shared<std::vector<ImTeamMember>>();
    context_->call(
        "addUsers", {CallLog::list(users), teamId, postscript},
        [users, teamId, postscript, added](ImServiceRequests& service, const std::string& account) {
            return service.addUsers(account, users, teamId, postscript, *added);
        },
        [added, completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error, *added);
            }
        });
}

void ImTeamMembership::kickUsers(const std::vector<std::string>& users, const std::string& teamId,
                                 ImCompletion completion) {
    // The whole list goes out as one request with one error for the answer, so the completion does
    // not say which account caused a refusal.
    context_->call(
        "kickUsers", {CallLog::list(users), teamId},
        [users, teamId](ImServiceRequests& service, const std::string& account) {
            return service.kickUsers(account, users, teamId);
        },
        std::move(completion));
}

void ImTeamMembership::quitTeam(const std::string& teamId, ImCompletion completion) {
    context_->call(
        "quitTeam", {teamId},
        [teamId](ImServiceRequests& service, const std::string& account) {
            return service.quitTeam(account, teamId);
        },
        std::move(completion));
}

void ImTeamMembership::dismissTeam(const std::string& teamId, ImCompletion completion) {
    context_->call(
        "dismissTeam", {teamId},
        [teamId](ImServiceRequests& service, const std::string& account) {
            return service.dismissTeam(account, teamId);
        },
        std::move(completion));
}

}  // namespace parlivo
