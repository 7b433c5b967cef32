#include "platform/im/ImLocalService.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImClientStore.h"

namespace parlivo {

namespace {

bool isMobile(int clientType) {
    return clientType == kImClientTypeMobile || clientType == kImClientTypeOtherMobile;
}

// One account may be signed in once per kind of client: both mobile types are one kind.
bool sameKind(int one, int other) {
    return one == other || (isMobile(one) && isMobile(other));
}

// The message as the account `owner` keeps it: a receiver sees it in the conversation with
// the sender (or in the team), received, with no local path (each device gets its own).
std::shared_ptr<ImMessage> copyFor(const std::string& owner, const std::string& sender,
                                   const ImMessage& message) {
    auto copy = message.copy();
    copy->deliveryState = kImMessageDeliveryStateDelivered;
    copy->localExt = Value::object();
    copy->isPlayed = false;
    copy->isReceivedMsg = owner != sender;
    if (copy->isReceivedMsg && message.session.sessionType == ImSessionType::P2P) {
        copy->session = ImSession::make(sender, ImSessionType::P2P);
    }
    if (auto file = std::dynamic_pointer_cast<ImFileBackedObject>(copy->messageObject)) {
        file->path.clear();
    }
    return copy;
}

// Which of the owner's devices signing in later get the message. With sync off none of the
// sender's does; with roaming or history off none does, except that a message no device of its
// owner holds yet goes to the first one to sign in, so a receiver who was away still gets it.
ImLaterSignIns laterSignInsOf(const ImMessageSetting& setting, bool ownCopy, bool held) {
    if (ownCopy && !setting.syncEnabled) {
        return ImLaterSignIns::None;
    }
    if (setting.roamingEnabled && setting.historyEnabled) {
        return ImLaterSignIns::All;
    }
    return held ? ImLaterSignIns::None : ImLaterSignIns::First;
}

Value encodeCustomNotification(const ImCustomSystemNotification& notification) {
    return Value{{"timestamp", notification.timestamp},
                 {"sender", notification.sender},
                 {"receiver", notification.receiver},
                 {"content", notification.content},
                 {"apnsContent", notification.apnsContent},
                 {"sendToOnlineUsersOnly", notification.sendToOnlineUsersOnly},
                 {"apnsEnabled", notification.setting.apnsEnabled},
                 {"shouldBeCounted", notification.setting.shouldBeCounted}};
}

ImCustomSystemNotification decodeCustomNotification(const Value& fields) {
    ImCustomSystemNotification notification;
    notification.timestamp = fields.value("timestamp", 0.0);
    notification.sender = fields.value("sender", std::string());
    notification.receiver = fields.value("receiver", std::string());
    notification.content = fields.value("content", std::string());
    notification.apnsContent = fields.value("apnsContent", std::string());
    notification.sendToOnlineUsersOnly = fields.value("sendToOnlineUsersOnly", true);
    notification.setting.apnsEnabled = fields.value("apnsEnabled", true);
    notification.setting.shouldBeCounted = fields.value("shouldBeCounted", true);
    return notification;
}

}  // namespace

bool ImLiveSession::isCallee(const std::string& account) const {
    return std::find(others.begin(), others.end(), account) != others.end();
}

std::vector<std::string> ImLiveSession::membersBut(const std::string& account) const {
    std::vector<std::string> members{caller};
    members.insert(members.end(), others.begin(), others.end());
    std::erase(members, account);
    return members;
}

std::shared_ptr<ImLocalService> ImLocalService::shared() {
    return SingleInstance<ImLocalService>::get(
        [] { return std::shared_ptr<ImLocalService>(new ImLocalService()); });
}

ImLocalService::ImLocalService()
    : store_(ImServiceStore::open(Sandbox::current().libraryPath() + "/ImService/service.sqlite")) {}

void ImLocalService::registerAccount(const std::string& account, const std::string& token) {
    store_->putAccount(account, token);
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
    for (const auto& client : clients(std::nullopt)) {
        const auto viewer = client->loginService()->currentAccount();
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
        client->userService()->userInfoChanged(user);
    }
}

Value ImLocalService::userProfile(const std::string& account) const {
    return store_->profileOf(account);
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

void ImLocalService::setListed(ImUserList list, const std::string& account, const std::string& userId,
                               bool listed) {
    store_->setListed(list, account, userId, listed);
}

bool ImLocalService::isListed(ImUserList list, const std::string& account, const std::string& userId) const {
    return store_->isListed(list, account, userId);
}

std::vector<std::string> ImLocalService::listed(ImUserList list, const std::string& account) const {
    return store_->listed(list, account);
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
    for (const auto& client : clients(std::nullopt)) {
        if (online) {
            client->loginService()->retryAutoLogin();
        } else {
            client->loginService()->loseConnection();
        }
        client->chatroomService()->connectionChanged(online);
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
    for (const auto& client : clients(account)) {
        const auto [recent, added] = client->store()->setUnreadCount(account, session, unreadCount);
        client->conversationService()->tellRecentSession(recent, added);
    }
}

void ImLocalService::removeRecentSession(const std::string& account, const ImSession& session) {
    for (const auto& client : clients(account)) {
        client->conversationService()->deleteRecentSession(session);
    }
}

void ImLocalService::setSystemNotificationUnreadCount(const std::string& account, std::int64_t unreadCount) {
    store_->markAllSystemNotificationsRead(account);
    ImSystemNotification request;
    request.targetID = account;
    for (std::int64_t added = 0; added < unreadCount; ++added) {
        request.timestamp = Clock::currentTime();
        store_->addSystemNotification(account, request);
    }
    tellSystemNotificationCount(account);
}

ImSystemNotification ImLocalService::postSystemNotification(const std::string& receiver,
                                                            ImSystemNotification notification) {
    notification.timestamp = Clock::currentTime();
    notification.read = false;
    notification = store_->addSystemNotification(receiver, notification);
    for (const auto& client : clients(receiver)) {
        client->systemNotificationService()->receive(notification);
    }
    tellSystemNotificationCount(receiver);
    return notification;
}

void ImLocalService::tellSystemNotificationCount(const std::string& account) {
    const auto unreadCount = systemNotificationUnreadCount(account);
    for (const auto& client : clients(account)) {
        client->systemNotificationService()->tellUnreadCount(unreadCount);
    }
}

std::int64_t ImLocalService::systemNotificationUnreadCount(const std::string& account) const {
    return store_->unreadSystemNotificationCount(account);
}

void ImLocalService::deleteAllMessagesInSession(const std::string& account, const ImSession& session) {
    for (const auto& client : clients(account)) {
        client->conversationService()->deleteAllMessagesInSession(session);
    }
}

void ImLocalService::deleteAllMessages(const std::string& account) {
    for (const auto& client : clients(account)) {
        client->conversationService()->deleteAllMessages();
    }
}

void ImLocalService::kickAccount(const std::string& account, int reason, int clientType) {
    for (const auto& client : clients(account)) {
        client->loginService()->beKicked(reason, clientType);
    }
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

std::uint64_t ImLocalService::openLiveSession(ImLiveSession session) {
    std::lock_guard lock(mutex_);
    liveSessions_[++lastLiveSession_] = std::move(session);
    return lastLiveSession_;
}

std::optional<ImLiveSession> ImLocalService::liveSession(std::uint64_t id) const {
    std::lock_guard lock(mutex_);
    const auto found = liveSessions_.find(id);
    return found == liveSessions_.end() ? std::nullopt : std::optional<ImLiveSession>(found->second);
}

void ImLocalService::closeLiveSession(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    liveSessions_.erase(id);
}

std::vector<std::shared_ptr<ImMessage>> ImLocalService::cloudHistory(const std::string& account,
                                                                     const ImSession& session, double before,
                                                                     int limit) const {
    ImCloudHistoryRange range;
    range.endTime = before;
    range.limit = limit;
    return cloudHistory(account, session, range);
}

void ImLocalService::attach(const std::shared_ptr<ImClient>& client) {
    std::lock_guard lock(mutex_);
    std::erase_if(clients_, [](const std::weak_ptr<ImClient>& each) { return each.expired(); });
    clients_.push_back(client);
}

std::optional<ImError> ImLocalService::authenticate(const std::string& account, const std::string& token) {
    if (auto error = checkCall("login")) {
        return error;
    }
    const auto stored = store_->tokenOf(account);
    if (!stored) {
        return ImError{kImErrorAccountNotFound, "no such account"};
    }
    if (*stored != token) {
        return ImError{kImErrorInvalidToken, "wrong token"};
    }
    return std::nullopt;
}

void ImLocalService::removeCloudSession(const std::string& account, const ImSession& session) {
    store_->keepSessionFromLaterSignIns(account, session);
}

void ImLocalService::didSignIn(const ImLoginService* signedIn, const std::string& account, int clientType) {
    for (const auto& client : clients(account)) {
        if (client->loginService().get() == signedIn) {
            client->catchUp(account,
                            store_->takeCloudMessagesAfter(account, client->store()->syncedSerial(account)));
            for (const auto& kept : store_->takeCustomNotifications(account)) {
                client->systemNotificationService()->receive(decodeCustomNotification(kept));
            }
            client->chatService()->receiveReceipts(account, store_->readReceipts(account));
        } else if (sameKind(client->clientType(), clientType)) {
            client->loginService()->beKicked(kImKickReasonByOtherClientLogin, clientType);
        }
    }
    tellLoginClientsChanged(account, signedIn);
}

std::optional<ImError> ImLocalService::dispatchMessage(const std::string& sender, const ImMessage& message,
                                                       const ImClientStore* origin) {
    if (auto error = checkCall("sendMessage")) {
        return error;
    }
    if (message.session.sessionType == ImSessionType::Chatroom) {
        return dispatchRoomMessage(sender, message, origin);
    }
    std::vector<std::string> owners{sender};
    if (message.session.sessionType == ImSessionType::Team) {
        const auto found = store_->team(message.session.sessionId);
        if (!found) {
            return ImError{kImErrorTeamNotFound, "the team is gone"};
        }
        if (std::find(found->members.begin(), found->members.end(), sender) == found->members.end()) {
            return ImError{kImErrorNotTeamMember, "not a member of the team"};
        }
        owners = found->members;
    } else if (message.session.sessionId != sender) {
        if (!store_->tokenOf(message.session.sessionId)) {
            return ImError{kImErrorAccountNotFound, "no such account"};
        }
        if (!store_->isListed(ImUserList::Black, message.session.sessionId, sender)) {
            owners.push_back(message.session.sessionId);
        }
        // A sender on the receiver's black list is not told: the message only stays its own.
    }
    deliverMessage(owners, sender, message, origin);
    return std::nullopt;
}

std::optional<ImError> ImLocalService::postMessage(const ImMessage& message) {
    return dispatchMessage(message.from, message, nullptr);
}

void ImLocalService::deliverMessage(const std::vector<std::string>& owners, const std::string& sender,
                                    const ImMessage& message, const ImClientStore* origin) {
    for (const auto& owner : owners) {
        const auto copy = copyFor(owner, sender, message);
        const bool ownCopy = owner == sender;
        // With sync off the sender's other devices do not get its own message.
        const bool toOtherDevices = !ownCopy || message.setting.syncEnabled;
        std::shared_ptr<ImClient> sending;
        std::vector<std::shared_ptr<ImClient>> receiving;
        for (const auto& client : clients(owner)) {
            if (client->store().get() == origin) {
                sending = client;
            } else if (toOtherDevices && client->loginService()->isLogined()) {
                receiving.push_back(client);
            }
        }
        const bool held = sending || !receiving.empty();
        const auto serial = store_->addCloudMessage(
            owner, copy->session, copy->messageId, copy->timestamp, copy->setting.historyEnabled,
            laterSignInsOf(message.setting, ownCopy, held), copy->encode());
        if (sending) {
            sending->store()->setSyncedSerial(owner, serial);
        }
        for (const auto& client : receiving) {
            client->catchUp(owner, {ImCloudMessage{serial, copy->encode()}});
        }
    }
}

std::optional<ImError> ImLocalService::dispatchCustomNotification(
    const ImCustomSystemNotification& notification, const ImSession& session) {
    if (auto error = checkCall("sendCustomNotification")) {
        return error;
    }
    std::vector<std::string> receivers{session.sessionId};
    if (session.sessionType == ImSessionType::Team) {
        const auto found = store_->team(session.sessionId);
        if (!found) {
            return ImError{kImErrorTeamNotFound, "the team is gone"};
        }
        receivers = found->members;
        std::erase(receivers, notification.sender);
    } else if (!store_->tokenOf(session.sessionId)) {
        return ImError{kImErrorAccountNotFound, "no such account"};
    }
    for (const auto& receiver : receivers) {
        bool reached = false;
        for (const auto& client : clients(receiver)) {
            if (client->loginService()->isLogined()) {
                client->systemNotificationService()->receive(notification);
                reached = true;
            }
        }
        if (!reached && !notification.sendToOnlineUsersOnly) {
            store_->keepCustomNotification(receiver, encodeCustomNotification(notification));
        }
    }
    return std::nullopt;
}

std::vector<ImLoginClient> ImLocalService::loginClients(const std::string& account,
                                                        const ImLoginService* asking) const {
    std::vector<ImLoginClient> others;
    for (const auto& client : clients(account)) {
        const auto login = client->loginService();
        if (login.get() != asking && login->isLogined()) {
            others.push_back({client->clientType(), "linux", login->signedInAt(), client->clientId()});
        }
    }
    return others;
}

void ImLocalService::kickClient(const std::string& account, const std::string& clientId, int byClientType) {
    for (const auto& client : clients(account)) {
        if (client->clientId() == clientId) {
            client->loginService()->beKicked(kImKickReasonByOtherClient, byClientType);
        }
    }
    tellLoginClientsChanged(account, nullptr);
}

void ImLocalService::tellLoginClientsChanged(const std::string& account, const ImLoginService* changed) {
    for (const auto& client : clients(account)) {
        const auto login = client->loginService();
        if (login.get() != changed && login->isLogined()) {
            login->loginClientsChanged();
        }
    }
}

void ImLocalService::tellUserObservers(const std::string& account,
                                       const std::function<void(ImUserObserver&)>& call) const {
    for (const auto& client : clients(account)) {
        client->userService()->notify(call);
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

std::optional<ImError> ImLocalService::dispatchMessageReceipt(const std::string& reader,
                                                              const ImMessageReceipt& receipt) {
    if (auto error = checkCall("sendMessageReceipt")) {
        return error;
    }
    const auto& peer = receipt.session.sessionId;
    const auto kept = store_->cloudMessage(reader, receipt.messageId);
    const auto message = kept ? ImMessage::decode(*kept) : nullptr;
    const bool receivedFromPeer = receipt.session.sessionType == ImSessionType::P2P && peer != reader &&
                                  message && message->isReceivedMsg && message->from == peer &&
                                  message->session == receipt.session;
    if (!receivedFromPeer) {
        return ImError{kImErrorNoRight, "no such message received from the peer"};
    }
    if (!store_->putReadReceipt(peer, reader, message->messageId, message->timestamp)) {
        return std::nullopt;  // the peer knows of a later one already
    }
    ImMessageReceipt delivered;
    delivered.session = ImSession::make(reader, ImSessionType::P2P);
    delivered.messageId = message->messageId;
    delivered.timestamp = message->timestamp;
    for (const auto& client : clients(peer)) {
        if (client->loginService()->isLogined()) {
            client->chatService()->receiveReceipts(peer, {delivered});
        }
    }
    return std::nullopt;
}

}  // namespace parlivo
