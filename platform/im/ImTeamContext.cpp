/*
 * Logs each team call and hands it to the door, so all operation families share one log and one
 * route.
 */
#include "platform/im/ImTeamContext.h"

namespace parlivo {

ImTeamContext::ImTeamContext(std::shared_ptr<ImServiceDoor> door) : door_(std::move(door)) {}

void ImTeamContext::call(const std::string& operation, const std::vector<std::string>& arguments,
                         ImServiceDoor::Ask ask, ImServiceDoor::Complete complete) {
    callLog_.record(operation, arguments);
    // shared_from_this() throws std::bad_weak_ptr unless a shared_ptr already owns this object.
    door_->call(shared_from_this(), operation, std::move(ask), std::move(complete));
}

}  // namespace parlivo
