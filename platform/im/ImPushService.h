#pragma once

#include <memory>

#include "platform/core/CallLog.h"
#include "platform/im/ImClientService.h"
#include "platform/im/ImError.h"
#include "platform/im/ImPushSetting.h"

namespace parlivo {

// The push alerts of the account signed in on the device (ImPushSetting).
class ImPushService : public ImClientService, public std::enable_shared_from_this<ImPushService> {
  public:
    explicit ImPushService(std::shared_ptr<ImServiceDoor> door);

    // A copy of the setting the service keeps for the account signed in now (the defaults when
    // none is or it never sent one): changing it changes nothing until it is sent. The service
    // keeps it with the account, so a relaunch or another device finds it again.
    ImPushSetting currentSetting() const;
    // Sends the setting; it is kept only once the service has taken it. The completion runs on
    // the main loop, with no error on success (408 offline, a failure set with
    // ImLocalService::failNextCall for "updateSetting", or no account signed in). Logged as
    // "updateSetting(<0|1>, <start hh:mm>, <end hh:mm>)".
    void updateSetting(const ImPushSetting& setting, ImCompletion completion);

    const CallLog& callLog() const { return callLog_; }

  private:
    CallLog callLog_{"ImPushService"};
};

}  // namespace parlivo
