#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/im/ImChatroom.h"
#include "platform/im/ImChatroomObserver.h"
#include "platform/im/ImClientService.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImObserverList.h"
#include "platform/im/ImServiceRequests.h"

namespace parlivo {

class ImChatService;
class ImMessage;

// The chat rooms this client has entered for the signed-in account. Messages of a room are sent
// with ImChatService to the room's session (ImSessionType::Chatroom): they reach the other
// clients in the room, carrying the sender's room name and avatar (`messageExt`), and the chat
// observers of every client in the room hear the room's notification messages (type 5, an
// ImChatroomNotificationContent naming its targets). Every call completes on the main loop's
// next turn, as a reply would: 408 offline, 13002 for a room that is gone, 13005 for a room this
// client has not entered, 404 for an account that is no member, 403 for a call the account has no
// right to (the creator changes anyone else; a manager changes members of types 0, -1 and -2 but
// hands out no manager role).
class ImChatroomService : public ImClientService, public std::enable_shared_from_this<ImChatroomService> {
  public:
    // Answers the room and the account's own record in it.
    void enterChatroom(const ImChatroomEnterRequest& request, ImChatroomEnterCompletion completion);
    void exitChatroom(const std::string& roomId, ImCompletion completion);
    // The newest `query.limit` messages strictly older than `query.startTime` (0: up to now),
    // newest first.
    void fetchMessageHistory(const std::string& roomId, const ImHistoryQuery& query,
                             ImHistoryCompletion completion);
    void fetchChatroomMembers(const ImChatroomMemberQuery& query, ImChatroomMembersCompletion completion);
    // The records of those of the accounts that are members, in the order asked.
    void fetchChatroomMembersByIds(const ImChatroomMembersByIdsQuery& query,
                                   ImChatroomMembersCompletion completion);
    void fetchChatroomInfo(const std::string& roomId, ImChatroomInfoCompletion completion);

    // Listing black (303) puts the member out of the room, which it cannot enter again; taken off
    // (304) it is a guest (-2).
    void updateMemberBlack(const ImChatroomMemberUpdate& update, ImCompletion completion);
    // Muted (305) a member has type -1 and cannot send; unmuted (306) it is a guest (-2).
    void updateMemberMute(const ImChatroomMemberUpdate& update, ImCompletion completion);
    // The creator's call: manager (307, type 2) or not (308, type 0).
    void markMemberManager(const ImChatroomMemberUpdate& update, ImCompletion completion);
    // A fixed member (309, type 0) or a guest again (310, type -2).
    void markNormalMember(const ImChatroomMemberUpdate& update, ImCompletion completion);
    // Puts the member out of the room (313): its clients hear onBeKicked.
    void kickMember(const ImChatroomKickRequest& request, ImCompletion completion);

    void addObserver(std::weak_ptr<ImChatroomObserver> observer);
    void removeObserver(const ImChatroomObserver* observer);

    // Every call with its arguments: the room first, then what the call names of it
    // ("fetchMessageHistory(<room>, <start>, <limit>)", "updateMemberMute(<room>, <account>, 1)").
    const CallLog& callLog() const { return callLog_; }

  private:
    friend class ImClient;

    explicit ImChatroomService(std::shared_ptr<ImServiceDoor> door);
    // Logs the call with its arguments, then asks on the next turn for the signed-in account
    // unless the call fails first, and hands the error to `complete`.
    void call(const std::string& operation, const std::vector<std::string>& arguments, ImServiceDoor::Ask ask,
              ImServiceDoor::Complete complete);
    // As `call`, for a room this client has entered.
    void callInRoom(const std::string& operation, const std::vector<std::string>& arguments,
                    const std::string& roomId, ImServiceDoor::Ask ask, ImServiceDoor::Complete complete);
    // The signed-in account changes the member of the update (the service checks its right).
    void changeMember(const std::string& operation, const ImChatroomMemberUpdate& update,
                      ImChatroomMemberChange change, ImCompletion completion);

    bool hasEntered(const std::string& roomId, const std::string& account) const;
    std::map<std::string, std::string> enteredRooms() const;
    void forget(const std::string& roomId);
    // The service put the account out of the room.
    void beKicked(const std::string& roomId, int reason);
    // The service went offline or came back: back online, each room is entered again.
    void connectionChanged(bool online);
    void receive(const std::shared_ptr<ImMessage>& message);

    std::weak_ptr<ImChatService> chat_;  // whose observers hear the room's messages
    CallLog callLog_{"ImChatroomService"};
    ImObserverList<ImChatroomObserver> observers_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> entered_;  // room id -> the account that entered it
};

}  // namespace parlivo
