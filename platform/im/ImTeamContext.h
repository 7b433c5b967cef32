#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/im/ImError.h"
#include "platform/im/ImServiceDoor.h"

namespace parlivo {

// What every team call of one device stands on: the door to the service for the signed-in
// account, the answer on the main loop's next turn, and the call log. Shared by the operation
// families of ImTeamService; a call keeps it alive until it has answered.
class ImTeamContext : public std::enable_shared_from_this<ImTeamContext> {
  public:
    explicit ImTeamContext(std::shared_ptr<ImServiceDoor> door);

    std::string currentAccount() const { return door_->account(); }
    ImServiceRequests& service() const { return door_->service(); }
    const std::shared_ptr<ImServiceDoor>& door() const { return door_; }
    // Logs the call with its arguments, then asks the service on the next turn for the
    // signed-in account unless the call fails first, and hands the error to `complete` (when
    // there is one).
    void call(const std::string& operation, const std::vector<std::string>& arguments, ImServiceDoor::Ask ask,
              ImServiceDoor::Complete complete);
    const CallLog& callLog() const { return callLog_; }

  private:
    const std::shared_ptr<ImServiceDoor> door_;
    CallLog callLog_{"ImTeamService"};
};

}  // namespace parlivo
