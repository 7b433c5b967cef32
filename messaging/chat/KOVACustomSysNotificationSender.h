#pragma once

#include <optional>
#include <string>

#include "platform/im/ImSession.h"

namespace parlivo {

// Sends the application's custom notifications: the typing notice {"id":1} to the peer of a
// one-to-one chat, at most one every 3 s, and the text notice {"id":2,"content":…}, which the
// service keeps for an offline receiver. Results are not looked at.
class KOVACustomSysNotificationSender {
  public:
    // Nothing in a team chat or the chat with one's own account.
    void sendTypingState(const ImSession& session);
    // Nothing without a text; an empty text is sent.
    void sendCustomContent_toSession(const std::optional<std::string>& content, const ImSession& session);

    // When the last typing notice went out; none before the first.
    std::optional<double> lastTime() const { return lastTime_; }

  private:
    std::optional<double> lastTime_;
};

}  // namespace parlivo
