#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/core/CallLog.h"
#include "platform/im/ImClientService.h"
#include "platform/im/ImError.h"

namespace parlivo {

// The push alerts of the signed-in account: the daily no-disturb period in which the service
// sends no alert for new messages. Hours 0 to 23, minutes 0 to 59.
struct ImPushSetting {
    bool noDisturbing = false;
    int noDisturbingStartH = 22;
    int noDisturbingStartM = 0;
    int noDisturbingEndH = 8;
    int noDisturbingEndM = 0;
};

class ImPushService : public ImClientService, public std::enable_shared_from_this<ImPushService> {
  public:
    explicit ImPushService(std::shared_ptr<ImServiceDoor> door);

    // A copy of the setting the service holds: changing it changes nothing until it is sent.
    ImPushSetting currentSetting() const;
    // Sends the setting; it is kept only once the service has taken it. The completion runs on
    // the main loop, with no error on success (408 offline, a failure set with
    // ImLocalService::failNextCall for "updateSetting", or no account signed in). Logged as
    // "updateSetting(<0|1>, <start hh:mm>, <end hh:mm>)".
    void updateSetting(const ImPushSetting& setting, ImCompletion completion);

    const CallLog& callLog() const { return callLog_; }

  private:
    CallLog callLog_{"ImPushService"};
    mutable std::mutex mutex_;
    ImPushSetting setting_;
};

}  // namespace parlivo
