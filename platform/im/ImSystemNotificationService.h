#pragma once

#include <cstdint>
#include <memory>

#include "platform/im/ImObserverList.h"
#include "platform/im/ImSystemNotificationObserver.h"

namespace parlivo {

class ImLocalService;
class ImLoginService;

// The signed-in account's system notifications (friend and team requests).
class ImSystemNotificationService {
  public:
    // Unread system notifications of the current account; 0 with no account.
    std::int64_t allUnreadCount() const;

    void addObserver(std::weak_ptr<ImSystemNotificationObserver> observer);
    void removeObserver(const ImSystemNotificationObserver* observer);

  private:
    friend class ImClient;
    friend class ImLocalService;

    ImSystemNotificationService(std::shared_ptr<ImLocalService> service, std::weak_ptr<ImLoginService> login);

    const std::shared_ptr<ImLocalService> service_;
    const std::weak_ptr<ImLoginService> login_;
    ImObserverList<ImSystemNotificationObserver> observers_;
};

}  // namespace parlivo
