/*
 * Builds small JSON notifications and hands them to the client's notification service without a
 * completion callback. The numeric id tells the receiver which kind it got. Typing notices are
 * filtered by session and limited in rate, while text notices go out on every call that has a
 * text.
 */
#include "messaging/chat/KOVACustomSysNotificationSender.h"

#include "platform/core/Clock.h"
#include "platform/core/Value.h"
#include "platform/im/ImClient.h"

namespace parlivo {

namespace {
constexpr double kTypingSpacing = 3.0;
}  // namespace

void KOVACustomSysNotificationSender::sendTypingState(const ImSession& session) {
    const auto client = ImClient::instance();
    if (session.sessionType != ImSessionType::P2P ||
        session.sessionId == client->loginService()->currentAccount()) {
        return;
    }
    const double now = Clock::currentTime();
    // After a notice at 100.0 s, one at 103.0 is dropped, since the difference equals the spacing,
    // and one at 103.5 is sent. The time is kept per sender object, not per session.
    if (lastTime_ && now - *lastTime_ <= kTypingSpacing) {
        return;
    }
    // Noted before sending, so a notice that fails to arrive still counts towards the spacing.
    lastTime_ = now;
    ImCustomSystemNotification notification;
    notification.content = Value{{"id", 1}}.dump();
    notification.sendToOnlineUsersOnly = true;
    client->systemNotificationService()->sendCustomNotification(notification, session, nullptr);
}

void KOVACustomSysNotificationSender::sendCustomContent_toSession(const std::optional<std::string>& content,
                                                                  const ImSession& session) {
    if (!content) {
        return;
    }
    ImCustomSystemNotification notification;
    notification.content = Value{{"id", 2}, {"content", *content}}.dump();
    // The text travels twice: inside the JSON for the application and here as the push text.
    notification.apnsContent = *content;
    notification.sendToOnlineUsersOnly = false;
    notification.setting = ImCustomNotificationSetting{};
    notification.setting.apnsEnabled = true;
    ImClient::instance()->systemNotificationService()->sendCustomNotification(notification, session, nullptr);
}

}  // namespace parlivo
