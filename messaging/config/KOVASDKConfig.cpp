/*
 * Decides whether a notification is dropped, by matching its team operation type against the
 * configured list.
 */
#include "messaging/config/KOVASDKConfig.h"

#include "messaging/config/KOVABundleSetting.h"
#include "platform/core/Text.h"

namespace parlivo {

bool KOVASDKConfig::shouldIgnoreNotification(const ImNotificationObject& notification) {
    // The cast gives null for content of another kind, which is then not ignored.
    const auto team = std::dynamic_pointer_cast<ImTeamNotificationContent>(notification.content);
    if (!team) {
        return false;
    }
    for (const auto& type : KOVABundleSetting::sharedConfig()->ignoreTeamNotificationTypes()) {
        if (text::integerValue(type) == team->operationType) {
            return true;
        }
    }
    return false;
}

}  // namespace parlivo
