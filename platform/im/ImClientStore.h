#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/db/SqliteQueue.h"
#include "platform/im/ImMessage.h"
#include "platform/im/ImSession.h"
#include "platform/im/ImStoreDatabase.h"

namespace parlivo {

// One device's own SQLite file: the messages it holds, its recent conversations with their
// unread counts, and how far it has caught up with each account's messages in the service.
// Every row belongs to an account, so one device keeps each account's data apart.
class ImClientStore {
  public:
    // The store of the file at `path`, opened (created) when first used; in memory when it
    // cannot be opened.
    static std::shared_ptr<ImClientStore> open(const std::string& path);

    // Inserts the message, or replaces the one with its id. NO when it was there already
    // and `replace` is NO, when it nests too deep to be read back (ImMessage::nestingRefusal), or
    // when the file did not take it; `diskFull`, when given, then says whether the disk was what
    // refused it.
    bool saveMessage(const std::string& account, const ImMessage& message, bool replace,
                     bool* diskFull = nullptr);
    // Holds a message of the account's sending that the file could not take (a full disk) for
    // the run, as it is: the conversation still lists it, to be sent again, until a save of it
    // succeeds or it is deleted.
    void holdUnsaved(const std::string& account, const std::shared_ptr<ImMessage>& message);
    // A held message when the file has none of that id.
    std::shared_ptr<ImMessage> message(const std::string& account, const std::string& messageId);
    // The last `limit` messages of the session before `before` (0: up to now), oldest first,
    // the held ones among them.
    std::vector<std::shared_ptr<ImMessage>> messages(const std::string& account, const ImSession& session,
                                                     double before, int limit);
    // Hands the session's messages to `take` one at a time, the oldest first or the newest first,
    // until it answers NO: a reader keeps only what it takes. `take` must not use the store.
    void eachMessage(const std::string& account, const ImSession& session, bool oldestFirst,
                     const std::function<bool(const std::shared_ptr<ImMessage>& message)>& take);
    void deleteMessage(const std::string& account, const std::string& messageId);
    void deleteMessages(const std::string& account, const ImSession& session);
    // The recent sessions stay with no unread message, or go with `removeSessions`.
    void deleteAllMessages(const std::string& account, bool removeSessions);

    // Makes the session current with its newest message, adding `unreadDelta`; answers the
    // recent session and whether it is new to the list.
    std::pair<ImRecentSession, bool> touchRecentSession(const std::string& account, const ImSession& session,
                                                        std::int64_t unreadDelta);
    // Sets the unread count; answers the recent session and whether it is new to the list.
    std::pair<ImRecentSession, bool> setUnreadCount(const std::string& account, const ImSession& session,
                                                    std::int64_t unreadCount);
    void clearUnreadCounts(const std::string& account);
    // NO when it was not listed.
    bool removeRecentSession(const std::string& account, const ImSession& session, ImRecentSession* removed);
    // The newest first.
    std::vector<ImRecentSession> recentSessions(const std::string& account);
    // The same list without the last messages (each pending, with its time), from where `after`
    // left off (none: the newest), at most `limit` rows (none: all of them): no message is decoded,
    // and a page costs what it holds however many conversations the account keeps.
    ImRecentSessionPage recentSessionsWithoutMessages(const std::string& account,
                                                      std::optional<std::int64_t> after = std::nullopt,
                                                      std::optional<int> limit = std::nullopt);
    // The newest message of the session; none when it has none.
    std::shared_ptr<ImMessage> lastMessage(const std::string& account, const ImSession& session);
    std::int64_t allUnreadCount(const std::string& account);
    // The session's unread count; 0 when it is not listed.
    std::int64_t unreadCount(const std::string& account, const ImSession& session);

    std::int64_t syncedSerial(const std::string& account);
    void setSyncedSerial(const std::string& account, std::int64_t serial);

    // Marks the account's outgoing messages of the session up to the read message as read by
    // the peer: those before its time, and those of the same time stored no later than it (a
    // message of the same time stored after it was not read). Answers how many were not
    // marked before.
    int markRemoteRead(const std::string& account, const ImSession& session, const std::string& messageId,
                       double time);

  private:
    struct UnsavedMessage {
        std::string account;
        std::shared_ptr<ImMessage> message;
    };

    explicit ImClientStore(const std::string& path);
    // The held messages of the session before `before` (0: any).
    std::vector<std::shared_ptr<ImMessage>> unsavedIn(const std::string& account, const ImSession& session,
                                                      double before) const;
    void dropUnsaved(const std::function<bool(const UnsavedMessage& held)>& drops);
    ImRecentSession readRecent(SqliteDatabase& db, const std::string& account, SqliteResultSet& row);
    std::shared_ptr<ImMessage> lastMessage(SqliteDatabase& db, const std::string& account,
                                           const ImSession& session);
    std::pair<ImRecentSession, bool> updateRecent(const std::string& account, const ImSession& session,
                                                  const char* unreadExpression, std::int64_t unread);

    ImStoreDatabase database_;
    mutable std::mutex unsavedMutex_;
    std::vector<UnsavedMessage> unsaved_;
};

}  // namespace parlivo
