#pragma once

#include <memory>

#include "fixtures/FixtureReply.h"

namespace parlivo {

// Starts a fixture server from the module built beside the executable, loaded on this first
// call, on a socket bound to 127.0.0.1 and listening, with the replies `routes` adds before the
// first connection is taken. The replies stay in this process, which answers each request the
// module's server hands it as bytes (fixtures/FixtureServerModule.h): a reply that throws (a full
// disk where the sign-in writes) answers as a server error, and the process goes on. The socket
// is the server's once it runs; when this throws (std::runtime_error naming the module when it
// cannot be loaded) it stays the caller's.
std::unique_ptr<testing::FixtureRoutes> startLocalServerModule(int listeningSocket,
                                                               void (*routes)(testing::FixtureRoutes&));

// Whether the module is where startLocalServerModule takes it from, fit to be loaded: a look at
// its path and modes, without the load's time.
bool localServerModuleFound();

}  // namespace parlivo
