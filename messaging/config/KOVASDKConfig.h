#pragma once

#include "platform/im/ImClientConfig.h"

namespace parlivo {

// The application's configuration delegate of the messaging client.
class KOVASDKConfig : public ImClientConfigDelegate {
  public:
    // YES for a team notification whose operation type is listed in the messaging option
    // "ignore_team_types"; NO for everything else.
    bool shouldIgnoreNotification(const ImNotificationObject& notification) override;
};

}  // namespace parlivo
