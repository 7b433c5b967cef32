#include "platform/im/ImSystemNotificationService.h"

#include "platform/core/Clock.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImLoginService.h"
#include "platform/im/ImServiceWork.h"

namespace parlivo {

ImSystemNotificationService::ImSystemNotificationService(std::shared_ptr<ImLocalService> service,
                                                         std::weak_ptr<ImLoginService> login)
    : service_(std::move(service)), login_(std::move(login)) {}

std::string ImSystemNotificationService::currentAccount() const {
    const auto login = login_.lock();
    return login ? login->currentAccount() : std::string();
}

std::int64_t ImSystemNotificationService::allUnreadCount() const {
    const auto account = currentAccount();
    return account.empty() ? 0 : service_->systemNotificationUnreadCount(account);
}

std::vector<ImSystemNotification> ImSystemNotificationService::fetchSystemNotifications(
    const std::optional<ImSystemNotification>& reference, int limit) const {
    const auto account = currentAccount();
    if (account.empty() || limit <= 0) {
        return {};
    }
    return service_->store_->systemNotifications(account, reference ? reference->notificationId : 0, limit);
}

void ImSystemNotificationService::deleteNotification(const ImSystemNotification& notification) {
    callLog_.record("deleteNotification");
    if (const auto account = currentAccount(); !account.empty()) {
        service_->store_->deleteSystemNotification(account, notification.notificationId);
        service_->tellSystemNotificationCount(account);
    }
}

void ImSystemNotificationService::deleteAllNotifications() {
    callLog_.record("deleteAllNotifications");
    if (const auto account = currentAccount(); !account.empty()) {
        service_->store_->deleteAllSystemNotifications(account);
        service_->tellSystemNotificationCount(account);
    }
}

void ImSystemNotificationService::markAllNotificationsAsRead() {
    callLog_.record("markAllNotificationsAsRead");
    if (const auto account = currentAccount(); !account.empty()) {
        service_->store_->markAllSystemNotificationsRead(account);
        service_->tellSystemNotificationCount(account);
    }
}

void ImSystemNotificationService::saveHandleStatus(const ImSystemNotification& notification) {
    callLog_.record("saveHandleStatus", {std::to_string(notification.handleStatus)});
    if (const auto account = currentAccount(); !account.empty()) {
        service_->store_->setSystemNotificationHandleStatus(account, notification.notificationId,
                                                            notification.handleStatus);
    }
}

void ImSystemNotificationService::sendCustomNotification(const ImCustomSystemNotification& notification,
                                                         const ImSession& session, ImCompletion completion) {
    callLog_.record("sendCustomNotification", {session.sessionId});
    const auto account = currentAccount();
    auto sent = notification;
    sent.sender = account;
    sent.receiver = session.sessionId;
    sent.timestamp = Clock::currentTime();
    postServiceWork("sendCustomNotification", [service = service_, sent, session, account,
                                               completion = std::move(completion)] {
        auto error = account.empty()
                         ? std::optional<ImError>(ImError{kImErrorNotSignedIn, "no account is signed in"})
                         : service->dispatchCustomNotification(sent, session);
        if (completion) {
            completion(error);
        }
    });
}

void ImSystemNotificationService::receive(const ImCustomSystemNotification& notification) {
    observers_.notify([notification](ImSystemNotificationObserver& observer) {
        observer.onReceiveCustomSystemNotification(notification);
    });
}

void ImSystemNotificationService::receive(const ImSystemNotification& notification) {
    observers_.notify([notification](ImSystemNotificationObserver& observer) {
        observer.onReceiveSystemNotification(notification);
    });
}

void ImSystemNotificationService::tellUnreadCount(std::int64_t unreadCount) {
    observers_.notify([unreadCount](ImSystemNotificationObserver& observer) {
        observer.onSystemNotificationCountChanged(unreadCount);
    });
}

void ImSystemNotificationService::addObserver(std::weak_ptr<ImSystemNotificationObserver> observer) {
    observers_.add(observer);
}

void ImSystemNotificationService::removeObserver(const ImSystemNotificationObserver* observer) {
    observers_.remove(observer);
}

}  // namespace parlivo
