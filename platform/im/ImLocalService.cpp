#include "platform/im/ImLocalService.h"

#include <algorithm>

#include "platform/core/SingleInstance.h"
#include "platform/im/ImClient.h"

namespace parlivo {

std::shared_ptr<ImLocalService> ImLocalService::shared() {
    return SingleInstance<ImLocalService>::get(
        [] { return std::shared_ptr<ImLocalService>(new ImLocalService()); });
}

void ImLocalService::registerAccount(const std::string& account, const std::string& token) {
    std::lock_guard lock(mutex_);
    tokens_[account] = token;
}

void ImLocalService::removeAccount(const std::string& account) {
    std::lock_guard lock(mutex_);
    tokens_.erase(account);
    accounts_.erase(account);
}

bool ImLocalService::hasAccount(const std::string& account) const {
    std::lock_guard lock(mutex_);
    return tokens_.contains(account);
}

void ImLocalService::setOnline(bool online) {
    {
        std::lock_guard lock(mutex_);
        if (online_ == online) {
            return;
        }
        online_ = online;
    }
    if (online) {
        for (const auto& client : clients(std::nullopt)) {
            client->loginService()->retryAutoLogin();
        }
    }
}

bool ImLocalService::isOnline() const {
    std::lock_guard lock(mutex_);
    return online_;
}

void ImLocalService::setDemoAppKeys(std::set<std::string> appKeys) {
    std::lock_guard lock(mutex_);
    demoAppKeys_ = std::move(appKeys);
}

bool ImLocalService::isDemoAppKey(const std::string& appKey) const {
    std::lock_guard lock(mutex_);
    return demoAppKeys_.contains(appKey);
}

void ImLocalService::setRecentSessionUnreadCount(const std::string& account, const ImSession& session,
                                                 std::int64_t unreadCount) {
    ImRecentSession recent{session, unreadCount};
    bool added = false;
    std::int64_t totalCount = 0;
    {
        std::lock_guard lock(mutex_);
        auto& sessions = accounts_[account].recentSessions;
        const auto found = std::find_if(sessions.begin(), sessions.end(),
                                        [&](const ImRecentSession& each) { return each.session == session; });
        added = found == sessions.end();
        if (added) {
            sessions.push_back(recent);
        } else {
            found->unreadCount = unreadCount;
        }
        totalCount = total(accounts_[account]);
    }
    for (const auto& client : clients(account)) {
        client->conversationService()->observers_.notify(
            [recent, totalCount, added](ImConversationObserver& observer) {
                if (added) {
                    observer.didAddRecentSession(recent, totalCount);
                } else {
                    observer.didUpdateRecentSession(recent, totalCount);
                }
            });
    }
}

void ImLocalService::removeRecentSession(const std::string& account, const ImSession& session) {
    ImRecentSession removed;
    std::int64_t totalCount = 0;
    {
        std::lock_guard lock(mutex_);
        const auto data = accounts_.find(account);
        if (data == accounts_.end()) {
            return;
        }
        auto& sessions = data->second.recentSessions;
        const auto found = std::find_if(sessions.begin(), sessions.end(),
                                        [&](const ImRecentSession& each) { return each.session == session; });
        if (found == sessions.end()) {
            return;
        }
        removed = *found;
        sessions.erase(found);
        totalCount = total(data->second);
    }
    for (const auto& client : clients(account)) {
        client->conversationService()->observers_.notify(
            [removed, totalCount](ImConversationObserver& observer) {
                observer.didRemoveRecentSession(removed, totalCount);
            });
    }
}

std::vector<ImRecentSession> ImLocalService::recentSessions(const std::string& account) const {
    std::lock_guard lock(mutex_);
    const auto data = accounts_.find(account);
    return data == accounts_.end() ? std::vector<ImRecentSession>{} : data->second.recentSessions;
}

std::int64_t ImLocalService::allUnreadCount(const std::string& account) const {
    std::lock_guard lock(mutex_);
    const auto data = accounts_.find(account);
    return data == accounts_.end() ? 0 : total(data->second);
}

void ImLocalService::setSystemNotificationUnreadCount(const std::string& account, std::int64_t unreadCount) {
    {
        std::lock_guard lock(mutex_);
        accounts_[account].systemUnreadCount = unreadCount;
    }
    for (const auto& client : clients(account)) {
        client->systemNotificationService()->observers_.notify(
            [unreadCount](ImSystemNotificationObserver& observer) {
                observer.onSystemNotificationCountChanged(unreadCount);
            });
    }
}

std::int64_t ImLocalService::systemNotificationUnreadCount(const std::string& account) const {
    std::lock_guard lock(mutex_);
    const auto data = accounts_.find(account);
    return data == accounts_.end() ? 0 : data->second.systemUnreadCount;
}

void ImLocalService::deleteAllMessagesInSession(const std::string& account, const ImSession& session) {
    {
        std::lock_guard lock(mutex_);
        for (auto& recent : accounts_[account].recentSessions) {
            if (recent.session == session) {
                recent.unreadCount = 0;
            }
        }
    }
    for (const auto& client : clients(account)) {
        client->conversationService()->observers_.notify(
            [session](ImConversationObserver& observer) { observer.messagesDeletedInSession(session); });
    }
}

void ImLocalService::deleteAllMessages(const std::string& account) {
    {
        std::lock_guard lock(mutex_);
        for (auto& recent : accounts_[account].recentSessions) {
            recent.unreadCount = 0;
        }
    }
    for (const auto& client : clients(account)) {
        client->conversationService()->observers_.notify(
            [](ImConversationObserver& observer) { observer.allMessagesDeleted(); });
    }
}

void ImLocalService::kickAccount(const std::string& account, int reason, int clientType) {
    for (const auto& client : clients(account)) {
        client->loginService()->beKicked(reason, clientType);
    }
}

void ImLocalService::attach(const std::shared_ptr<ImClient>& client) {
    std::lock_guard lock(mutex_);
    std::erase_if(clients_, [](const std::weak_ptr<ImClient>& each) { return each.expired(); });
    clients_.push_back(client);
}

std::optional<ImError> ImLocalService::authenticate(const std::string& account,
                                                    const std::string& token) const {
    std::lock_guard lock(mutex_);
    if (!online_) {
        return ImError{kImErrorNotConnected, "the messaging service cannot be reached"};
    }
    const auto found = tokens_.find(account);
    if (found == tokens_.end()) {
        return ImError{kImErrorAccountNotFound, "no such account"};
    }
    if (found->second != token) {
        return ImError{kImErrorInvalidToken, "wrong token"};
    }
    return std::nullopt;
}

void ImLocalService::didSignIn(const ImLoginService* signedIn, const std::string& account, int clientType) {
    for (const auto& client : clients(account)) {
        if (client->loginService().get() != signedIn) {
            client->loginService()->beKicked(kImKickReasonByOtherClientLogin, clientType);
        }
    }
}

std::vector<std::shared_ptr<ImClient>> ImLocalService::clients(
    const std::optional<std::string>& account) const {
    std::vector<std::shared_ptr<ImClient>> live;
    {
        std::lock_guard lock(mutex_);
        for (const auto& each : clients_) {
            if (auto client = each.lock()) {
                live.push_back(std::move(client));
            }
        }
    }
    // Filtered outside the service's lock: the login state has a lock of its own.
    if (account) {
        std::erase_if(live, [&](const std::shared_ptr<ImClient>& client) {
            return client->loginService()->currentAccount() != *account;
        });
    }
    return live;
}

std::int64_t ImLocalService::total(const AccountData& data) {
    std::int64_t sum = 0;
    for (const auto& recent : data.recentSessions) {
        sum += recent.unreadCount;
    }
    return sum;
}

}  // namespace parlivo
