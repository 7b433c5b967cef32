#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/im/ImError.h"
#include "platform/im/ImSession.h"

namespace parlivo {

class ImClient;
class ImLoginService;

// The messaging service every client of the process talks to, in process. It keeps the
// accounts (account id and token) and each account's recent conversations with their unread
// counts and its unread system notifications; tests and the device register accounts and set
// the counts. It can be set offline: sign-ins then fail as unreachable and automatic sign-ins
// wait until it is back.
class ImLocalService {
  public:
    static std::shared_ptr<ImLocalService> shared();

    void registerAccount(const std::string& account, const std::string& token);
    void removeAccount(const std::string& account);
    bool hasAccount(const std::string& account) const;

    void setOnline(bool online);
    bool isOnline() const;

    // The keys the service treats as its sample application keys (none by default).
    void setDemoAppKeys(std::set<std::string> appKeys);
    bool isDemoAppKey(const std::string& appKey) const;

    // Adds the conversation to the account's recent list or updates it; the account's clients
    // hear didAddRecentSession or didUpdateRecentSession with the new total.
    void setRecentSessionUnreadCount(const std::string& account, const ImSession& session,
                                     std::int64_t unreadCount);
    // The account's clients hear didRemoveRecentSession; nothing when it is not in the list.
    void removeRecentSession(const std::string& account, const ImSession& session);
    std::vector<ImRecentSession> recentSessions(const std::string& account) const;
    std::int64_t allUnreadCount(const std::string& account) const;
    // The account's clients hear onSystemNotificationCountChanged.
    void setSystemNotificationUnreadCount(const std::string& account, std::int64_t unreadCount);
    std::int64_t systemNotificationUnreadCount(const std::string& account) const;

    // Clears the unread counts of one conversation (or of all) and tells the account's
    // clients: messagesDeletedInSession (or allMessagesDeleted).
    void deleteAllMessagesInSession(const std::string& account, const ImSession& session);
    void deleteAllMessages(const std::string& account);

    // The service signs every client of the account out: onKick with the reason and the
    // client type given.
    void kickAccount(const std::string& account, int reason, int clientType);

  private:
    friend class ImClient;
    friend class ImLoginService;

    struct AccountData {
        std::vector<ImRecentSession> recentSessions;
        std::int64_t systemUnreadCount = 0;
    };

    ImLocalService() = default;
    void attach(const std::shared_ptr<ImClient>& client);
    // None when the service accepts the account and token.
    std::optional<ImError> authenticate(const std::string& account, const std::string& token) const;
    // Signs out the account's other clients (onKick by another client's sign-in of this type).
    void didSignIn(const ImLoginService* signedIn, const std::string& account, int clientType);
    // The live clients whose current account is `account` (every live client for none).
    std::vector<std::shared_ptr<ImClient>> clients(const std::optional<std::string>& account) const;
    static std::int64_t total(const AccountData& data);

    mutable std::mutex mutex_;
    bool online_ = true;
    std::set<std::string> demoAppKeys_;
    std::map<std::string, std::string> tokens_;
    std::map<std::string, AccountData> accounts_;  // also of accounts the service does not know
    std::vector<std::weak_ptr<ImClient>> clients_;
};

}  // namespace parlivo
