// Messages, receipts and notifications: the service's side of ImChatService,
// ImConversationService and ImSystemNotificationService.
#include "platform/core/Clock.h"
#include "platform/core/JsonNesting.h"
#include "platform/im/ImCustomObject.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImMessageLimits.h"

namespace parlivo {

namespace {

// The message as it travels, its device's own local extension aside: every field a client fills
// counts against the limits. Invalid UTF-8 is written as its replacement, never thrown on.
std::string sentForm(const ImMessage& message) {
    auto sent = message.encode();
    sent.erase("localExt");
    return sent.dump(-1, ' ', false, Value::error_handler_t::replace);
}

// Why the service does not take the message: larger than it takes, or nesting (as it travels, or
// in a custom content) deeper than its receivers read; none when it takes it.
std::optional<ImError> refusedMessage(const ImMessage& message) {
    // Every device reads a stored message back no deeper than kMaxJsonNesting: one deeper would
    // be kept by the service and by both sides, and shown by none. Checked before the message is
    // encoded, which recurses once per level.
    if (auto refusal = message.nestingRefusal()) {
        return refusal;
    }
    if (sentForm(message).size() > kImMaxMessageBytes) {
        return ImError{kImErrorTooLarge, "the message is larger than the service takes"};
    }
    const auto* custom = dynamic_cast<const ImCustomObject*>(message.messageObject.get());
    if (custom != nullptr && custom->attachment != nullptr &&
        nestsDeeperThan(custom->attachment->encodeAttachment(), kMaxJsonNesting)) {
        return ImError{kImErrorTooLarge, "the content nests deeper than the service takes"};
    }
    return std::nullopt;
}

// The same for a custom notification: its content and push text together, and its content's
// nesting.
std::optional<ImError> refusedNotification(const ImCustomSystemNotification& notification) {
    if (notification.content.size() + notification.apnsContent.size() > kImMaxMessageBytes) {
        return ImError{kImErrorTooLarge, "the notification is larger than the service takes"};
    }
    if (nestsDeeperThan(notification.content, kMaxJsonNesting)) {
        return ImError{kImErrorTooLarge, "the content nests deeper than the service takes"};
    }
    return std::nullopt;
}

// Checks that the team exists and that `sender` of a message or notification to it is a member.
std::optional<ImError> checkTeamSender(ImServiceStore& store, const std::string& teamId,
                                       const std::string& sender, std::optional<ImTeamEntry>& team) {
    team = store.team(teamId);
    if (!team) {
        return ImError{kImErrorTeamNotFound, "the team is gone"};
    }
    if (!ImTeamRules::contains(team->members, sender)) {
        return ImError{kImErrorNotTeamMember, "not a member of the team"};
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImError> ImLocalService::sendMessage(const std::string& account, const std::string& clientId,
                                                   const ImMessage& message) {
    if (auto error = checkCall("sendMessage")) {
        return error;
    }
    // Notification and tip messages speak for the service (a member's "kick" in the owner's
    // name would read as the owner's): only the service posts them.
    const int type = message.messageType();
    if (type == kImMessageTypeNotification || type == kImMessageTypeTip) {
        return ImError{kImErrorNoRight, "only the service posts notification and tip messages"};
    }
    return dispatchMessage(account, message, clientId);
}

std::optional<ImError> ImLocalService::postMessage(const ImMessage& message) {
    if (auto error = checkCall("sendMessage")) {
        return error;
    }
    return dispatchMessage(message.from, message, {});
}

std::optional<ImError> ImLocalService::dispatchMessage(const std::string& sender, const ImMessage& message,
                                                       const std::string& originId) {
    if (auto refusal = refusedMessage(message)) {
        return refusal;
    }
    if (message.session.sessionType == ImSessionType::Chatroom) {
        return dispatchRoomMessage(sender, message, originId);
    }
    std::vector<std::string> owners{sender};
    if (message.session.sessionType == ImSessionType::Team) {
        std::optional<ImTeamEntry> team;
        if (auto error = checkTeamSender(*store_, message.session.sessionId, sender, team)) {
            return error;
        }
        owners = team->members;
    } else if (message.session.sessionId != sender) {
        if (!store_->tokenOf(message.session.sessionId)) {
            return ImError{kImErrorAccountNotFound, "no such account"};
        }
        if (!store_->isListed(ImUserList::Black, message.session.sessionId, sender)) {
            owners.push_back(message.session.sessionId);
        }
        // A sender on the receiver's black list is not told: the message only stays its own.
    }
    delivery_.deliver(owners, sender, message, originId);
    return std::nullopt;
}

std::optional<ImError> ImLocalService::sendMessageReceipt(const std::string& account,
                                                          const ImMessageReceipt& receipt) {
    if (auto error = checkCall("sendMessageReceipt")) {
        return error;
    }
    return delivery_.sendReceipt(account, receipt);
}

std::optional<ImError> ImLocalService::sendCustomNotification(const std::string& account,
                                                              const ImCustomSystemNotification& notification,
                                                              const ImSession& session) {
    if (auto error = checkCall("sendCustomNotification")) {
        return error;
    }
    if (auto refusal = refusedNotification(notification)) {
        return refusal;
    }
    auto sent = notification;
    sent.sender = account;
    if (session.sessionType == ImSessionType::Team) {
        std::optional<ImTeamEntry> team;
        if (auto error = checkTeamSender(*store_, session.sessionId, account, team)) {
            return error;
        }
    } else if (store_->isListed(ImUserList::Black, session.sessionId, account)) {
        return std::nullopt;  // as with a message, the sender is not told it went nowhere
    }
    return delivery_.sendCustomNotification(sent, session);
}

void ImLocalService::setSystemNotificationUnreadCount(const std::string& account, std::int64_t unreadCount) {
    store_->markAllSystemNotificationsRead(account);
    ImSystemNotification request;
    request.targetID = account;
    for (std::int64_t added = 0; added < unreadCount; ++added) {
        request.timestamp = Clock::currentTime();
        store_->addSystemNotification(account, request);
    }
    delivery_.tellSystemNotificationCount(account);
}

ImSystemNotification ImLocalService::postSystemNotification(const std::string& receiver,
                                                            ImSystemNotification notification) {
    return delivery_.postSystemNotification(receiver, std::move(notification));
}

std::int64_t ImLocalService::systemNotificationUnreadCount(const std::string& account) const {
    return store_->unreadSystemNotificationCount(account);
}

std::vector<ImSystemNotification> ImLocalService::systemNotifications(const std::string& account,
                                                                      std::int64_t beforeId,
                                                                      int limit) const {
    return store_->systemNotifications(account, beforeId, limit);
}

void ImLocalService::deleteSystemNotification(const std::string& account, std::int64_t notificationId) {
    store_->deleteSystemNotification(account, notificationId);
    delivery_.tellSystemNotificationCount(account);
}

void ImLocalService::deleteAllSystemNotifications(const std::string& account) {
    store_->deleteAllSystemNotifications(account);
    delivery_.tellSystemNotificationCount(account);
}

void ImLocalService::markAllSystemNotificationsRead(const std::string& account) {
    store_->markAllSystemNotificationsRead(account);
    delivery_.tellSystemNotificationCount(account);
}

void ImLocalService::saveHandleStatus(const std::string& account, std::int64_t notificationId,
                                      int handleStatus) {
    store_->setSystemNotificationHandleStatus(account, notificationId, handleStatus);
}

}  // namespace parlivo
