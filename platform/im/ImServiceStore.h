#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/db/SqliteQueue.h"
#include "platform/im/ImMessageReceipt.h"
#include "platform/im/ImPushSetting.h"
#include "platform/im/ImSession.h"
#include "platform/im/ImStoreDatabase.h"
#include "platform/im/ImSystemNotification.h"
#include "platform/im/ImUserList.h"

namespace parlivo {

// A friend of an account as the service keeps it.
struct ImFriendEntry {
    std::string userId;
    std::string alias;
};

// A friend with the profile of its account, read together (an empty dictionary when the
// account has none).
struct ImFriendRecord {
    ImFriendEntry entry;
    Value profile;
};

// A team as the service keeps it: its members in the order they joined, the owner first.
struct ImTeamEntry {
    std::string teamId;
    std::string teamName;
    int type = 0;  // 0 discussion group, 1 class group
    std::string owner;
    std::vector<std::string> members;
    int joinMode = 0;  // ImTeamJoinMode
    std::string intro{};
    std::string avatarUrl{};
    std::vector<std::string> managers{};  // members the owner made managers, the owner not among them
    int inviteMode = 0;                   // ImTeamInviteMode
    int updateInfoMode = 0;               // ImTeamUpdateInfoMode
    int beInviteMode = 0;                 // ImTeamBeInviteMode
};

// A message kept in the cloud for one account: its serial orders the account's messages.
struct ImCloudMessage {
    std::int64_t serial = 0;
    Value message;
};

// Which of the owner's devices that sign in later are still handed a kept message.
enum class ImLaterSignIns : int {
    None = 0,   // only the devices that had it when it came
    First = 1,  // the next device to sign in, then none (an offline message)
    All = 2,
};

// The most messages one page of cloud history holds.
inline constexpr int kImHistoryPageLimit = 100;

// A window of one session's cloud history: strictly after `startTime` (0: no bound), strictly
// before `endTime` (0: no bound) or at `endTime` and kept before the message `beforeMessageId`.
struct ImCloudHistoryRange {
    double startTime = 0;
    double endTime = 0;
    std::string beforeMessageId{};
    int limit = kImHistoryPageLimit;
    bool newestFirst = true;
};

// The service's own SQLite file in the sandbox: accounts with their tokens and profiles,
// friends, black lists, teams and each account's copy of the messages it sent or received.
// Everything the service knows survives a new service over the same file.
class ImServiceStore {
  public:
    // The store of the file at `path`, opened (created) when first used; in memory when it
    // cannot be opened, so a broken sandbox costs persistence, never the service.
    static std::shared_ptr<ImServiceStore> open(const std::string& path);

    // A name the file was given when it was made: a fresh file that replaced a damaged one has
    // another, so what was made in the file set aside can be told from what the new one holds.
    std::string identity();

    void putAccount(const std::string& account, const std::string& token);
    void removeAccount(const std::string& account);
    std::optional<std::string> tokenOf(const std::string& account);
    void setProfile(const std::string& account, const Value& profile);
    // An empty dictionary for an account without one.
    Value profileOf(const std::string& account);

    void setPushSetting(const std::string& account, const ImPushSetting& setting);
    // None for an account that never set one.
    std::optional<ImPushSetting> pushSettingOf(const std::string& account);

    void putFriend(const std::string& account, const ImFriendEntry& entry);
    void removeFriend(const std::string& account, const std::string& userId);
    std::vector<ImFriendEntry> friendsOf(const std::string& account);
    // The same list with the friends' profiles, in one query however long the list.
    std::vector<ImFriendRecord> friendRecordsOf(const std::string& account);
    // One friend with its profile; none when `userId` is not the account's friend.
    std::optional<ImFriendRecord> friendRecord(const std::string& account, const std::string& userId);
    void setListed(ImUserList list, const std::string& account, const std::string& userId, bool listed);
    bool isListed(ImUserList list, const std::string& account, const std::string& userId);
    std::vector<std::string> listed(ImUserList list, const std::string& account);

    // A number no team of this file has had, dismissed ones included.
    std::string newTeamId();
    void putTeam(const ImTeamEntry& team);
    void removeTeam(const std::string& teamId);
    std::optional<ImTeamEntry> team(const std::string& teamId);
    std::vector<ImTeamEntry> teamsOf(const std::string& account);
    void setTeamNickname(const std::string& teamId, const std::string& account, const std::string& nickname);
    std::string teamNickname(const std::string& teamId, const std::string& account);
    // Whether new messages of the team alert the member: yes unless it turned them off.
    void setTeamMuted(const std::string& teamId, const std::string& account, bool muted);
    bool isTeamMuted(const std::string& teamId, const std::string& account);
    // Applications to join (kind 0) and invitations (kind 2) waiting for an answer: the account
    // asked or invited, and who invited it (the applicant itself for an application).
    void putTeamRequest(const std::string& teamId, const std::string& account, int kind,
                        const std::string& from);
    // Removes the request; NO when there was none.
    bool takeTeamRequest(const std::string& teamId, const std::string& account, int kind,
                         const std::string& from);

    // Keeps the message in the owner's cloud; `inHistory` NO keeps it out of the history a
    // device can fetch, `laterSignIns` says which devices signing in later get it. Answers the
    // new serial.
    std::int64_t addCloudMessage(const std::string& owner, const ImSession& session,
                                 const std::string& messageId, double timestamp, bool inHistory,
                                 ImLaterSignIns laterSignIns, const Value& message);
    // What a device of the owner that signs in still lacks: the first `limit` messages after
    // `serial` that later sign-ins get, oldest first. A message for the first device only is
    // handed out once.
    std::vector<ImCloudMessage> takeCloudMessagesAfter(const std::string& owner, std::int64_t serial,
                                                       int limit);
    // The owner's history of one session in the range, in the order it asks.
    std::vector<ImCloudMessage> cloudHistory(const std::string& owner, const ImSession& session,
                                             const ImCloudHistoryRange& range);
    // The owner's messages of the session so far go to no device that signs in later, so none
    // lists the session again; its history stays.
    void keepSessionFromLaterSignIns(const std::string& owner, const ImSession& session);

    // Custom notifications kept for a receiver who was not signed in; taking them removes them.
    void keepCustomNotification(const std::string& receiver, const Value& notification);
    std::vector<Value> takeCustomNotifications(const std::string& receiver);

    // The receiver's system notifications. Adding answers the notification with its new id.
    ImSystemNotification addSystemNotification(const std::string& receiver,
                                               ImSystemNotification notification);
    // Newest first, older than `beforeId` (0: from the newest), at most `limit`.
    std::vector<ImSystemNotification> systemNotifications(const std::string& receiver, std::int64_t beforeId,
                                                          int limit);
    void deleteSystemNotification(const std::string& receiver, std::int64_t notificationId);
    void deleteAllSystemNotifications(const std::string& receiver);
    void markAllSystemNotificationsRead(const std::string& receiver);
    void setSystemNotificationHandleStatus(const std::string& receiver, std::int64_t notificationId,
                                           int handleStatus);
    std::int64_t unreadSystemNotificationCount(const std::string& receiver);

    // One message of the owner's cloud, history off included; none when it has no such message.
    std::optional<Value> cloudMessage(const std::string& owner, const std::string& messageId);
    // How far `reader` has read its one-to-one conversation with `owner`: an earlier time never
    // replaces the one kept (NO then).
    bool putReadReceipt(const std::string& owner, const std::string& reader, const std::string& messageId,
                        double time);
    // The receipts of the owner's peers, each with the session as the owner sees it.
    std::vector<ImMessageReceipt> readReceipts(const std::string& owner);

  private:
    explicit ImServiceStore(const std::string& path);
    static ImTeamEntry readTeam(SqliteDatabase& db, SqliteResultSet& row);

    ImStoreDatabase database_;
};

}  // namespace parlivo
