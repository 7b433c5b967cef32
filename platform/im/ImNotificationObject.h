#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/im/ImMessageObject.h"

namespace parlivo {

// The content of a notification message.
class ImNotificationContent {
  public:
    virtual ~ImNotificationContent() = default;
};

// What happened in a team, as its notification messages say.
enum ImTeamOperationType : int {
    ImTeamOperationTypeInvite = 0,  // accounts were added (a discussion group takes them at once)
    ImTeamOperationTypeKick = 1,
    ImTeamOperationTypeLeave = 2,
    ImTeamOperationTypeUpdate = 3,  // renamed
    ImTeamOperationTypeDismiss = 4,
    ImTeamOperationTypeApplyPass = 5,  // an application to join was let in
    ImTeamOperationTypeTransferOwner = 6,
    ImTeamOperationTypeAddManager = 7,
    ImTeamOperationTypeRemoveManager = 8,
    ImTeamOperationTypeAcceptInvitation = 9,  // the source accepted the target's invitation
};

// A change in a team (members joined or left, the team was renamed …), by operation type: who
// made it, whom it concerns and, for a rename, the new name.
class ImTeamNotificationContent : public ImNotificationContent {
  public:
    int operationType = 0;
    std::string sourceID{};
    std::vector<std::string> targetIDs{};
    std::string teamName{};
};

// A member a chat room's notification names, with the name it has in the room.
struct ImChatroomNotificationMember {
    std::string userId;
    std::string nick;
};

// A change in a chat room, by event type (ImChatroomEventType): who made it and whom it concerns.
class ImChatroomNotificationContent : public ImNotificationContent {
  public:
    int eventType = 0;
    ImChatroomNotificationMember source{};
    std::vector<ImChatroomNotificationMember> targets{};
};

// A notification message of a conversation, which the client's configuration delegate may
// ask it to drop.
class ImNotificationObject : public ImMessageObject {
  public:
    ImNotificationObject() = default;
    explicit ImNotificationObject(std::shared_ptr<ImNotificationContent> content)
        : content(std::move(content)) {}

    std::shared_ptr<ImNotificationContent> content;

    int type() const override { return kImMessageTypeNotification; }
    // {"team": YES, "operationType": n, "sourceID", "targetIDs", "teamName"} for a team
    // notification, {"chatroom": YES, "eventType": n, "source", "targets"} for a chat room's,
    // else an empty dictionary.
    Value encode() const override;
    static std::shared_ptr<ImNotificationObject> read(const Value& fields);
};

}  // namespace parlivo
