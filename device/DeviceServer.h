#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <thread>

#include "device/DeviceOptions.h"
#include "fixtures/FixtureReply.h"

namespace parlivo {

// The servers the device talks to: the one named with --server, else those of the settings
// file, else (unless offline) a local server on 127.0.0.1 that plays them from the project's
// fixtures (testing::SampleServer), as a test does. The application's built-in addresses are
// never changed: the settings point elsewhere. Lives as long as the application runs.
//
// The local server's address is taken at once, a socket bound and listening, while the server
// itself (a module to load, with its libraries) starts later on a thread of its own: the first
// screen does not wait for it, and a request made before it runs waits at the socket.
class DeviceServer {
  public:
    // Starts the local server on the socket, with the sample server's replies. On failure the
    // socket stays the caller's.
    using LocalStart = std::function<std::unique_ptr<testing::FixtureRoutes>(int listeningSocket)>;
    // Whether the local server can be started at all, asked before the person is told of it.
    using LocalFound = std::function<bool()>;

    // The local server from its module (startLocalServerModule, localServerModuleFound).
    DeviceServer();
    explicit DeviceServer(
        LocalStart localStart, LocalFound localFound = [] { return true; });
    // Waits for the local server's start, then stops it.
    ~DeviceServer();
    DeviceServer(const DeviceServer&) = delete;
    DeviceServer& operator=(const DeviceServer&) = delete;

    // After the settings are loaded: points them at the servers (for a local server, at the
    // socket it will serve), and warns of the keys a named server goes without. Answers the line
    // that tells the person about a local server: empty when there is none, or when it cannot be
    // found (start then says why).
    std::string setUp(const DeviceOptions& options);

    // Starts the local server, when setUp chose one, on a thread of its own; called once the
    // first screen is out. A server that cannot start is told on `errors` ("parlivo: ..."), and
    // its address then refuses requests (those already waiting are cut off). `errors` outlives
    // this object.
    void start(std::ostream& errors);

    // The local server's base address, empty when there is none.
    std::string localUrl() const;

  private:
    LocalStart localStart_;
    LocalFound localFound_;
    int socket_ = -1;  // bound by setUp until start() hands it over
    int port_ = 0;
    std::thread starting_;
    std::unique_ptr<testing::FixtureRoutes> local_;  // set by starting_
};

}  // namespace parlivo
