#pragma once

#include <string>

namespace parlivo {

// How a custom notification is delivered and counted.
struct ImCustomNotificationSetting {
    bool apnsEnabled = true;
    bool shouldBeCounted = true;
};

// A short text one account sends to another account or to a team outside the conversation
// history.
struct ImCustomSystemNotification {
    double timestamp = 0;
    std::string sender;
    std::string receiver;
    std::string content;  // JSON text
    std::string apnsContent;
    bool sendToOnlineUsersOnly = true;
    ImCustomNotificationSetting setting;
};

}  // namespace parlivo
