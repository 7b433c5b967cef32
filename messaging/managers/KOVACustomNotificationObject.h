#pragma once

#include <cstdint>
#include <string>

#include "platform/im/ImCustomSystemNotification.h"

namespace parlivo {

// One received custom notification as the store keeps it.
struct KOVACustomNotificationObject {
    std::int64_t serial = 0;  // the row id; 0 until saved
    double timestamp = 0;
    std::string sender;
    std::string receiver;
    std::string content;  // JSON text, as received
    bool needBadge = false;

    static KOVACustomNotificationObject initWithNotification(const ImCustomSystemNotification& notification);
};

}  // namespace parlivo
