#pragma once

#include <cstdint>
#include <string>

namespace parlivo {

enum ImSystemNotificationType : int {
    ImSystemNotificationTypeTeamApply = 0,         // asks to join a team
    ImSystemNotificationTypeTeamApplyReject = 1,   // the team refused the application
    ImSystemNotificationTypeTeamInvite = 2,        // invited into a team
    ImSystemNotificationTypeTeamInviteReject = 3,  // the invitation was refused
    ImSystemNotificationTypeFriendAdd = 5,         // friend request or addition
};

enum ImUserAddOperation : int {
    ImUserAddOperationAdd = 1,
    ImUserAddOperationRequest = 2,
    ImUserAddOperationVerify = 3,
    ImUserAddOperationReject = 4,
};

// The attachment of a friend notification (type 5): what the other account did.
struct ImUserAddAttachment {
    int operationType = ImUserAddOperationRequest;
};

// A notification the service made for an account out of another account's call: a friend or
// team request and the answers to them. `notificationId` orders an account's notifications.
struct ImSystemNotification {
    std::int64_t notificationId = 0;
    int type = ImSystemNotificationTypeFriendAdd;
    double timestamp = 0;
    std::string sourceID;  // the account that acted
    std::string targetID;  // the team, or the account notified for a friend notification
    std::string postscript;
    bool read = false;
    int handleStatus = 0;  // 0 not answered, 1 agreed, 2 refused, 3 expired
    ImUserAddAttachment attachment;
};

}  // namespace parlivo
