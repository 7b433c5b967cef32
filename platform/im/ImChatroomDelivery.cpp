// The chat rooms' side of the local service: who is in a room, what its creator and managers
// change, and the messages and notices that reach every client in the room.
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImMessage.h"
#include "platform/im/ImNotificationObject.h"

namespace parlivo {

namespace {

ImChatroomNotificationMember named(const ImChatroomMember& member) {
    return {member.userId, member.roomNickname};
}

// Whether `actor` may change `target` (`creatorOnly`: only the creator may).
std::optional<ImError> checkRight(const ImChatroomMember& actor, const ImChatroomMember& target,
                                  bool creatorOnly) {
    // With creatorOnly set, a manager counts as an ordinary member here and is refused.
    const bool creator = actor.type == ImChatroomMemberTypeCreator;
    const bool manager = actor.type == ImChatroomMemberTypeManager && !creatorOnly;
    // The creator can be changed by nobody, and a manager only by the creator. So a manager who
    // mutes another manager gets kImErrorNoRight, while the creator doing the same passes.
    const bool targetRanks = target.type == ImChatroomMemberTypeCreator ||
                             (target.type == ImChatroomMemberTypeManager && !creator);
    if ((!creator && !manager) || targetRanks || actor.userId == target.userId) {
        return ImError{kImErrorNoRight, "no right to change this member"};
    }
    return std::nullopt;
}

// The notice of the change, and the change itself: only the creator makes managers.
int eventTypeOf(ImChatroomMemberChange change, bool enable) {
    switch (change) {
        case ImChatroomMemberChange::Black:
            return enable ? ImChatroomEventTypeAddBlack : ImChatroomEventTypeRemoveBlack;
        case ImChatroomMemberChange::Mute:
            return enable ? ImChatroomEventTypeAddMute : ImChatroomEventTypeRemoveMute;
        case ImChatroomMemberChange::Manager:
            return enable ? ImChatroomEventTypeAddManager : ImChatroomEventTypeRemoveManager;
        case ImChatroomMemberChange::Normal:
            return enable ? ImChatroomEventTypeAddCommon : ImChatroomEventTypeRemoveCommon;
        case ImChatroomMemberChange::Kick:
            break;
    }
    // Reached by Kick, which has no opposite, so enable makes no difference. A new kind of change
    // needs its own case here and in apply, or it would be announced as a kick and change nothing.
    return ImChatroomEventTypeKicked;
}

// Changes only the record it is given; the caller has to put it back into the room.
void apply(ImChatroomMemberChange change, bool enable, ImChatroomMember& target) {
    switch (change) {
        case ImChatroomMemberChange::Black:
            target.isInBlackList = enable;
            // Listing a member leaves its type as it was, while taking it off the list makes it a
            // guest whatever it was before.
            if (!enable) {
                target.type = ImChatroomMemberTypeGuest;
            }
            break;
        case ImChatroomMemberChange::Mute:
            // The flag is what dispatchRoomMessage checks, the type is the member's visible role,
            // and both change together. The earlier role is not remembered: a normal member who is
            // muted and then unmuted ends as a guest.
            target.isMuted = enable;
            target.type = enable ? ImChatroomMemberTypeLimit : ImChatroomMemberTypeGuest;
            break;
        case ImChatroomMemberChange::Manager:
            // A manager who loses the role stays a fixed member and does not fall back to guest.
            target.type = enable ? ImChatroomMemberTypeManager : ImChatroomMemberTypeNormal;
            break;
        case ImChatroomMemberChange::Normal:
            target.type = enable ? ImChatroomMemberTypeNormal : ImChatroomMemberTypeGuest;
            break;
        case ImChatroomMemberChange::Kick:
            break;
    }
}

}  // namespace

std::optional<ImChatroom> ImLocalService::chatroom(const std::string& roomId) const {
    return chatrooms_->room(roomId);
}

std::optional<ImChatroomMember> ImLocalService::chatroomMember(const std::string& roomId,
                                                               const std::string& userId) const {
    return chatrooms_->member(roomId, userId);
}

std::vector<ImChatroomMember> ImLocalService::chatroomMembers(const ImChatroomMemberQuery& query) const {
    return chatrooms_->members(query);
}

std::vector<std::shared_ptr<ImMessage>> ImLocalService::chatroomHistory(const std::string& roomId,
                                                                        double before, int limit) const {
    return chatrooms_->history(roomId, before, limit);
}

std::optional<ImError> ImLocalService::enterChatroom(const std::string& account,
                                                     const ImChatroomEnterRequest& request, bool alreadyIn,
                                                     ImChatroom& room, ImChatroomMember& me) {
    // In already: the record as it stands.
    const auto known = alreadyIn ? chatrooms_->member(request.roomId, account) : std::nullopt;
    if (known) {
        // Entering again is skipped, so a repeated call does not count the account twice or
        // replace its room name and avatar. If no record is found despite alreadyIn, the account
        // enters as if new.
        me = *known;
    } else if (auto error = chatrooms_->enter(request, account, me)) {
        return error;
    }
    // Read after entering, so the answer shows the room with this entry in it. The result is used
    // unchecked: a found record or a successful entry has to mean that the room exists.
    room = *chatrooms_->room(request.roomId);
    return std::nullopt;
}

void ImLocalService::exitChatroom(const std::string& account, const std::string& roomId, bool wasIn) {
    // A client that was not in the room has no entry to take back, so the call does nothing then.
    if (wasIn) {
        chatrooms_->leave(roomId, account);
    }
}

// For a client that was in the room before its link broke. Success changes nothing, as the account
// is still entered; any refusal takes it out, so the room does not go on counting a client that
// cannot come back.
std::optional<ImError> ImLocalService::reenterChatroom(const std::string& account,
                                                       const std::string& roomId) {
    auto error = checkCall("enterChatroom");
    if (!error && !chatrooms_->room(roomId)) {
        error = ImError{kImErrorChatroomNotFound, "no such chat room"};
    }
    if (error) {
        chatrooms_->leave(roomId, account);
    }
    return error;
}

std::optional<ImError> ImLocalService::changeChatroomMember(const std::string& account,
                                                            const ImChatroomMemberUpdate& update,
                                                            ImChatroomMemberChange change) {
    const auto actor = chatrooms_->member(update.roomId, account);
    // A copy, so a refusal below leaves the room's own record untouched.
    auto target = chatrooms_->member(update.roomId, update.userId);
    if (!actor || !target) {
        return ImError{kImErrorAccountNotFound, "no such member of the room"};
    }
    // Has to come before apply, which may overwrite the very type the check reads.
    if (auto error = checkRight(*actor, *target, change == ImChatroomMemberChange::Manager)) {
        return error;
    }
    apply(change, update.enable, *target);
    chatrooms_->putMember(*target);
    // Posted while the target is still in the room, so its own clients get the notice too. After
    // putOutOfRoom, tellRoom could pass them over.
    postRoomNotice(*actor, eventTypeOf(change, update.enable), *target);
    if (change == ImChatroomMemberChange::Kick) {
        // The whole effect of a kick is here, since apply leaves the record of a kicked member as
        // it was.
        putOutOfRoom(update.roomId, update.userId, ImChatroomKickReasonByManager);
    } else if (change == ImChatroomMemberChange::Black && update.enable) {
        putOutOfRoom(update.roomId, update.userId, ImChatroomKickReasonBlacklist);
    }
    return std::nullopt;
}

std::optional<ImError> ImLocalService::dispatchRoomMessage(const std::string& sender,
                                                           const ImMessage& message,
                                                           const std::string& originId) {
    const auto& roomId = message.session.sessionId;
    if (!chatrooms_->room(roomId)) {
        return ImError{kImErrorChatroomNotFound, "no such chat room"};
    }
    bool entered = false;
    for (const auto& client : clients_.of(sender)) {
        // The sending client itself must be in the room. If an account is in the room on its phone
        // and sends from its computer, which has not entered, the message is refused although the
        // account has a member record.
        entered = entered || (client.clientId == originId && client.notices->isInChatroom(roomId, sender));
    }
    const auto record = chatrooms_->member(roomId, sender);
    if (!entered || !record) {
        return ImError{kImErrorNotInChatroom, "the room was not entered"};
    }
    // Refused before anything is kept, so a muted member's message reaches neither the history nor
    // the other clients.
    if (record->isMuted) {
        return ImError{kImErrorChatroomMuted, "muted in the room"};
    }
    // The history gets its own copy, so the changes below do not reach the sender's object. The
    // local extension is emptied because it belongs to the sending device.
    auto kept = message.copy();
    kept->deliveryState = kImMessageDeliveryStateDelivered;
    kept->localExt = Value::object();
    // The name and avatar are copied from the record as they are now, so this message keeps them
    // if the member changes them later.
    kept->messageExt = std::make_shared<ImChatroomMessageExt>(
        ImChatroomMessageExt{record->roomNickname, record->roomAvatar});
    // Kept before it is told, so a client that reads the history on hearing the message finds it
    // there.
    chatrooms_->keepMessage(roomId, kept);
    tellRoom(kept, originId);
    return std::nullopt;
}

// Builds a change in the room as a message from the member who made it, so it takes the same way
// as a chat message: into the history, then to the clients.
void ImLocalService::postRoomNotice(const ImChatroomMember& source, int eventType,
                                    const ImChatroomMember& target) {
    auto content = std::make_shared<ImChatroomNotificationContent>();
    content->eventType = eventType;
    content->source = named(source);
    content->targets = {named(target)};
    auto notice = std::make_shared<ImMessage>();
    notice->messageId = Device::makeUuid();
    notice->messageObject = std::make_shared<ImNotificationObject>(content);
    notice->from = source.userId;
    notice->session = ImSession::make(source.roomId, ImSessionType::Chatroom);
    notice->timestamp = Clock::currentTime();
    notice->deliveryState = kImMessageDeliveryStateDelivered;
    notice->messageExt =
        std::make_shared<ImChatroomMessageExt>(ImChatroomMessageExt{source.roomNickname, source.roomAvatar});
    chatrooms_->keepMessage(source.roomId, notice);
    // No origin is given, so the client that made the change hears the notice as well.
    tellRoom(notice, {});
}

void ImLocalService::tellRoom(const std::shared_ptr<ImMessage>& message, const std::string& originId) {
    for (const auto& client : clients_.of(std::nullopt)) {
        const auto account = client.notices->currentAccount();
        // The origin already has the message it sent and is passed over. An empty origin passes
        // over nobody.
        if ((!originId.empty() && client.clientId == originId) ||
            !client.notices->isInChatroom(message->session.sessionId, account)) {
            continue;
        }
        // Each client gets its own copy, because the received flag below depends on who is signed
        // in there.
        auto copy = message->copy();
        // Handed on by pointer, so all the copies share one object and a change to it would show
        // in each.
        copy->messageExt = message->messageExt;
        // A message from ann is not a received one on her other devices, but is one for ben.
        copy->isReceivedMsg = copy->from != account;
        client.notices->chatroomMessage(copy);
    }
}

void ImLocalService::putOutOfRoom(const std::string& roomId, const std::string& userId, int reason) {
    // All of the user's entries go at once, before its clients are told, so a client that asks
    // about the room in reply finds the user already out.
    chatrooms_->leaveAll(roomId, userId);
    for (const auto& client : clients_.of(userId)) {
        // The user's clients that are not in this room hear nothing.
        if (client.notices->isInChatroom(roomId, userId)) {
            client.notices->chatroomKicked(roomId, reason);
        }
    }
}

}  // namespace parlivo
