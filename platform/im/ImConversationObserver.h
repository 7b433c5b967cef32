#pragma once

#include <cstdint>

#include "platform/im/ImSession.h"

namespace parlivo {

// Observer of the conversation service; every operation is optional. Called on the main
// thread. `totalUnreadCount` is the account's unread count over all recent conversations.
class ImConversationObserver {
  public:
    virtual ~ImConversationObserver() = default;

    virtual void didAddRecentSession(const ImRecentSession& recentSession, std::int64_t totalUnreadCount) {
        (void)recentSession;
        (void)totalUnreadCount;
    }
    virtual void didUpdateRecentSession(const ImRecentSession& recentSession, std::int64_t totalUnreadCount) {
        (void)recentSession;
        (void)totalUnreadCount;
    }
    virtual void didRemoveRecentSession(const ImRecentSession& recentSession, std::int64_t totalUnreadCount) {
        (void)recentSession;
        (void)totalUnreadCount;
    }
    virtual void messagesDeletedInSession(const ImSession& session) { (void)session; }
    virtual void allMessagesDeleted() {}
};

}  // namespace parlivo
