#pragma once

#include <cstdint>

namespace parlivo {

// Observer of the system notification service (friend and team requests); every operation
// is optional. Called on the main thread.
class ImSystemNotificationObserver {
  public:
    virtual ~ImSystemNotificationObserver() = default;

    virtual void onSystemNotificationCountChanged(std::int64_t unreadCount) { (void)unreadCount; }
};

}  // namespace parlivo
