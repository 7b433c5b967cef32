#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "messaging/managers/KOVANotificationCenter.h"
#include "platform/core/NotificationCenter.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImSystemNotificationService.h"

namespace parlivo {

// Registers `observer` for every count the messaging badges show: the conversations' and the
// system notifications' through the client's services, and the counted custom notifications,
// for which `onCustomCountChanged` runs while the observer lives.
template <class Observer>
void observeBadgeCounts(ImClient& client, const std::shared_ptr<Observer>& observer,
                        std::function<void()> onCustomCountChanged) {
    client.systemNotificationService()->addObserver(
        std::static_pointer_cast<ImSystemNotificationObserver>(observer));
    client.conversationService()->addObserver(std::static_pointer_cast<ImConversationObserver>(observer));
    NotificationCenter::defaultCenter().addObserver(
        observer, kKOVACustomNotificationCountChanged, nullptr,
        [changed = std::move(onCustomCountChanged)](const Notification&) { changed(); });
}

}  // namespace parlivo
