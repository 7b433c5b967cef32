/*
 * Passes the signed-in account's notification calls out to the service, and what the service
 * reports back in to the observers. Each outgoing call is logged, except the unread count, and
 * reads the account once; without an account the service is not asked. Fetching, deleting and
 * marking call the service directly, while sending a custom notification is posted as work and
 * answers through its completion. The incoming side is private, for the friend class ImClient: the
 * two receive() overloads and tellUnreadCount() each turn one event into one observer callback.
 */
#include "platform/im/ImSystemNotificationService.h"

#include "platform/core/Clock.h"
#include "platform/im/ImServiceWork.h"

namespace parlivo {

ImSystemNotificationService::ImSystemNotificationService(std::shared_ptr<ImServiceDoor> door)
    : ImClientService(std::move(door)) {}

std::string ImSystemNotificationService::currentAccount() const {
    return door_->account();
}

std::int64_t ImSystemNotificationService::allUnreadCount() const {
    const auto account = currentAccount();
    return account.empty() ? 0 : door_->service().systemNotificationUnreadCount(account);
}

std::vector<ImSystemNotification> ImSystemNotificationService::fetchSystemNotifications(
    const std::optional<ImSystemNotification>& reference, int limit) const {
    // Logged before the checks, so a call without an account or with a limit of 0 still shows in
    // the log.
    callLog_.record("fetchSystemNotifications",
                    {reference ? std::to_string(reference->notificationId) : "none", std::to_string(limit)});
    const auto account = currentAccount();
    if (account.empty() || limit <= 0) {
        return {};
    }
    // An id of 0 stands for no reference. With reference 42 and limit 20 the service is asked for
    // at most 20 notifications older than 42; with none it gets 0 and starts from the newest. A
    // reference whose id was left at its default of 0 therefore also starts from the newest.
    return door_->service().systemNotifications(account, reference ? reference->notificationId : 0, limit);
}

void ImSystemNotificationService::deleteNotification(const ImSystemNotification& notification) {
    callLog_.record("deleteNotification", {std::to_string(notification.notificationId)});
    // The account is kept in a local so that the check and the call use the same one, even if the
    // sign-in changes in between.
    if (const auto account = currentAccount(); !account.empty()) {
        door_->service().deleteSystemNotification(account, notification.notificationId);
    }
}

void ImSystemNotificationService::deleteAllNotifications() {
    callLog_.record("deleteAllNotifications");
    if (const auto account = currentAccount(); !account.empty()) {
        door_->service().deleteAllSystemNotifications(account);
    }
}

void ImSystemNotificationService::markAllNotificationsAsRead() {
    callLog_.record("markAllNotificationsAsRead");
    if (const auto account = currentAccount(); !account.empty()) {
        door_->service().markAllSystemNotificationsRead(account);
    }
}

// Only the id and the handleStatus of the notification are used; changes to its other fields are
// not stored.
void ImSystemNotificationService::saveHandleStatus(const ImSystemNotification& notification) {
    callLog_.record("saveHandleStatus",
                    {std::to_string(notification.handleStatus), std::to_string(notification.notificationId)});
    if (const auto account = currentAccount(); !account.empty()) {
        door_->service().saveHandleStatus(account, notification.notificationId, notification.handleStatus);
    }
}

void ImSystemNotificationService::sendCustomNotification(const ImCustomSystemNotification& notification,
                                                         const ImSession& session, ImCompletion completion) {
    callLog_.record("sendCustomNotification", {session.sessionId});
    const auto account = currentAccount();
    // Works on a copy whose sender, receiver and timestamp are overwritten, whatever the caller
    // put there.
    auto sent = notification;
    sent.sender = account;
    sent.receiver = session.sessionId;
    sent.timestamp = Clock::currentTime();
    // Captures the door and copies of the data, not this object, so the work does not depend on
    // the service object still being there. The account is the one signed in at the time of the
    // call, which keeps it equal to the sender set above.
    postServiceWork(
        "sendCustomNotification", [door = door_, sent, session, account, completion = std::move(completion)] {
            // Without an account the error is made here, but it reaches the completion by the same
            // route as the service's own answer.
            auto error = account.empty()
                             ? std::optional<ImError>(ImError{kImErrorNotSignedIn, "no account is signed in"})
                             : door->service().sendCustomNotification(account, sent, session);
            if (completion) {
                door->answerHere("sendCustomNotification", [completion, error] { completion(error); });
            }
        });
}

void ImSystemNotificationService::receive(const ImCustomSystemNotification& notification) {
    // The callback holds its own copy of the notification, so it does not rely on the caller's
    // object lasting.
    observers_.notify([notification](ImSystemNotificationObserver& observer) {
        observer.onReceiveCustomSystemNotification(notification);
    });
}

// The argument's type picks the callback: friend and team notifications come here, custom ones go
// to the overload above.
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
