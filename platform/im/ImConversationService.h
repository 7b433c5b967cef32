#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/im/ImConversationObserver.h"
#include "platform/im/ImObserverList.h"
#include "platform/im/ImSession.h"

namespace parlivo {

class ImLocalService;
class ImLoginService;

// The signed-in account's conversations as the client sees them. With no account signed in
// every count is 0 and every list empty.
class ImConversationService {
  public:
    // The unread count over all recent conversations of the current account.
    std::int64_t allUnreadCount() const;
    std::vector<ImRecentSession> allRecentSessions() const;

    // Clear the account's messages (of one conversation, or of all): their unread counts go
    // to 0 and every client of the account hears of it.
    void deleteAllMessagesInSession(const ImSession& session);
    void deleteAllMessages();

    void addObserver(std::weak_ptr<ImConversationObserver> observer);
    void removeObserver(const ImConversationObserver* observer);

  private:
    friend class ImClient;
    friend class ImLocalService;

    ImConversationService(std::shared_ptr<ImLocalService> service, std::weak_ptr<ImLoginService> login);
    std::string account() const;

    const std::shared_ptr<ImLocalService> service_;
    const std::weak_ptr<ImLoginService> login_;
    ImObserverList<ImConversationObserver> observers_;
};

}  // namespace parlivo
