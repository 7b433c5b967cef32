#include "device/LocalServerModule.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <dlfcn.h>

namespace parlivo {

namespace {

constexpr const char* kLocalServerModuleName = "libparlivo_fixture_server.so";

using StartFunction = testing::FixtureRoutes* (*)(int, void (*)(testing::FixtureRoutes&));

// Beside the executable first (the application as built or copied with its module), then where
// the build put it (the tests' executables live in another folder).
void* openLocalServerModule() {
    std::string errors;
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    for (const std::string& path :
         {error ? std::string() : (executable.parent_path() / kLocalServerModuleName).string(),
          std::string(PARLIVO_FIXTURE_SERVER_MODULE)}) {
        if (path.empty()) {
            continue;
        }
        // Never closed: the server's threads and objects live until the process ends.
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return handle;
        }
        errors += std::string(errors.empty() ? "" : "; ") + dlerror();
    }
    throw std::runtime_error(std::string("cannot load the local server's module ") + kLocalServerModuleName +
                             " (" + errors + ")");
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

}  // namespace parlivo
