#pragma once

#include <string>

#include "platform/im/ImNotificationObject.h"
#include "platform/im/ImSession.h"

namespace parlivo {

// The line a team's notification message shows in its conversation: who did what to whom, the
// signed-in account as "你", others by the data provider's name in the team (else their id).
class ChatKitTeamNotificationText {
  public:
    static std::string textOf(const ImTeamNotificationContent& content, const ImSession& session);
};

}  // namespace parlivo
