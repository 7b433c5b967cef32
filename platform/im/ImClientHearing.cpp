// What the client does with what the service tells it (ImClientNotices): each notice goes to the
// service of this device it concerns, which keeps it in this device's store and tells its
// observers.
#include "platform/im/ImClient.h"
#include "platform/im/ImClientConfig.h"
#include "platform/im/ImClientStore.h"
#include "platform/im/ImUserObserver.h"

namespace parlivo {

std::string ImClient::currentAccount() const {
    return loginService_->currentAccount();
}

bool ImClient::isSignedIn() const {
    return loginService_->isLogined();
}

double ImClient::signedInAt() const {
    return loginService_->signedInAt();
}

bool ImClient::isInChatroom(const std::string& roomId, const std::string& account) const {
    return chatroomService_->hasEntered(roomId, account);
}

bool ImClient::isInCall(std::uint64_t callId) const {
    return netCallService_->isInCall(callId);
}

bool ImClient::hasRtsSession(const std::string& sessionId) const {
    return rtsService_->session(sessionId).has_value();
}

void ImClient::kicked(int reason, int clientType) {
    loginService_->beKicked(reason, clientType);
}

void ImClient::loginClientsChanged() {
    loginService_->loginClientsChanged();
}

void ImClient::connectionChanged(bool online) {
    if (online) {
        loginService_->retryAutoLogin();
    } else {
        loginService_->loseConnection();
    }
    chatroomService_->connectionChanged(online);
}

void ImClient::catchUp(const std::string& account, const std::vector<ImCloudMessage>& messages) {
    std::vector<std::shared_ptr<ImMessage>> received;
    for (const auto& each : messages) {
        store_->setSyncedSerial(account, each.serial);
        auto message = ImMessage::decode(each.message);
        if (!message) {
            continue;
        }
        const auto notification = std::dynamic_pointer_cast<ImNotificationObject>(message->messageObject);
        if (notification && ImClientConfig::shared()->shouldIgnoreNotification(*notification)) {
            continue;  // the application asked for this kind to be dropped before any conversation
        }
        if (auto file = std::dynamic_pointer_cast<ImFileBackedObject>(message->messageObject)) {
            file->path = receivedFilePath(*file);
        }
        if (!store_->saveMessage(account, *message, false)) {
            continue;  // this device has it already
        }
        const bool counted = message->isReceivedMsg && message->setting.shouldBeCounted;
        const auto [recent, added] = store_->touchRecentSession(account, message->session, counted ? 1 : 0);
        conversationService_->tellRecentSession(recent, added);
        received.push_back(std::move(message));
    }
    if (!received.empty()) {
        chatService_->receive(received);
    }
}

void ImClient::messageKept(const std::string& account, std::int64_t serial) {
    store_->setSyncedSerial(account, serial);
}

void ImClient::receiptsArrived(const std::string& account, const std::vector<ImMessageReceipt>& receipts) {
    chatService_->receiveReceipts(account, receipts);
}

void ImClient::unreadCountSet(const std::string& account, const ImSession& session,
                              std::int64_t unreadCount) {
    const auto [recent, added] = store_->setUnreadCount(account, session, unreadCount);
    conversationService_->tellRecentSession(recent, added);
}

void ImClient::recentSessionRemoved(const ImSession& session) {
    conversationService_->deleteRecentSession(session);
}

void ImClient::messagesCleared(const std::optional<ImSession>& session) {
    if (session) {
        conversationService_->deleteAllMessagesInSession(*session);
    } else {
        conversationService_->deleteAllMessages();
    }
}

void ImClient::customNotificationArrived(const ImCustomSystemNotification& notification) {
    systemNotificationService_->receive(notification);
}

void ImClient::systemNotificationArrived(const ImSystemNotification& notification) {
    systemNotificationService_->receive(notification);
}

void ImClient::systemNotificationCountChanged(std::int64_t unreadCount) {
    systemNotificationService_->tellUnreadCount(unreadCount);
}

void ImClient::userInfoChanged(const ImUser& user) {
    userService_->userInfoChanged(user);
}

void ImClient::friendChanged(const ImUser& user) {
    userService_->notify([user](ImUserObserver& observer) { observer.onFriendChanged(user); });
}

void ImClient::blackListChanged() {
    userService_->notify([](ImUserObserver& observer) { observer.onBlackListChanged(); });
}

void ImClient::teamChanged(ImTeamChange change, const ImTeam& team) {
    teamService_->notify(change, team);
}

void ImClient::chatroomMessage(const std::shared_ptr<ImMessage>& message) {
    chatroomService_->receive(message);
}

void ImClient::chatroomKicked(const std::string& roomId, int reason) {
    chatroomService_->beKicked(roomId, reason);
}

void ImClient::callRinging(std::uint64_t callId, const std::string& caller, int type,
                           const std::string& extendMessage) {
    netCallService_->ring(callId, caller, type, extendMessage);
}

void ImClient::callAnsweredElsewhere(std::uint64_t callId, bool accepted) {
    netCallService_->answeredElsewhere(callId, accepted);
}

void ImClient::callAnswered(std::uint64_t callId, const std::string& callee, bool accepted) {
    netCallService_->answered(callId, callee, accepted);
}

void ImClient::callConnected(std::uint64_t callId) {
    netCallService_->connect(callId);
}

void ImClient::callLeft(std::uint64_t callId) {
    netCallService_->leaveCall(callId);
}

void ImClient::callControl(std::uint64_t callId, const std::string& from, int control) {
    netCallService_->controlled(callId, from, control);
}

void ImClient::callHungUp(std::uint64_t callId, const std::string& by) {
    netCallService_->hungUp(callId, by);
}

void ImClient::callDropped(std::uint64_t callId) {
    netCallService_->dropped(callId);
}

void ImClient::callFrame(const ImVideoFrame& frame, const std::string& from) {
    netCallService_->receiveFrame(frame, from);
}

void ImClient::rtsRequested(const std::string& sessionId, const std::string& caller, int services,
                            const std::string& info, bool serverRecording) {
    rtsService_->requested(sessionId, caller, services, info, serverRecording);
}

void ImClient::rtsAnsweredElsewhere(const std::string& sessionId, bool accepted) {
    rtsService_->answeredElsewhere(sessionId, accepted);
}

void ImClient::rtsAnswered(const std::string& sessionId, const std::string& callee, bool accepted) {
    rtsService_->answered(sessionId, callee, accepted);
}

void ImClient::rtsConnected(const std::string& sessionId) {
    rtsService_->connect(sessionId);
}

void ImClient::rtsLeft(const std::string& sessionId) {
    rtsService_->forget(sessionId);
}

void ImClient::rtsTerminated(const std::string& sessionId, const std::string& by) {
    rtsService_->terminated(sessionId, by);
}

void ImClient::rtsData(const std::string& sessionId, const Data& data, const std::string& from, int service) {
    rtsService_->receiveData(sessionId, data, from, service);
}

void ImClient::rtsControl(const std::string& control, const std::string& from, const std::string& sessionId) {
    rtsService_->receiveControl(control, from, sessionId);
}

}  // namespace parlivo
