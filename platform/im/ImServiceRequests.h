#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Data.h"
#include "platform/core/Value.h"
#include "platform/im/ImChatroom.h"
#include "platform/im/ImCustomSystemNotification.h"
#include "platform/im/ImError.h"
#include "platform/im/ImLiveSession.h"
#include "platform/im/ImLoginClient.h"
#include "platform/im/ImMessage.h"
#include "platform/im/ImMessageReceipt.h"
#include "platform/im/ImPushSetting.h"
#include "platform/im/ImServiceStore.h"
#include "platform/im/ImSession.h"
#include "platform/im/ImSystemNotification.h"
#include "platform/im/ImTeam.h"
#include "platform/im/ImUser.h"
#include "platform/im/ImUserList.h"
#include "platform/im/ImVideoFrame.h"

namespace parlivo {

// One mode or text of a team that ImTeamDetails changes: a mode's number, or a text.
struct ImTeamDetail {
    enum class Field { JoinMode, InviteMode, BeInviteMode, UpdateInfoMode, Intro, Avatar };
    Field field = Field::JoinMode;
    int mode = 0;
    std::string text{};
};

// What the creator or a manager of a chat room changes of one member (with the update's
// `enable`): listed black, muted, made a manager, made a fixed member, or put out.
enum class ImChatroomMemberChange { Black, Mute, Manager, Normal, Kick };

// What a messaging client may ask of the service: every call names the account it is made for,
// and the device (its client id) where the device matters. The service answers at once, on the
// caller's thread; the client's own services make it a reply on the main loop (ImServiceDoor).
// What the service tells a client in return goes through ImClientNotices, and neither side
// writes the other's store. Team and chat-room calls answer their error (none: it went
// through) and fill what they were asked for.
class ImServiceRequests {
  public:
    virtual ~ImServiceRequests() = default;

    // --- Any call
    // The error a call of `operation` meets now: offline, or a failure a test set (used once).
    virtual std::optional<ImError> checkCall(const std::string& operation) = 0;
    virtual bool isOnline() const = 0;
    virtual bool isDemoAppKey(const std::string& appKey) const = 0;

    // --- Signing in
    // None when the service accepts the account and token (it checks "login" first).
    virtual std::optional<ImError> authenticate(const std::string& account, const std::string& token) = 0;
    // The device signed in: the account's older device of the same kind is signed out, and this
    // one catches up on what it lacks after `syncedSerial`, the custom notifications kept for it
    // and the receipts of its peers. The account's other devices hear of it.
    virtual void signedIn(const std::string& account, const std::string& clientId, int clientType,
                          std::int64_t syncedSerial) = 0;
    // The device signed out: the account's other signed-in devices hear of it.
    virtual void signedOut(const std::string& account, const std::string& clientId) = 0;
    // The account's signed-in devices other than `clientId`.
    virtual std::vector<ImLoginClient> loginClients(const std::string& account,
                                                    const std::string& clientId) const = 0;
    // Signs the account's device `kickedId` out, as a device of `byClientType` asked.
    virtual void kickClient(const std::string& account, const std::string& kickedId, int byClientType) = 0;

    // --- Messages
    // Takes the message of `account` from the device to the cloud of every account of its conversation
    // and to their signed-in devices but the sending one, which hears its copy's serial. Checks
    // "sendMessage", then refuses notification and tip messages (403) and what ImMessageLimits.h bars.
    virtual std::optional<ImError> sendMessage(const std::string& account, const std::string& clientId,
                                               const ImMessage& message) = 0;
    // A read receipt of `account` to the peer of its one-to-one conversation (see
    // ImChatService::sendMessageReceipt). Checks "sendMessageReceipt" first.
    virtual std::optional<ImError> sendMessageReceipt(const std::string& account,
                                                      const ImMessageReceipt& receipt) = 0;
    virtual std::vector<std::shared_ptr<ImMessage>> cloudHistory(const std::string& account,
                                                                 const ImSession& session,
                                                                 const ImCloudHistoryRange& range) const = 0;
    // Takes the session off the account's list on the service: a device signing in later does
    // not list it again; its history stays.
    virtual void removeCloudSession(const std::string& account, const ImSession& session) = 0;

    // --- System notifications (each change tells the account's devices the new unread count)
    virtual std::int64_t systemNotificationUnreadCount(const std::string& account) const = 0;
    // Newest first, older than `beforeId` (0: from the newest), at most `limit`.
    virtual std::vector<ImSystemNotification> systemNotifications(const std::string& account,
                                                                  std::int64_t beforeId, int limit) const = 0;
    virtual void deleteSystemNotification(const std::string& account, std::int64_t notificationId) = 0;
    virtual void deleteAllSystemNotifications(const std::string& account) = 0;
    virtual void markAllSystemNotificationsRead(const std::string& account) = 0;
    // Changes no count.
    virtual void saveHandleStatus(const std::string& account, std::int64_t notificationId,
                                  int handleStatus) = 0;
    // Checks "sendCustomNotification", then refuses what ImMessageLimits.h bars.
    virtual std::optional<ImError> sendCustomNotification(const std::string& account,
                                                          const ImCustomSystemNotification& notification,
                                                          const ImSession& session) = 0;

    // --- Users
    virtual bool hasAccount(const std::string& account) const = 0;
    virtual Value userProfile(const std::string& account) const = 0;
    // The account's devices and its friends' hear the new profile.
    virtual void setUserProfile(const std::string& account, const Value& profile) = 0;
    virtual std::vector<ImFriendRecord> friendRecords(const std::string& account) const = 0;
    virtual std::optional<ImFriendRecord> friendRecord(const std::string& account,
                                                       const std::string& userId) const = 0;
    // Replaces the account's friends; no device hears it.
    virtual void replaceFriends(const std::string& account, const std::vector<ImFriendEntry>& friends) = 0;
    // Keeps (`keep`) or removes one friend; the account's devices hear `user` changed.
    virtual void changeFriend(const std::string& account, const ImUser& user, bool keep) = 0;
    virtual std::vector<std::string> listed(ImUserList list, const std::string& account) const = 0;
    // Puts the account on or off the list; a change of the black list is heard by its devices.
    virtual void changeListed(ImUserList list, const std::string& account, const std::string& userId,
                              bool listed) = 0;
    // A friend request of `account` that went through: the other account's notification.
    virtual void requestFriend(const std::string& account, const ImUserRequest& request) = 0;
    // The account's push setting, kept with it: the defaults until it sends one.
    virtual ImPushSetting pushSetting(const std::string& account) const = 0;
    virtual void setPushSetting(const std::string& account, const ImPushSetting& setting) = 0;

    // --- Teams: reads, as `account` sees them (its own alert setting)
    virtual std::vector<ImTeam> teamsOf(const std::string& account) const = 0;
    virtual std::optional<ImTeam> teamFor(const std::string& account, const std::string& teamId) const = 0;
    // The member's record in the team; none when it is not a member.
    virtual std::optional<ImTeamMember> teamMember(const std::string& teamId,
                                                   const std::string& userId) const = 0;
    // --- Teams: calls (ImTeamMembership, ImTeamManagers, ImTeamDetails, ImTeamService say what each does)
    virtual std::optional<ImError> fetchTeamMembers(const std::string& account, const std::string& teamId,
                                                    std::vector<ImTeamMember>& members) = 0;
    virtual std::optional<ImError> fetchTeamInfo(const std::string& account, const std::string& teamId,
                                                 ImTeam& team) = 0;
    virtual std::optional<ImError> createTeam(const std::string& account, const ImCreateTeamOption& option,
                                              const std::vector<std::string>& users, std::string& teamId) = 0;
    virtual std::optional<ImError> applyToTeam(const std::string& account, const std::string& teamId,
                                               const std::string& message, int& applyStatus) = 0;
    virtual std::optional<ImError> passApplyToTeam(const std::string& account, const std::string& teamId,
                                                   const std::string& userId) = 0;
    virtual std::optional<ImError> rejectApplyToTeam(const std::string& account, const std::string& teamId,
                                                     const std::string& userId,
                                                     const std::string& rejectReason) = 0;
    virtual std::optional<ImError> acceptInvite(const std::string& account, const std::string& teamId,
                                                const std::string& invitorId) = 0;
    virtual std::optional<ImError> rejectInvite(const std::string& account, const std::string& teamId,
                                                const std::string& invitorId,
                                                const std::string& rejectReason) = 0;
    virtual std::optional<ImError> addUsers(const std::string& account, const std::vector<std::string>& users,
                                            const std::string& teamId, const std::string& postscript,
                                            std::vector<ImTeamMember>& added) = 0;
    virtual std::optional<ImError> kickUsers(const std::string& account,
                                             const std::vector<std::string>& users,
                                             const std::string& teamId) = 0;
    virtual std::optional<ImError> quitTeam(const std::string& account, const std::string& teamId) = 0;
    virtual std::optional<ImError> dismissTeam(const std::string& account, const std::string& teamId) = 0;
    virtual std::optional<ImError> transferOwner(const std::string& account, const std::string& teamId,
                                                 const std::string& newOwnerId, bool isLeave) = 0;
    virtual std::optional<ImError> updateTeamName(const std::string& account, const std::string& teamName,
                                                  const std::string& teamId) = 0;
    virtual std::optional<ImError> addManagersToTeam(const std::string& account, const std::string& teamId,
                                                     const std::vector<std::string>& users) = 0;
    virtual std::optional<ImError> removeManagersFromTeam(const std::string& account,
                                                          const std::string& teamId,
                                                          const std::vector<std::string>& users) = 0;
    virtual std::optional<ImError> updateTeamDetail(const std::string& account, const std::string& teamId,
                                                    const ImTeamDetail& detail) = 0;
    virtual std::optional<ImError> updateUserNick(const std::string& account, const std::string& userId,
                                                  const std::string& newNick, const std::string& teamId) = 0;
    virtual std::optional<ImError> updateNotifyState(const std::string& account, bool notify,
                                                     const std::string& teamId) = 0;

    // --- Chat rooms
    virtual std::optional<ImChatroom> chatroom(const std::string& roomId) const = 0;
    virtual std::optional<ImChatroomMember> chatroomMember(const std::string& roomId,
                                                           const std::string& userId) const = 0;
    virtual std::vector<ImChatroomMember> chatroomMembers(const ImChatroomMemberQuery& query) const = 0;
    // The newest `limit` messages strictly older than `before` (0: up to now), newest first.
    virtual std::vector<std::shared_ptr<ImMessage>> chatroomHistory(const std::string& roomId, double before,
                                                                    int limit) const = 0;
    // The account enters the room on one more device, or (`alreadyIn`) stays with its record.
    virtual std::optional<ImError> enterChatroom(const std::string& account,
                                                 const ImChatroomEnterRequest& request, bool alreadyIn,
                                                 ImChatroom& room, ImChatroomMember& me) = 0;
    // One device of the account leaves the room (`wasIn`: it had entered it).
    virtual void exitChatroom(const std::string& account, const std::string& roomId, bool wasIn) = 0;
    // Back online, a device enters the room again: the error ("enterChatroom" checked, or the
    // room gone) takes the account's device out of it.
    virtual std::optional<ImError> reenterChatroom(const std::string& account, const std::string& roomId) = 0;
    // `account` changes the member `update.userId`: the record changed, the room's notice sent,
    // and for a black listing or a kick the member's devices put out of the room.
    virtual std::optional<ImError> changeChatroomMember(const std::string& account,
                                                        const ImChatroomMemberUpdate& update,
                                                        ImChatroomMemberChange change) = 0;

    // --- Calls (by number) and real-time sessions (by the number's text), in memory
    virtual std::optional<ImLiveSession> liveSession(std::uint64_t id) const = 0;
    // A new call of `account` to the callees; answers its number.
    virtual std::uint64_t openCall(const std::string& account, const std::vector<std::string>& callees) = 0;
    // The callees' devices hear the call ring (a device in a call keeps its own).
    virtual void ringCall(const std::string& account, std::uint64_t callId,
                          const std::vector<std::string>& callees, int type,
                          const std::string& extendMessage) = 0;
    // The device answered: the account's other devices hear it was answered there, the peers'
    // devices in the call hear the answer; then the call connects, or ends when refused.
    virtual void answerCall(const std::string& account, const std::string& clientId, std::uint64_t callId,
                            bool accept) = 0;
    // A control signal to the peers' devices in the call ("control" checked; nothing when the
    // call is over or the check fails).
    virtual void controlCall(const std::string& account, const std::string& clientId, std::uint64_t callId,
                             int control) = 0;
    // The device hung up (it has left the call): the call ends and the peers hear it.
    virtual void hangUpCall(const std::string& account, const std::string& clientId,
                            std::uint64_t callId) = 0;
    // The device's connection dropped: the call ends, and every device in it hears the loss.
    virtual void dropCall(const std::string& account, const std::string& clientId, std::uint64_t callId) = 0;
    // A picture of the device's camera to the peers' devices in the call.
    virtual void sendCallFrame(const std::string& account, const std::string& clientId, std::uint64_t callId,
                               const ImVideoFrame& frame) = 0;
    // A new session of `account` with `callee`; kImErrorPeerOffline (11001) when no device of
    // the callee is signed in.
    virtual std::optional<ImError> openRtsSession(const std::string& account, const std::string& callee,
                                                  std::string& sessionId) = 0;
    virtual void ringRts(const std::string& account, const std::string& callee, const std::string& sessionId,
                         int services, const std::string& info, bool serverRecording) = 0;
    // As answerCall: on acceptance the peers' devices connect first, then the answering one.
    virtual void answerRts(const std::string& account, const std::string& clientId,
                           const std::string& sessionId, bool accept) = 0;
    // The device ended the session (it has left it): the peers hear it.
    virtual void endRts(const std::string& account, const std::string& clientId,
                        const std::string& sessionId) = 0;
    // To the peers' devices in the session (`toAccount` none: every other member).
    virtual void sendRtsData(const std::string& account, const std::string& clientId,
                             const std::string& sessionId, const Data& data,
                             const std::optional<std::string>& toAccount, int service) = 0;
    virtual void sendRtsControl(const std::string& account, const std::string& clientId,
                                const std::string& sessionId, const std::string& control) = 0;
};

}  // namespace parlivo
