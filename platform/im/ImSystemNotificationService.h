#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/im/ImClientService.h"
#include "platform/im/ImCustomSystemNotification.h"
#include "platform/im/ImError.h"
#include "platform/im/ImObserverList.h"
#include "platform/im/ImSession.h"
#include "platform/im/ImSystemNotification.h"
#include "platform/im/ImSystemNotificationObserver.h"

namespace parlivo {

// The signed-in account's system notifications (friend and team requests).
class ImSystemNotificationService : public ImClientService {
  public:
    // Unread system notifications of the current account; 0 with no account.
    std::int64_t allUnreadCount() const;

    // The account's notifications newest first, older than `reference` (none: from the
    // newest), at most `limit`; empty with no account. Logged as
    // "fetchSystemNotifications(<reference's id, or none>, <limit>)".
    std::vector<ImSystemNotification> fetchSystemNotifications(
        const std::optional<ImSystemNotification>& reference, int limit) const;
    // Each of these changes the account's notifications in the service, so its every device
    // hears onSystemNotificationCountChanged with the new count.
    void deleteNotification(const ImSystemNotification& notification);
    void deleteAllNotifications();
    void markAllNotificationsAsRead();
    // Keeps the notification's `handleStatus` (the answer the user gave) in the service, so
    // later fetches on every device of the account show it. Changes no count.
    void saveHandleStatus(const ImSystemNotification& notification);

    // Sends the notification to the session's peer, or to the team's other members. Those
    // signed in hear onReceiveCustomSystemNotification; unless it is for online users only, the
    // service keeps it for the others until they sign in. The completion (may be none) gets
    // none once the service has it.
    void sendCustomNotification(const ImCustomSystemNotification& notification, const ImSession& session,
                                ImCompletion completion);

    void addObserver(std::weak_ptr<ImSystemNotificationObserver> observer);
    void removeObserver(const ImSystemNotificationObserver* observer);

    const CallLog& callLog() const { return callLog_; }

  private:
    friend class ImClient;

    explicit ImSystemNotificationService(std::shared_ptr<ImServiceDoor> door);
    void receive(const ImCustomSystemNotification& notification);
    void receive(const ImSystemNotification& notification);
    void tellUnreadCount(std::int64_t unreadCount);
    std::string currentAccount() const;

    mutable CallLog callLog_{"ImSystemNotificationService"};  // fetching, a read, is logged too
    ImObserverList<ImSystemNotificationObserver> observers_;
};

}  // namespace parlivo
