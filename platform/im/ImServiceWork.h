#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/MainLoop.h"
#include "platform/im/ImError.h"

namespace parlivo {

// Posts a step of the messaging service (an answer, a delivery) to the main loop, counted in
// the busy registry under "messaging <operation>" from now until the step has run. A wait for
// idleness then covers messaging, and one that runs out names the operation still under way.
void postServiceWork(const std::string& operation, MainLoop::Task work);

class ImLocalService;

// What a call of a signed-in account does once the service answers it: its error, or none.
using ImAccountReply = std::function<std::optional<ImError>(const std::string& account)>;

// Posts the answer to `account`'s call of `operation` as service work: not signed in when
// `account` is empty, else the failure the service meets now (offline, or one a test set), else
// what `reply` gives; `complete`, when set, gets it. `owner` is kept alive until then.
void postAccountCall(std::shared_ptr<const void> owner, std::shared_ptr<ImLocalService> service,
                     const std::string& operation, std::string account, ImAccountReply reply,
                     std::function<void(const std::optional<ImError>&)> complete);

}  // namespace parlivo
