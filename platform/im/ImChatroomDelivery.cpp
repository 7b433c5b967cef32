// The chat rooms' side of the local service: messages and notices reach every client in the room.
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImMessage.h"
#include "platform/im/ImNotificationObject.h"

namespace parlivo {

namespace {

ImChatroomNotificationMember named(const ImChatroomMember& member) {
    return {member.userId, member.roomNickname};
}

}  // namespace

std::optional<ImError> ImLocalService::dispatchRoomMessage(const std::string& sender,
                                                           const ImMessage& message,
                                                           const ImClientStore* origin) {
    const auto& roomId = message.session.sessionId;
    if (!chatrooms_->room(roomId)) {
        return ImError{kImErrorChatroomNotFound, "no such chat room"};
    }
    bool entered = false;
    for (const auto& client : clients(sender)) {
        entered = entered ||
                  (client->store().get() == origin && client->chatroomService()->hasEntered(roomId, sender));
    }
    const auto record = chatrooms_->member(roomId, sender);
    if (!entered || !record) {
        return ImError{kImErrorNotInChatroom, "the room was not entered"};
    }
    if (record->isMuted) {
        return ImError{kImErrorChatroomMuted, "muted in the room"};
    }
    auto kept = message.copy();
    kept->deliveryState = kImMessageDeliveryStateDelivered;
    kept->localExt = Value::object();
    kept->messageExt = std::make_shared<ImChatroomMessageExt>(
        ImChatroomMessageExt{record->roomNickname, record->roomAvatar});
    chatrooms_->keepMessage(roomId, kept);
    tellRoom(kept, origin);
    return std::nullopt;
}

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
    tellRoom(notice, nullptr);
}

void ImLocalService::tellRoom(const std::shared_ptr<ImMessage>& message, const ImClientStore* origin) {
    for (const auto& client : clients(std::nullopt)) {
        const auto account = client->loginService()->currentAccount();
        if (client->store().get() == origin ||
            !client->chatroomService()->hasEntered(message->session.sessionId, account)) {
            continue;
        }
        auto copy = message->copy();
        copy->messageExt = message->messageExt;
        copy->isReceivedMsg = copy->from != account;
        client->chatroomService()->receive(copy);
    }
}

void ImLocalService::putOutOfRoom(const std::string& roomId, const std::string& userId, int reason) {
    chatrooms_->leaveAll(roomId, userId);
    for (const auto& client : clients(userId)) {
        if (client->chatroomService()->hasEntered(roomId, userId)) {
            client->chatroomService()->beKicked(roomId, reason);
        }
    }
}

}  // namespace parlivo
