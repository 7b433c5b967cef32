#include "device/LocalServerModule.h"

#include <exception>
#include <stdexcept>
#include <string>

#include <dlfcn.h>
#include <spdlog/spdlog.h>

#include "fixtures/FixtureRouteTable.h"
#include "fixtures/FixtureServerModule.h"
#include "fixtures/FixtureWire.h"
#include "platform/core/HelperProcess.h"

namespace parlivo {

namespace {

constexpr const char* kLocalServerModuleName = "libparlivo_fixture_server.so";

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

template <typename Function>
Function entryOf(void* handle, const char* name) {
    const auto entry = reinterpret_cast<Function>(dlsym(handle, name));
    if (!entry) {
        throw std::runtime_error(std::string("the local server's module has no entry: ") + dlerror());
    }
    return entry;
}

// The local server's replies, kept here and served by the module's server on the socket.
class ModuleServer final : public testing::FixtureRoutes {
  public:
    ModuleServer(int listeningSocket, void (*routes)(testing::FixtureRoutes&))
        : port_(testing::wire::portOf(listeningSocket)) {
        routes(*this);
    }
    ~ModuleServer() override {
        if (server_) {
            stop_(server_);
        }
    }
    ModuleServer(const ModuleServer&) = delete;
    ModuleServer& operator=(const ModuleServer&) = delete;

    // Serves the routes on the socket, through the module loaded as `handle`.
    void serve(void* handle, int listeningSocket) {
        const auto start = entryOf<ParlivoFixtureServerStart>(handle, testing::kFixtureServerStart);
        stop_ = entryOf<ParlivoFixtureServerStop>(handle, testing::kFixtureServerStop);
        server_ = start(listeningSocket, &answer, this);
        if (!server_) {
            throw std::runtime_error("the local server cannot serve on its socket");
        }
    }

    std::string url(const std::string& path) const override {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void on(const std::string& method, const std::string& path, testing::Reply reply) override {
        routes_.on(method, path, std::move(reply));
    }
    void on(const std::string& method, const std::string& path, Responder responder) override {
        routes_.on(method, path, std::move(responder));
    }

  private:
    // Called on the module's threads. A reply that fails (a full disk where a sign-in writes) is a
    // server error, as it is from a real server: the application's request fails with its tip.
    static void answer(void* context, const char* request, std::size_t size, ParlivoReplySink take,
                       void* sink) noexcept {
        std::string asked = "a request";
        std::string reply;
        try {
            const auto received = testing::wire::decodedRequest({request, size});
            asked = received.method + " " + received.path;
            reply = testing::wire::encoded(*static_cast<ModuleServer*>(context)->routes_.replyTo(received));
        } catch (const std::exception& error) {
            spdlog::error("the local server could not answer {}: {}", asked, error.what());
        } catch (...) {
            spdlog::error("the local server could not answer {}", asked);
        }
        take(sink, reply.data(), reply.size());
    }

    testing::FixtureRouteTable routes_;
    const int port_;
    void* server_ = nullptr;
    ParlivoFixtureServerStop stop_ = nullptr;
};

}  // namespace

std::unique_ptr<testing::FixtureRoutes> startLocalServerModule(int listeningSocket,
                                                               void (*routes)(testing::FixtureRoutes&)) {
    static void* const handle = openLocalServerModule();
    auto server = std::make_unique<ModuleServer>(listeningSocket, routes);
    server->serve(handle, listeningSocket);
    return server;
}

bool localServerModuleFound() {
    return findHelper(kLocalServerModuleName).notUsable.empty();
}

}  // namespace parlivo
