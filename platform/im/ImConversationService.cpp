#include "platform/im/ImConversationService.h"

#include "platform/im/ImLocalService.h"
#include "platform/im/ImLoginService.h"

namespace parlivo {

ImConversationService::ImConversationService(std::shared_ptr<ImLocalService> service,
                                             std::weak_ptr<ImLoginService> login)
    : service_(std::move(service)), login_(std::move(login)) {}

std::string ImConversationService::account() const {
    const auto login = login_.lock();
    return login ? login->currentAccount() : std::string();
}

std::int64_t ImConversationService::allUnreadCount() const {
    const auto current = account();
    return current.empty() ? 0 : service_->allUnreadCount(current);
}

std::vector<ImRecentSession> ImConversationService::allRecentSessions() const {
    const auto current = account();
    return current.empty() ? std::vector<ImRecentSession>{} : service_->recentSessions(current);
}

void ImConversationService::deleteAllMessagesInSession(const ImSession& session) {
    const auto current = account();
    if (!current.empty()) {
        service_->deleteAllMessagesInSession(current, session);
    }
}

void ImConversationService::deleteAllMessages() {
    const auto current = account();
    if (!current.empty()) {
        service_->deleteAllMessages(current);
    }
}

void ImConversationService::addObserver(std::weak_ptr<ImConversationObserver> observer) {
    observers_.add(observer);
}

void ImConversationService::removeObserver(const ImConversationObserver* observer) {
    observers_.remove(observer);
}

}  // namespace parlivo
