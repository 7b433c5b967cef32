#include "device/LocalServerModule.h"

#include <stdexcept>
#include <string>

#include <dlfcn.h>

#include "platform/core/HelperProcess.h"

namespace parlivo {

namespace {

constexpr const char* kLocalServerModuleName = "libparlivo_fixture_server.so";

using StartFunction = testing::FixtureRoutes* (*)(int, void (*)(testing::FixtureRoutes&));

// Beside the executable, where the application's files are (the tests name the build's folder),
// and never from where another user could have put it.
void* openLocalServerModule() {
    const auto module = findHelper(kLocalServerModuleName);
    // Never closed: the server's threads and objects live until the process ends.
    void* handle = module.notUsable.empty() ? dlopen(module.path.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!handle) {
        throw std::runtime_error(std::string("cannot load the local server's module ") +
                                 kLocalServerModuleName + " (" +
                                 (module.notUsable.empty() ? dlerror() : module.notUsable) + ")");
    }
    return handle;
}

}  // namespace

std::unique_ptr<testing::FixtureRoutes> startLocalServerModule(int listeningSocket,
                                                               void (*routes)(testing::FixtureRoutes&)) {
    static void* const handle = openLocalServerModule();
    const auto start = reinterpret_cast<StartFunction>(dlsym(handle, "parlivo_fixture_server_start"));
    if (!start) {
        throw std::runtime_error(std::string("the local server's module has no entry: ") + dlerror());
    }
    std::unique_ptr<testing::FixtureRoutes> server(start(listeningSocket, routes));
    if (!server) {
        throw std::runtime_error("the local server cannot serve on its socket");
    }
    return server;
}

bool localServerModuleFound() {
    return findHelper(kLocalServerModuleName).notUsable.empty();
}

}  // namespace parlivo
