/*
 * Turns a received custom notification into the object the store saves: five fields are copied,
 * needBadge from the setting's shouldBeCounted, and serial stays 0.
 */
#include "messaging/managers/KOVACustomNotificationObject.h"

namespace parlivo {

KOVACustomNotificationObject KOVACustomNotificationObject::initWithNotification(
    const ImCustomSystemNotification& notification) {
    KOVACustomNotificationObject object;
    object.timestamp = notification.timestamp;
    object.sender = notification.sender;
    object.receiver = notification.receiver;
    object.content = notification.content;
    object.needBadge = notification.setting.shouldBeCounted;
    return object;
}

}  // namespace parlivo
