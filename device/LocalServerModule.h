#pragma once

#include <memory>

#include "fixtures/FixtureReply.h"

namespace parlivo {

// Starts a fixture server (on 127.0.0.1 and a free port) from the module built beside the
// executable, loaded on this first call. Throws std::runtime_error naming the module when it
// cannot be loaded.
std::unique_ptr<testing::FixtureRoutes> startLocalServerModule();

}  // namespace parlivo
