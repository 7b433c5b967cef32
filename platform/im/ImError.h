#pragma once

#include <functional>
#include <optional>
#include <string>

namespace parlivo {

// The error of a messaging client call. Completions receive none on success.
struct ImError {
    int code = 0;
    std::string message;
};

// The codes the local messaging service answers with. At sign-in only kInvalidToken and
// kAccountNotFound are definite refusals; kNotConnected (a timed-out call) means the service
// could not be reached.
enum ImErrorCode : int {
    kImErrorNotSignedIn = 1,  // the client has no account for the call
    kImErrorNotKept = 2,      // this device could not store the message, so it was not sent
    kImErrorDiskFull = 3,     // the same, because the disk is full
    kImErrorInvalidToken = 401,
    kImErrorNoRight = 403,  // not the team owner's call, a team taking no applications, a service-only kind
    kImErrorAccountNotFound = 404,
    kImErrorNotConnected = 408,
    kImErrorBadFile = 414,        // a file to upload that cannot be read
    kImErrorBadReply = 500,       // a file server's reply without the file's address
    kImErrorRequestGone = 509,    // the application or invitation answered was never made or was answered
    kImErrorNotTeamMember = 802,  // an account the call names is not in the team
    kImErrorTeamNotFound = 803,
    kImErrorAlreadyInTeam = 809,
    kImErrorNotInTeam = 810,  // the signed-in account is not (or no longer) in the team
};

// A real-time session asked of an account with no device signed in.
constexpr int kImErrorPeerOffline = 11001;

using ImCompletion = std::function<void(const std::optional<ImError>& error)>;

}  // namespace parlivo
