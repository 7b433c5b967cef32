#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/im/ImClientService.h"
#include "platform/im/ImConversationObserver.h"
#include "platform/im/ImError.h"
#include "platform/im/ImMessage.h"
#include "platform/im/ImMessageSearchOption.h"
#include "platform/im/ImObserverList.h"
#include "platform/im/ImSession.h"

namespace parlivo {

class ImClientStore;

// Which messages of the cloud history to fetch: those strictly after `startTime` (0: no bound)
// and strictly before `endTime` (0: up to now), the first `limit` (at most 100) in the order
// asked. A page that ends at `currentMessage` (its time as `endTime`) also takes the messages of
// that very time that the service holds as older than it, so equal times across a page boundary
// are neither repeated nor skipped. `sync` also keeps the fetched messages on this device.
struct ImHistoryQuery {
    double startTime = 0;
    double endTime = 0;
    std::shared_ptr<ImMessage> currentMessage{};
    int limit = 100;
    int order = ImMessageSearchOrderDesc;
    bool sync = false;
};

// How much a clearing of messages takes with it.
struct ImDeleteMessagesOption {
    // The recent conversations go too: removed from the list, not only emptied.
    bool removeSession = false;
};

using ImSearchMessageCompletion = std::function<void(
    const std::optional<ImError>& error, const std::vector<std::shared_ptr<ImMessage>>& messages)>;

using ImHistoryCompletion = std::function<void(const std::optional<ImError>& error,
                                               const std::vector<std::shared_ptr<ImMessage>>& messages)>;

// The signed-in account's conversations as this device holds them. With no account signed in
// every count is 0 and every list empty, and changes do nothing.
class ImConversationService : public ImClientService {
  public:
    // The unread count over all recent conversations of the current account.
    std::int64_t allUnreadCount() const;
    // The newest first.
    std::vector<ImRecentSession> allRecentSessions() const;
    // The same list a page at a time, for a screen that shows a few of its rows: from where the
    // page before ended (its `next`; none: the newest), at most `limit` rows; each last message is
    // pending, its time known, and read by `readLastMessage` when its row shows.
    ImRecentSessionPage recentSessionsWithoutMessages(std::optional<std::int64_t> after, int limit) const;
    // Reads the recent session's pending last message; nothing when none is pending.
    void readLastMessage(ImRecentSession& recentSession) const;
    // The last `limit` messages before `message` (none: the newest), oldest first.
    std::vector<std::shared_ptr<ImMessage>> messagesInSession(const ImSession& session,
                                                              const std::shared_ptr<ImMessage>& message,
                                                              int limit) const;
    std::vector<std::shared_ptr<ImMessage>> messagesByIds(const ImSession& session,
                                                          const std::vector<std::string>& messageIds) const;

    // The conversation's unread count goes to 0 (didUpdateRecentSession when it changes).
    void markAllMessagesReadInSession(const ImSession& session);
    // Keeps the message's local changes (played, local extension) on this device.
    void updateMessage(const std::shared_ptr<ImMessage>& message, const ImSession& session);
    // Deletes the message on this device; its conversation stays listed.
    void deleteMessage(const std::shared_ptr<ImMessage>& message);
    // Keeps a message of this device's own making (a notice) in the conversation's local
    // history, sent by the account now, without sending it anywhere.
    void saveMessage(const std::shared_ptr<ImMessage>& message, const ImSession& session);
    // Clear this device's messages (of one conversation, or of all): their unread counts go
    // to 0, or their recent conversations go as the option says, and the observers hear of it.
    void deleteAllMessagesInSession(const ImSession& session);
    void deleteAllMessages(const ImDeleteMessagesOption& option = {});
    // Removes the conversation from the recent list (didRemoveRecentSession when it was there).
    void deleteRecentSession(const ImSession& session);
    // Removes the conversations from the account's list on the service, so that a device
    // signing in later does not list them again; the recent lists of the devices signed in now
    // stay as they are. 408 offline.
    void deleteRemoteSessions(const std::vector<ImSession>& sessions, ImCompletion completion);

    // The messages of the conversation on this device that the option finds (its header holds
    // the rule), on the main loop's next turn; no call to the service, so it works offline.
    // Logged as "searchMessages(<session>, <text>, <senders>, <start>, <end>, <limit>, asc|desc)".
    void searchMessages(const ImSession& session, const ImMessageSearchOption& option,
                        ImSearchMessageCompletion completion);

    // The account's cloud history of the conversation as the query asks; 408 offline. Logged as
    // "fetchMessageHistory(<session>, <start>, <end>, <message id>|none, <limit>, asc|desc, sync|no sync)".
    void fetchMessageHistory(const ImSession& session, const ImHistoryQuery& query,
                             ImHistoryCompletion completion);

    void addObserver(std::weak_ptr<ImConversationObserver> observer);
    void removeObserver(const ImConversationObserver* observer);

    const CallLog& callLog() const { return callLog_; }

  private:
    friend class ImClient;
    friend class ImChatService;

    ImConversationService(std::shared_ptr<ImServiceDoor> door, std::shared_ptr<ImClientStore> store);
    std::string account() const;
    // Tells the observers of a recent session added or changed, with the new total.
    void tellRecentSession(const ImRecentSession& recent, bool added);

    const std::shared_ptr<ImClientStore> store_;
    CallLog callLog_{"ImConversationService"};
    ImObserverList<ImConversationObserver> observers_;
};

}  // namespace parlivo
