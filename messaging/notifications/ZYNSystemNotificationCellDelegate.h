#pragma once

#include "platform/im/ImSystemNotification.h"

namespace parlivo {

// What a verification row reports: the user accepted or refused its notification.
class ZYNSystemNotificationCellDelegate {
  public:
    virtual ~ZYNSystemNotificationCellDelegate() = default;
    virtual void onAccept(const ImSystemNotification& notification) = 0;
    virtual void onRefuse(const ImSystemNotification& notification) = 0;
};

}  // namespace parlivo
