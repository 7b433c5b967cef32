#include "platform/im/ImSystemNotificationService.h"

#include "platform/im/ImLocalService.h"
#include "platform/im/ImLoginService.h"

namespace parlivo {

ImSystemNotificationService::ImSystemNotificationService(std::shared_ptr<ImLocalService> service,
                                                         std::weak_ptr<ImLoginService> login)
    : service_(std::move(service)), login_(std::move(login)) {}

std::int64_t ImSystemNotificationService::allUnreadCount() const {
    const auto login = login_.lock();
    const auto account = login ? login->currentAccount() : std::string();
    return account.empty() ? 0 : service_->systemNotificationUnreadCount(account);
}

void ImSystemNotificationService::addObserver(std::weak_ptr<ImSystemNotificationObserver> observer) {
    observers_.add(observer);
}

void ImSystemNotificationService::removeObserver(const ImSystemNotificationObserver* observer) {
    observers_.remove(observer);
}

}  // namespace parlivo
