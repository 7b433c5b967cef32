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
#include "platform/im/ImCustomSystemNotification.h"
#include "platform/im/ImError.h"
#include "platform/im/ImLoginService.h"
#include "platform/im/ImMessage.h"
#include "platform/im/ImServiceStore.h"
#include "platform/im/ImSession.h"

namespace parlivo {

class ImClient;
class ImClientStore;
class ImUserObserver;
class ImLoginService;

// A call or real-time session under way: the account that started it and those it asked.
struct ImLiveSession {
    std::string caller;
    std::vector<std::string> others;

    bool isCallee(const std::string& account) const;
    // Everyone in it other than `account`.
    std::vector<std::string> membersBut(const std::string& account) const;
};

// The messaging service every client of the process talks to, in process. What it knows of
// accounts (token, profile, friends, black list), teams and each account's messages lives in
// one SQLite file of the sandbox (Library/ImService/service.sqlite), so a relaunch over the same
// sandbox finds it again; each client is one device with a store of its own (ImClientStore).
// Tests and the device register accounts and set counts through it. Set offline, every call
// answers kImErrorNotConnected (408), and automatic sign-ins wait until it is back; a test can
// make the next call of one operation fail with a code of its choosing.
class ImLocalService {
  public:
    static std::shared_ptr<ImLocalService> shared();

    void registerAccount(const std::string& account, const std::string& token);
    void removeAccount(const std::string& account);
    bool hasAccount(const std::string& account) const;
    // The account's profile (name, avatar, …) as the user service reads it. The devices of the
    // account and of the accounts that have it as a friend hear onUserInfoChanged.
    void setUserProfile(const std::string& account, const Value& profile);
    Value userProfile(const std::string& account) const;
    // Friends, with the alias the account gave each; a friend is listed on one side only, as
    // the account's own list.
    void addFriend(const std::string& account, const std::string& userId, const std::string& alias = {});
    void removeFriend(const std::string& account, const std::string& userId);
    std::vector<ImFriendEntry> friends(const std::string& account) const;
    // The friends with their profiles, read at once; one friend with its profile, if it is one.
    std::vector<ImFriendRecord> friendRecords(const std::string& account) const;
    std::optional<ImFriendRecord> friendRecord(const std::string& account, const std::string& userId) const;
    // The account's black list and the accounts whose messages do not alert it.
    void setListed(ImUserList list, const std::string& account, const std::string& userId, bool listed);
    bool isListed(ImUserList list, const std::string& account, const std::string& userId) const;
    std::vector<std::string> listed(ImUserList list, const std::string& account) const;
    void putTeam(const ImTeamEntry& team);
    void removeTeam(const std::string& teamId);
    std::optional<ImTeamEntry> team(const std::string& teamId) const;
    std::vector<ImTeamEntry> teams(const std::string& account) const;
    // The name the member gave itself in the team.
    void setTeamNickname(const std::string& teamId, const std::string& account, const std::string& nickname);

    void setOnline(bool online);
    bool isOnline() const;
    // The next call of `operation` (a service operation's name, such as "sendMessage" or
    // "login") fails with `code`, once.
    void failNextCall(const std::string& operation, int code);

    // The keys the service treats as its sample application keys (none by default).
    void setDemoAppKeys(std::set<std::string> appKeys);
    bool isDemoAppKey(const std::string& appKey) const;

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
    std::int64_t systemNotificationUnreadCount(const std::string& account) const;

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
                                                         const ImCloudHistoryRange& range) const;
    // The newest `limit` messages older than `before` (0: from now), newest first.
    std::vector<std::shared_ptr<ImMessage>> cloudHistory(const std::string& account, const ImSession& session,
                                                         double before, int limit) const;

    // The chat rooms, in memory; a test seeds them here.
    ImChatroomRooms& chatrooms() const { return *chatrooms_; }

  private:
    friend class ImClient;
    friend class ImLoginService;
    friend class ImChatService;
    friend class ImConversationService;
    friend class ImResourceService;
    friend class ImSystemNotificationService;
    friend class ImTeamContext;
    friend class ImTeamNotices;
    friend class ImMediaService;
    friend class ImNetCallService;
    friend class ImRtsService;
    friend class ImChatroomService;
    friend void postAccountCall(std::shared_ptr<const void> owner, std::shared_ptr<ImLocalService> service,
                                const std::string& operation, std::string account,
                                std::function<std::optional<ImError>(const std::string& account)> reply,
                                std::function<void(const std::optional<ImError>&)> complete);

    ImLocalService();
    void attach(const std::shared_ptr<ImClient>& client);
    // The error a call of `operation` meets now: offline, or a failure a test set.
    std::optional<ImError> checkCall(const std::string& operation);
    // None when the service accepts the account and token.
    std::optional<ImError> authenticate(const std::string& account, const std::string& token);
    // Takes the session off the account's list on the service: a device signing in later
    // does not list it again.
    void removeCloudSession(const std::string& account, const ImSession& session);
    // Signs out the account's older client of the same kind and brings the new one up to date.
    void didSignIn(const ImLoginService* signedIn, const std::string& account, int clientType);
    // Takes the message from `sender` to the cloud of every account of its conversation and to
    // their signed-in devices, except the one it came from; none once the service holds it.
    std::optional<ImError> dispatchMessage(const std::string& sender, const ImMessage& message,
                                           const ImClientStore* origin);
    // Keeps the message in the cloud of each owner and hands it to the owners' signed-in
    // devices, except `origin`'s, which has it already (none: every device gets it), as its
    // setting allows: with sync off the sender's other devices do not get it, and with roaming
    // or history off no device that signs in later does (bar the first device of a receiver
    // none of whose devices had it).
    void deliverMessage(const std::vector<std::string>& owners, const std::string& sender,
                        const ImMessage& message, const ImClientStore* origin);
    // The account's signed-in clients other than `asking`'s.
    std::vector<ImLoginClient> loginClients(const std::string& account, const ImLoginService* asking) const;
    void kickClient(const std::string& account, const std::string& clientId, int byClientType);
    // The account's signed-in devices but `changed` hear onMultiLoginClientsChanged: one of
    // them signed in or out, or was signed off.
    void tellLoginClientsChanged(const std::string& account, const ImLoginService* changed);
    // Takes a custom notification to the signed-in devices of its receivers (the peer, or the
    // team's other members); keeps it for those not signed in unless it is for online users.
    std::optional<ImError> dispatchCustomNotification(const ImCustomSystemNotification& notification,
                                                      const ImSession& session);
    // The account's signed-in devices hear onSystemNotificationCountChanged with its count now.
    void tellSystemNotificationCount(const std::string& account);
    // Calls and real-time sessions live in memory only: they end with the process. Ids start at 1.
    std::uint64_t openLiveSession(ImLiveSession session);
    std::optional<ImLiveSession> liveSession(std::uint64_t id) const;
    void closeLiveSession(std::uint64_t id);
    // The live clients whose current account is `account` (every live client for none).
    std::vector<std::shared_ptr<ImClient>> clients(const std::optional<std::string>& account) const;
    // The user observers of every device signed in as the account hear the call.
    void tellUserObservers(const std::string& account,
                           const std::function<void(ImUserObserver&)>& call) const;
    // Takes a read receipt of `reader` to the signed-in devices of the peer and keeps it for
    // those that sign in later. Refused (kImErrorNoRight) unless it names a message the reader
    // received from that peer in their one-to-one conversation: its time is the message's, never
    // the client's.
    std::optional<ImError> dispatchMessageReceipt(const std::string& reader, const ImMessageReceipt& receipt);

    // A message of a chat room from `sender`, kept for the room's history and handed to the other
    // clients in the room.
    std::optional<ImError> dispatchRoomMessage(const std::string& sender, const ImMessage& message,
                                               const ImClientStore* origin);
    // The room's notification message of `source`'s change of `target`, to every client in it.
    void postRoomNotice(const ImChatroomMember& source, int eventType, const ImChatroomMember& target);
    // Hands a room's message to every client in the room but `origin`'s.
    void tellRoom(const std::shared_ptr<ImMessage>& message, const ImClientStore* origin);
    // Every client of the account leaves the room and hears onBeKicked with the reason.
    void putOutOfRoom(const std::string& roomId, const std::string& userId, int reason);

    std::shared_ptr<ImServiceStore> store_;
    const std::shared_ptr<ImChatroomRooms> chatrooms_ = std::make_shared<ImChatroomRooms>();
    mutable std::mutex mutex_;
    bool online_ = true;
    std::map<std::string, int> failures_;
    std::set<std::string> demoAppKeys_;
    std::vector<std::weak_ptr<ImClient>> clients_;
    std::map<std::uint64_t, ImLiveSession> liveSessions_;
    std::uint64_t lastLiveSession_ = 0;
};

}  // namespace parlivo
