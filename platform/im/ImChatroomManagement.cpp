// What the creator and managers of a chat room change of its members.
#include "platform/im/ImChatroomService.h"

namespace parlivo {

// The five member operations below all come through here and differ only in the logged name and
// the kind of change. callInRoom refuses first when the room is gone or this client has not
// entered it; whatever the service then answers reaches the completion unchanged.
void ImChatroomService::changeMember(const std::string& operation, const ImChatroomMemberUpdate& update,
                                     ImChatroomMemberChange change, ImCompletion completion) {
    // The switch is logged as text: muting u1 in r1 is recorded with the arguments r1, u1, 1, and
    // unmuting with r1, u1, 0.
    callInRoom(
        operation, {update.roomId, update.userId, update.enable ? "1" : "0"}, update.roomId,
        [update, change](ImServiceRequests& service, const std::string& account) {
            // The update is captured by copy because this runs on a later turn, when the caller's
            // reference may be dead.
            return service.changeChatroomMember(account, update, change);
        },
        [completion = std::move(completion)](const std::optional<ImError>& error) {
            if (completion) {
                completion(error);
            }
        });
}

void ImChatroomService::updateMemberBlack(const ImChatroomMemberUpdate& update, ImCompletion completion) {
    changeMember("updateMemberBlack", update, ImChatroomMemberChange::Black, std::move(completion));
}

void ImChatroomService::updateMemberMute(const ImChatroomMemberUpdate& update, ImCompletion completion) {
    changeMember("updateMemberMute", update, ImChatroomMemberChange::Mute, std::move(completion));
}

void ImChatroomService::markMemberManager(const ImChatroomMemberUpdate& update, ImCompletion completion) {
    changeMember("markMemberManager", update, ImChatroomMemberChange::Manager, std::move(completion));
}

void ImChatroomService::markNormalMember(const ImChatroomMemberUpdate& update, ImCompletion completion) {
    changeMember("markNormalMember", update, ImChatroomMemberChange::Normal, std::move(completion));
}

void ImChatroomService::kickMember(const ImChatroomKickRequest& request, ImCompletion completion) {
    // A kick has no off state, so the switch is fixed at true and the log shows 1 as its third
    // argument.
    changeMember("kickMember", {request.roomId, request.userId, true}, ImChatroomMemberChange::Kick,
                 std::move(completion));
}

}  // namespace parlivo
