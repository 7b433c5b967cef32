// What the creator and managers of a chat room change of its members.
#include "platform/im/ImChatService.h"
#include "platform/im/ImChatroomRooms.h"
#include "platform/im/ImChatroomService.h"
#include "platform/im/ImLocalService.h"

namespace parlivo {

std::optional<ImError> ImChatroomService::checkRight(const ImChatroomMember& actor,
                                                     const ImChatroomMember& target, bool creatorOnly) {
    const bool creator = actor.type == ImChatroomMemberTypeCreator;
    const bool manager = actor.type == ImChatroomMemberTypeManager && !creatorOnly;
    const bool targetRanks = target.type == ImChatroomMemberTypeCreator ||
                             (target.type == ImChatroomMemberTypeManager && !creator);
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
                target.type = ImChatroomMemberTypeGuest;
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
            target.type = enable ? ImChatroomMemberTypeLimit : ImChatroomMemberTypeGuest;
        },
        std::move(completion));
}

void ImChatroomService::markMemberManager(const ImChatroomMemberUpdate& update, ImCompletion completion) {
    changeMember(
        "markMemberManager", update, true,
        update.enable ? ImChatroomEventTypeAddManager : ImChatroomEventTypeRemoveManager,
        [enable = update.enable](ImChatroomMember& target) {
            target.type = enable ? ImChatroomMemberTypeManager : ImChatroomMemberTypeNormal;
        },
        std::move(completion));
}

void ImChatroomService::markNormalMember(const ImChatroomMemberUpdate& update, ImCompletion completion) {
    changeMember(
        "markNormalMember", update, false,
        update.enable ? ImChatroomEventTypeAddCommon : ImChatroomEventTypeRemoveCommon,
        [enable = update.enable](ImChatroomMember& target) {
            target.type = enable ? ImChatroomMemberTypeNormal : ImChatroomMemberTypeGuest;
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

}  // namespace parlivo
