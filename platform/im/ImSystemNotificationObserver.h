#pragma once

#include <cstdint>

#include "platform/im/ImCustomSystemNotification.h"
#include "platform/im/ImSystemNotification.h"

namespace parlivo {

// Observer of the system notification service (friend and team requests); every operation
// is optional. Called on the main thread.
class ImSystemNotificationObserver {
  public:
    virtual ~ImSystemNotificationObserver() = default;

    virtual void onSystemNotificationCountChanged(std::int64_t unreadCount) { (void)unreadCount; }
    // A friend or team notification another account's call made for this account.
    virtual void onReceiveSystemNotification(const ImSystemNotification& notification) { (void)notification; }
    // A custom notification from another account (or from the account's other device).
    virtual void onReceiveCustomSystemNotification(const ImCustomSystemNotification& notification) {
        (void)notification;
    }
};

}  // namespace parlivo
