#include "platform/im/ImSystemNotificationService.h"

#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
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

void ImSystemNotificationService::sendCustomNotification(const ImCustomSystemNotification& notification,
                                                         const ImSession& session, ImCompletion completion) {
    callLog_.record("sendCustomNotification", {session.sessionId});
    const auto login = login_.lock();
    const auto account = login ? login->currentAccount() : std::string();
    auto sent = notification;
    sent.sender = account;
    sent.receiver = session.sessionId;
    sent.timestamp = Clock::currentTime();
    MainLoop::main().post([service = service_, sent, session, account, completion = std::move(completion)] {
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

void ImSystemNotificationService::addObserver(std::weak_ptr<ImSystemNotificationObserver> observer) {
    observers_.add(observer);
}

void ImSystemNotificationService::removeObserver(const ImSystemNotificationObserver* observer) {
    observers_.remove(observer);
}

}  // namespace parlivo
