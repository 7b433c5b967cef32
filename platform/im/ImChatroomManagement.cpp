// What the creator and managers of a chat room change of its members, and how the room hears it.
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/im/ImChatService.h"
#include "platform/im/ImChatroomRooms.h"
#include "platform/im/ImChatroomService.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImMessage.h"
#include "platform/im/ImNotificationObject.h"

namespace parlivo {

namespace {

constexpr int kCreatorType = 1;
constexpr int kManagerType = 2;
constexpr int kFixedType = 0;
constexpr int kMutedType = -1;
constexpr int kGuestType = -2;

ImChatroomNotificationMember named(const ImChatroomMember& member) {
    return {member.userId, member.roomNickname};
}

}  // namespace

std::optional<ImError> ImChatroomService::checkRight(const ImChatroomMember& actor,
                                                     const ImChatroomMember& target, bool creatorOnly) {
    const bool creator = actor.type == kCreatorType;
    const bool manager = actor.type == kManagerType && !creatorOnly;
    const bool targetRanks = target.type == kCreatorType || (target.type == kManagerType && !creator);
    if ((!creator && !manager) || targetRanks || actor.userId == target.userId) {
        return ImError{kImErrorNoRight, "no right to change this member"};
    }
    return std::nullopt;
}

void ImChatroomService::changeMember(const std::string& operation, const ImChatroomMemberUpdate& update,
                                     bool creatorOnly, int eventType, Change change,
                                     ImCompletion completion) {
    callInRoom(
        operation, update.roomId,
        [self = shared_from_this(), update, creatorOnly, eventType,
         change = std::move(change)](const std::string& account) -> std::optional<ImError> {
            auto& rooms = self->service_->chatrooms();
            const auto actor = rooms.member(update.roomId, account);
            auto target = rooms.member(update.roomId, update.userId);
            if (!actor || !target) {
                return ImError{kImErrorAccountNotFound, "no such member of the room"};
            }
            if (auto error = checkRight(*actor, *target, creatorOnly)) {
                return error;
            }
            change(*target);
            rooms.putMember(*target);
            self->service_->postRoomNotice(*actor, eventType, *target);
            return std::nullopt;
        },
        [completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error);
            }
        });
}

void ImChatroomService::updateMemberBlack(const ImChatroomMemberUpdate& update, ImCompletion completion) {
    const auto service = service_;
    changeMember(
        "updateMemberBlack", update, false,
        update.enable ? ImChatroomEventTypeAddBlack : ImChatroomEventTypeRemoveBlack,
        [enable = update.enable](ImChatroomMember& target) {
            target.isInBlackList = enable;
            if (!enable) {
                target.type = kGuestType;
            }
        },
        [service, update, completion = std::move(completion)](const std::optional<ImError>& error) {
            if (!error && update.enable) {
                service->putOutOfRoom(update.roomId, update.userId, ImChatroomKickReasonBlacklist);
            }
            if (completion) {
                completion(error);
            }
        });
}

void ImChatroomService::updateMemberMute(const ImChatroomMemberUpdate& update, ImCompletion completion) {
    changeMember(
        "updateMemberMute", update, false,
        update.enable ? ImChatroomEventTypeAddMute : ImChatroomEventTypeRemoveMute,
        [enable = update.enable](ImChatroomMember& target) {
            target.isMuted = enable;
            target.type = enable ? kMutedType : kGuestType;
        },
        std::move(completion));
}

void ImChatroomService::markMemberManager(const ImChatroomMemberUpdate& update, ImCompletion completion) {
    changeMember(
        "markMemberManager", update, true,
        update.enable ? ImChatroomEventTypeAddManager : ImChatroomEventTypeRemoveManager,
        [enable = update.enable](ImChatroomMember& target) {
            target.type = enable ? kManagerType : kFixedType;
        },
        std::move(completion));
}

void ImChatroomService::markNormalMember(const ImChatroomMemberUpdate& update, ImCompletion completion) {
    changeMember(
        "markNormalMember", update, false,
        update.enable ? ImChatroomEventTypeAddCommon : ImChatroomEventTypeRemoveCommon,
        [enable = update.enable](ImChatroomMember& target) {
            target.type = enable ? kFixedType : kGuestType;
        },
        std::move(completion));
}

void ImChatroomService::kickMember(const ImChatroomKickRequest& request, ImCompletion completion) {
    const auto service = service_;
    changeMember(
        "kickMember", {request.roomId, request.userId, true}, false, ImChatroomEventTypeKicked,
        [](ImChatroomMember&) {},
        [service, request, completion = std::move(completion)](const std::optional<ImError>& error) {
            if (!error) {
                service->putOutOfRoom(request.roomId, request.userId, ImChatroomKickReasonByManager);
            }
            if (completion) {
                completion(error);
            }
        });
}

void ImChatroomService::receive(const std::shared_ptr<ImMessage>& message) {
    if (const auto chat = chat_.lock()) {
        chat->observers_.notify([message](ImChatObserver& observer) { observer.onRecvMessages({message}); });
    }
}

// The room's side, on the local service: messages and notices reach every client in the room.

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
