#pragma once

#include <string>

#include "platform/core/MainLoop.h"

namespace parlivo {

// Posts a step of the messaging service (an answer, a delivery) to the main loop, counted in
// the busy registry under "messaging <operation>" from now until the step has run. A wait for
// idleness then covers messaging, and one that runs out names the operation still under way.
void postServiceWork(const std::string& operation, MainLoop::Task work);

}  // namespace parlivo
