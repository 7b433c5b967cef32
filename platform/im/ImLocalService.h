#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/im/ImChatroomRooms.h"
#include "platform/im/ImClientNotices.h"
#include "platform/im/ImCustomSystemNotification.h"
#include "platform/im/ImError.h"
#include "platform/im/ImMessage.h"
#include "platform/im/ImMessageDelivery.h"
#include "platform/im/ImServiceClients.h"
#include "platform/im/ImServiceRequests.h"
#include "platform/im/ImServiceStore.h"
#include "platform/im/ImSession.h"
#include "platform/im/ImTeamNotices.h"
#include "platform/im/ImTeamRules.h"

namespace parlivo {

// The messaging service every client of the process talks to, in process. What it knows of
// accounts (token, profile, friends, black list), teams and each account's messages lives in
// one SQLite file of the sandbox (Library/ImService/service.sqlite), so a relaunch over the same
// sandbox finds it again; each client is one device with a store of its own (ImClientStore).
// Tests and the device register accounts and set counts through it. Set offline, every call
// answers kImErrorNotConnected (408), and automatic sign-ins wait until it is back; a test can
// make the next call of one operation fail with a code of its choosing.
//
// A client reaches it through one door each way: what a client may ask (`requests()`, each call
// by account) and what the service may tell a client it has connected (ImClientNotices).
class ImLocalService : public std::enable_shared_from_this<ImLocalService>, private ImServiceRequests {
  public:
    static std::shared_ptr<ImLocalService> shared();

    // What a client may ask of this service.
    std::shared_ptr<ImServiceRequests> requests();
    // The device `clientId` of `clientType` hears what the service tells it from now on, while
    // it lives.
    void connect(std::weak_ptr<ImClientNotices> client, const std::string& clientId, int clientType);

    // The name of the file the service keeps its data in (ImServiceStore::identity): another
    // once a damaged file was set aside for a fresh one.
    std::string storeIdentity() const;

    void registerAccount(const std::string& account, const std::string& token);
    void removeAccount(const std::string& account);
    bool hasAccount(const std::string& account) const override;
    // The account's profile (name, avatar, …) as the user service reads it. The devices of the
    // account and of the accounts that have it as a friend hear onUserInfoChanged.
    void setUserProfile(const std::string& account, const Value& profile) override;
    Value userProfile(const std::string& account) const override;
    // Friends, with the alias the account gave each; a friend is listed on one side only, as
    // the account's own list.
    void addFriend(const std::string& account, const std::string& userId, const std::string& alias = {});
    void removeFriend(const std::string& account, const std::string& userId);
    std::vector<ImFriendEntry> friends(const std::string& account) const;
    // The friends with their profiles, read at once; one friend with its profile, if it is one.
    std::vector<ImFriendRecord> friendRecords(const std::string& account) const override;
    std::optional<ImFriendRecord> friendRecord(const std::string& account,
                                               const std::string& userId) const override;
    // The account's black list and the accounts whose messages do not alert it.
    void setListed(ImUserList list, const std::string& account, const std::string& userId, bool listed);
    bool isListed(ImUserList list, const std::string& account, const std::string& userId) const;
    std::vector<std::string> listed(ImUserList list, const std::string& account) const override;
    void putTeam(const ImTeamEntry& team);
    void removeTeam(const std::string& teamId);
    std::optional<ImTeamEntry> team(const std::string& teamId) const;
    std::vector<ImTeamEntry> teams(const std::string& account) const;
    // The name the member gave itself in the team.
    void setTeamNickname(const std::string& teamId, const std::string& account, const std::string& nickname);

    void setOnline(bool online);
    bool isOnline() const override;
    // The next call of `operation` (a service operation's name, such as "sendMessage" or
    // "login") fails with `code`, once.
    void failNextCall(const std::string& operation, int code);

    // The keys the service treats as its sample application keys (none by default).
    void setDemoAppKeys(std::set<std::string> appKeys);
    bool isDemoAppKey(const std::string& appKey) const override;

    // Sets the unread count of the conversation on every signed-in device of the account,
    // adding it to their recent lists; they hear didAddRecentSession or didUpdateRecentSession
    // with the new total.
    void setRecentSessionUnreadCount(const std::string& account, const ImSession& session,
                                     std::int64_t unreadCount);
    // The account's devices hear didRemoveRecentSession; nothing where it is not listed.
    void removeRecentSession(const std::string& account, const ImSession& session);
    // A test's shortcut to a number of waiting requests: marks the account's notifications
    // read, then adds `unreadCount` unread friend requests from no one; the account's clients
    // hear onSystemNotificationCountChanged once, with the count.
    void setSystemNotificationUnreadCount(const std::string& account, std::int64_t unreadCount);
    // Keeps a notification another account's call made for `receiver` (stamped now) and tells
    // the receiver's signed-in devices: onReceiveSystemNotification, then the new count.
    // Answers it with its id.
    ImSystemNotification postSystemNotification(const std::string& receiver,
                                                ImSystemNotification notification);
    std::int64_t systemNotificationUnreadCount(const std::string& account) const override;

    // Clears the messages of one conversation (or of all) on every device of the account,
    // which hears messagesDeletedInSession (or allMessagesDeleted).
    void deleteAllMessagesInSession(const std::string& account, const ImSession& session);
    void deleteAllMessages(const std::string& account);

    // A message the sender's own device sent (its id, sender, session and time set by the
    // caller), for an account with no device in this process, as a server seeding a
    // conversation: it reaches the conversation's owners as a sent message does. Answers the
    // error the service met.
    std::optional<ImError> postMessage(const ImMessage& message);

    // The service signs every client of the account out: onKick with the reason and the
    // client type given.
    void kickAccount(const std::string& account, int reason, int clientType);

    // The account's cloud history of one conversation in the range; messages sent with history
    // off are not in it.
    std::vector<std::shared_ptr<ImMessage>> cloudHistory(const std::string& account, const ImSession& session,
                                                         const ImCloudHistoryRange& range) const override;
    void removeCloudSession(const std::string& account, const ImSession& session) override;
    // The newest `limit` messages older than `before` (0: from now), newest first.
    std::vector<std::shared_ptr<ImMessage>> cloudHistory(const std::string& account, const ImSession& session,
                                                         double before, int limit) const;

    // The chat rooms, in memory; a test seeds them here.
    ImChatroomRooms& chatrooms() const { return *chatrooms_; }

  private:
    ImLocalService();

    // --- ImServiceRequests, beside the public ones above (ImServiceRequests.h says what each does)
    std::optional<ImError> checkCall(const std::string& operation) override;
    std::optional<ImError> authenticate(const std::string& account, const std::string& token) override;
    void signedIn(const std::string& account, const std::string& clientId, int clientType,
                  std::int64_t syncedSerial) override;
    void signedOut(const std::string& account, const std::string& clientId) override;
    std::vector<ImLoginClient> loginClients(const std::string& account,
                                            const std::string& clientId) const override;
    void kickClient(const std::string& account, const std::string& kickedId, int byClientType) override;
    std::optional<ImError> sendMessage(const std::string& account, const std::string& clientId,
                                       const ImMessage& message) override;
    std::optional<ImError> sendMessageReceipt(const std::string& account,
                                              const ImMessageReceipt& receipt) override;
    std::vector<ImSystemNotification> systemNotifications(const std::string& account, std::int64_t beforeId,
                                                          int limit) const override;
    void deleteSystemNotification(const std::string& account, std::int64_t notificationId) override;
    void deleteAllSystemNotifications(const std::string& account) override;
    void markAllSystemNotificationsRead(const std::string& account) override;
    void saveHandleStatus(const std::string& account, std::int64_t notificationId, int handleStatus) override;
    std::optional<ImError> sendCustomNotification(const std::string& account,
                                                  const ImCustomSystemNotification& notification,
                                                  const ImSession& session) override;
    void replaceFriends(const std::string& account, const std::vector<ImFriendEntry>& friends) override;
    void changeFriend(const std::string& account, const ImUser& user, bool keep) override;
    void changeListed(ImUserList list, const std::string& account, const std::string& userId,
                      bool listed) override;
    void requestFriend(const std::string& account, const ImUserRequest& request) override;
    ImPushSetting pushSetting(const std::string& account) const override;
    void setPushSetting(const std::string& account, const ImPushSetting& setting) override;
    // Teams (ImLocalServiceTeams.cpp, ImLocalServiceTeamDetails.cpp)
    std::vector<ImTeam> teamsOf(const std::string& account) const override;
    std::optional<ImTeam> teamFor(const std::string& account, const std::string& teamId) const override;
    std::optional<ImTeamMember> teamMember(const std::string& teamId,
                                           const std::string& userId) const override;
    std::optional<ImError> fetchTeamMembers(const std::string& account, const std::string& teamId,
                                            std::vector<ImTeamMember>& members) override;
    std::optional<ImError> fetchTeamInfo(const std::string& account, const std::string& teamId,
                                         ImTeam& team) override;
    std::optional<ImError> createTeam(const std::string& account, const ImCreateTeamOption& option,
                                      const std::vector<std::string>& users, std::string& teamId) override;
    std::optional<ImError> applyToTeam(const std::string& account, const std::string& teamId,
                                       const std::string& message, int& applyStatus) override;
    std::optional<ImError> passApplyToTeam(const std::string& account, const std::string& teamId,
                                           const std::string& userId) override;
    std::optional<ImError> rejectApplyToTeam(const std::string& account, const std::string& teamId,
                                             const std::string& userId,
                                             const std::string& rejectReason) override;
    std::optional<ImError> acceptInvite(const std::string& account, const std::string& teamId,
                                        const std::string& invitorId) override;
    std::optional<ImError> rejectInvite(const std::string& account, const std::string& teamId,
                                        const std::string& invitorId,
                                        const std::string& rejectReason) override;
    std::optional<ImError> addUsers(const std::string& account, const std::vector<std::string>& users,
                                    const std::string& teamId, const std::string& postscript,
                                    std::vector<ImTeamMember>& added) override;
    std::optional<ImError> kickUsers(const std::string& account, const std::vector<std::string>& users,
                                     const std::string& teamId) override;
    std::optional<ImError> quitTeam(const std::string& account, const std::string& teamId) override;
    std::optional<ImError> dismissTeam(const std::string& account, const std::string& teamId) override;
    std::optional<ImError> transferOwner(const std::string& account, const std::string& teamId,
                                         const std::string& newOwnerId, bool isLeave) override;
    std::optional<ImError> updateTeamName(const std::string& account, const std::string& teamName,
                                          const std::string& teamId) override;
    std::optional<ImError> addManagersToTeam(const std::string& account, const std::string& teamId,
                                             const std::vector<std::string>& users) override;
    std::optional<ImError> removeManagersFromTeam(const std::string& account, const std::string& teamId,
                                                  const std::vector<std::string>& users) override;
    std::optional<ImError> updateTeamDetail(const std::string& account, const std::string& teamId,
                                            const ImTeamDetail& detail) override;
    std::optional<ImError> updateUserNick(const std::string& account, const std::string& userId,
                                          const std::string& newNick, const std::string& teamId) override;
    std::optional<ImError> updateNotifyState(const std::string& account, bool notify,
                                             const std::string& teamId) override;
    // Chat rooms (ImChatroomDelivery.cpp)
    std::optional<ImChatroom> chatroom(const std::string& roomId) const override;
    std::optional<ImChatroomMember> chatroomMember(const std::string& roomId,
                                                   const std::string& userId) const override;
    std::vector<ImChatroomMember> chatroomMembers(const ImChatroomMemberQuery& query) const override;
    std::vector<std::shared_ptr<ImMessage>> chatroomHistory(const std::string& roomId, double before,
                                                            int limit) const override;
    std::optional<ImError> enterChatroom(const std::string& account, const ImChatroomEnterRequest& request,
                                         bool alreadyIn, ImChatroom& room, ImChatroomMember& me) override;
    void exitChatroom(const std::string& account, const std::string& roomId, bool wasIn) override;
    std::optional<ImError> reenterChatroom(const std::string& account, const std::string& roomId) override;
    std::optional<ImError> changeChatroomMember(const std::string& account,
                                                const ImChatroomMemberUpdate& update,
                                                ImChatroomMemberChange change) override;
    // Calls and real-time sessions (ImLocalServiceCalls.cpp)
    std::optional<ImLiveSession> liveSession(std::uint64_t id) const override;
    std::uint64_t openCall(const std::string& account, const std::vector<std::string>& callees) override;
    void ringCall(const std::string& account, std::uint64_t callId, const std::vector<std::string>& callees,
                  int type, const std::string& extendMessage) override;
    void answerCall(const std::string& account, const std::string& clientId, std::uint64_t callId,
                    bool accept) override;
    void controlCall(const std::string& account, const std::string& clientId, std::uint64_t callId,
                     int control) override;
    void hangUpCall(const std::string& account, const std::string& clientId, std::uint64_t callId) override;
    void dropCall(const std::string& account, const std::string& clientId, std::uint64_t callId) override;
    void sendCallFrame(const std::string& account, const std::string& clientId, std::uint64_t callId,
                       const ImVideoFrame& frame) override;
    std::optional<ImError> openRtsSession(const std::string& account, const std::string& callee,
                                          std::string& sessionId) override;
    void ringRts(const std::string& account, const std::string& callee, const std::string& sessionId,
                 int services, const std::string& info, bool serverRecording) override;
    void answerRts(const std::string& account, const std::string& clientId, const std::string& sessionId,
                   bool accept) override;
    void endRts(const std::string& account, const std::string& clientId,
                const std::string& sessionId) override;
    void sendRtsData(const std::string& account, const std::string& clientId, const std::string& sessionId,
                     const Data& data, const std::optional<std::string>& toAccount, int service) override;
    void sendRtsControl(const std::string& account, const std::string& clientId, const std::string& sessionId,
                        const std::string& control) override;

    // Takes the message from `sender` to the cloud of every account of its conversation and to
    // their signed-in devices, except `originId`'s (empty: none); none once the service holds it.
    std::optional<ImError> dispatchMessage(const std::string& sender, const ImMessage& message,
                                           const std::string& originId);
    // The account's signed-in devices but `changedId`'s hear onMultiLoginClientsChanged: one of
    // them signed in or out, or was signed off.
    void tellLoginClientsChanged(const std::string& account, const std::string& changedId);
    // A message of a chat room from `sender`, kept for the room's history and handed to the other
    // clients in the room.
    std::optional<ImError> dispatchRoomMessage(const std::string& sender, const ImMessage& message,
                                               const std::string& originId);
    // The room's notification message of `source`'s change of `target`, to every client in it.
    void postRoomNotice(const ImChatroomMember& source, int eventType, const ImChatroomMember& target);
    // Hands a room's message to every client in the room but `originId`'s.
    void tellRoom(const std::shared_ptr<ImMessage>& message, const std::string& originId);
    // Every client of the account leaves the room and hears onBeKicked with the reason.
    void putOutOfRoom(const std::string& roomId, const std::string& userId, int reason);
    // Calls and real-time sessions live in memory only: they end with the process. Ids start at 1.
    std::uint64_t openLiveSession(ImLiveSession session);
    void closeLiveSession(std::uint64_t id);
    // The devices of the live session's members other than `account` that take part in it,
    // `clientId`'s aside: in the call, or holding the real-time session.
    std::vector<ImConnectedClient> peersIn(
        std::uint64_t liveId, const std::string& account, const std::string& clientId,
        const std::function<bool(const ImClientNotices& device)>& takesPart) const;
    std::vector<ImConnectedClient> peersInCall(std::uint64_t callId, const std::string& account,
                                               const std::string& clientId) const;
    std::vector<ImConnectedClient> peersInRts(const std::string& sessionId, const std::string& account,
                                              const std::string& clientId) const;

    std::shared_ptr<ImServiceStore> store_;
    ImServiceClients clients_;
    const ImMessageDelivery delivery_{*store_, clients_};
    const ImTeamRules teamRules_{*store_};
    const ImTeamNotices teamNotices_{teamRules_, clients_, delivery_};
    const std::shared_ptr<ImChatroomRooms> chatrooms_ = std::make_shared<ImChatroomRooms>();
    mutable std::mutex mutex_;
    bool online_ = true;
    std::map<std::string, int> failures_;
    std::set<std::string> demoAppKeys_;
    std::map<std::uint64_t, ImLiveSession> liveSessions_;
    std::uint64_t lastLiveSession_ = 0;
};

}  // namespace parlivo
