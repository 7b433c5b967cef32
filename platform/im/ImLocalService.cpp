#include "platform/im/ImLocalService.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"

namespace parlivo {

std::shared_ptr<ImLocalService> ImLocalService::shared() {
    return SingleInstance<ImLocalService>::get(
        [] { return std::shared_ptr<ImLocalService>(new ImLocalService()); });
}

ImLocalService::ImLocalService()
    : store_(ImServiceStore::open(Sandbox::current().libraryPath() + "/ImService/service.sqlite")) {}

std::shared_ptr<ImServiceRequests> ImLocalService::requests() {
    return std::shared_ptr<ImServiceRequests>(shared_from_this(), static_cast<ImServiceRequests*>(this));
}

void ImLocalService::connect(std::weak_ptr<ImClientNotices> client, const std::string& clientId,
                             int clientType) {
    clients_.connect(std::move(client), clientId, clientType);
}

void ImLocalService::registerAccount(const std::string& account, const std::string& token) {
    store_->putAccount(account, token);
}

std::string ImLocalService::storeIdentity() const {
    return store_->identity();
}

void ImLocalService::removeAccount(const std::string& account) {
    store_->removeAccount(account);
}

bool ImLocalService::hasAccount(const std::string& account) const {
    return store_->tokenOf(account).has_value();
}

void ImLocalService::setUserProfile(const std::string& account, const Value& profile) {
    store_->setProfile(account, profile);
    const auto info = ImUserInfo::fromProfile(profile);
    for (const auto& client : clients_.of(std::nullopt)) {
        const auto viewer = client.notices->currentAccount();
        if (viewer.empty()) {
            continue;
        }
        ImUser user{account, {}, info};
        const auto friends = store_->friendsOf(viewer);
        const auto entry = std::find_if(friends.begin(), friends.end(),
                                        [&](const ImFriendEntry& each) { return each.userId == account; });
        if (viewer != account && entry == friends.end()) {
            continue;  // a stranger's profile: the device reads it when it fetches
        }
        if (entry != friends.end()) {
            user.alias = entry->alias;
        }
        client.notices->userInfoChanged(user);
    }
}

Value ImLocalService::userProfile(const std::string& account) const {
    return store_->profileOf(account);
}

ImPushSetting ImLocalService::pushSetting(const std::string& account) const {
    return store_->pushSettingOf(account).value_or(ImPushSetting());
}

void ImLocalService::setPushSetting(const std::string& account, const ImPushSetting& setting) {
    store_->setPushSetting(account, setting);
}

void ImLocalService::addFriend(const std::string& account, const std::string& userId,
                               const std::string& alias) {
    store_->putFriend(account, {userId, alias});
}

void ImLocalService::removeFriend(const std::string& account, const std::string& userId) {
    store_->removeFriend(account, userId);
}

std::vector<ImFriendEntry> ImLocalService::friends(const std::string& account) const {
    return store_->friendsOf(account);
}

std::vector<ImFriendRecord> ImLocalService::friendRecords(const std::string& account) const {
    return store_->friendRecordsOf(account);
}

std::optional<ImFriendRecord> ImLocalService::friendRecord(const std::string& account,
                                                           const std::string& userId) const {
    return store_->friendRecord(account, userId);
}

void ImLocalService::replaceFriends(const std::string& account, const std::vector<ImFriendEntry>& friends) {
    for (const auto& entry : store_->friendsOf(account)) {
        store_->removeFriend(account, entry.userId);
    }
    for (const auto& entry : friends) {
        store_->putFriend(account, entry);
    }
}

void ImLocalService::changeFriend(const std::string& account, const ImUser& user, bool keep) {
    if (keep) {
        store_->putFriend(account, {user.userId, user.alias});
    } else {
        store_->removeFriend(account, user.userId);
    }
    for (const auto& client : clients_.of(account)) {
        client.notices->friendChanged(user);
    }
}

void ImLocalService::setListed(ImUserList list, const std::string& account, const std::string& userId,
                               bool listed) {
    store_->setListed(list, account, userId, listed);
}

void ImLocalService::changeListed(ImUserList list, const std::string& account, const std::string& userId,
                                  bool listed) {
    store_->setListed(list, account, userId, listed);
    if (list == ImUserList::Black) {
        for (const auto& client : clients_.of(account)) {
            client.notices->blackListChanged();
        }
    }
}

bool ImLocalService::isListed(ImUserList list, const std::string& account, const std::string& userId) const {
    return store_->isListed(list, account, userId);
}

std::vector<std::string> ImLocalService::listed(ImUserList list, const std::string& account) const {
    return store_->listed(list, account);
}

void ImLocalService::requestFriend(const std::string& account, const ImUserRequest& request) {
    ImSystemNotification notification;
    notification.type = ImSystemNotificationTypeFriendAdd;
    notification.sourceID = account;
    notification.targetID = request.userId;
    notification.postscript = request.message;
    notification.attachment.operationType = request.operation;
    delivery_.postSystemNotification(request.userId, notification);
}

void ImLocalService::putTeam(const ImTeamEntry& team) {
    store_->putTeam(team);
}

void ImLocalService::removeTeam(const std::string& teamId) {
    store_->removeTeam(teamId);
}

std::optional<ImTeamEntry> ImLocalService::team(const std::string& teamId) const {
    return store_->team(teamId);
}

std::vector<ImTeamEntry> ImLocalService::teams(const std::string& account) const {
    return store_->teamsOf(account);
}

void ImLocalService::setTeamNickname(const std::string& teamId, const std::string& account,
                                     const std::string& nickname) {
    store_->setTeamNickname(teamId, account, nickname);
}

void ImLocalService::setOnline(bool online) {
    {
        std::lock_guard lock(mutex_);
        if (online_ == online) {
            return;
        }
        online_ = online;
    }
    for (const auto& client : clients_.of(std::nullopt)) {
        client.notices->connectionChanged(online);
    }
}

bool ImLocalService::isOnline() const {
    std::lock_guard lock(mutex_);
    return online_;
}

void ImLocalService::failNextCall(const std::string& operation, int code) {
    std::lock_guard lock(mutex_);
    failures_[operation] = code;
}

std::optional<ImError> ImLocalService::checkCall(const std::string& operation) {
    std::lock_guard lock(mutex_);
    if (!online_) {
        return ImError{kImErrorNotConnected, "the messaging service cannot be reached"};
    }
    const auto failure = failures_.find(operation);
    if (failure == failures_.end()) {
        return std::nullopt;
    }
    const ImError error{failure->second, operation + " failed"};
    failures_.erase(failure);
    return error;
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
    for (const auto& client : clients_.of(account)) {
        client.notices->unreadCountSet(account, session, unreadCount);
    }
}

void ImLocalService::removeRecentSession(const std::string& account, const ImSession& session) {
    for (const auto& client : clients_.of(account)) {
        client.notices->recentSessionRemoved(session);
    }
}

void ImLocalService::deleteAllMessagesInSession(const std::string& account, const ImSession& session) {
    for (const auto& client : clients_.of(account)) {
        client.notices->messagesCleared(session);
    }
}

void ImLocalService::deleteAllMessages(const std::string& account) {
    for (const auto& client : clients_.of(account)) {
        client.notices->messagesCleared(std::nullopt);
    }
}

void ImLocalService::kickAccount(const std::string& account, int reason, int clientType) {
    for (const auto& client : clients_.of(account)) {
        client.notices->kicked(reason, clientType);
    }
}

void ImLocalService::removeCloudSession(const std::string& account, const ImSession& session) {
    store_->keepSessionFromLaterSignIns(account, session);
}

std::vector<std::shared_ptr<ImMessage>> ImLocalService::cloudHistory(const std::string& account,
                                                                     const ImSession& session,
                                                                     const ImCloudHistoryRange& range) const {
    std::vector<std::shared_ptr<ImMessage>> messages;
    for (const auto& each : store_->cloudHistory(account, session, range)) {
        if (auto message = ImMessage::decode(each.message)) {
            messages.push_back(std::move(message));
        }
    }
    return messages;
}

std::vector<std::shared_ptr<ImMessage>> ImLocalService::cloudHistory(const std::string& account,
                                                                     const ImSession& session, double before,
                                                                     int limit) const {
    ImCloudHistoryRange range;
    range.endTime = before;
    range.limit = limit;
    return cloudHistory(account, session, range);
}

}  // namespace parlivo
