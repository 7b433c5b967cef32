/*
 * Settles which servers the settings point at and runs a local one when neither the options nor
 * the settings file name any. setUp comes first and, for a local server, binds a loopback socket;
 * start then hands that socket to a thread that runs localStart_. socket_ carries the state
 * between them, -1 meaning nothing to start, while port_ stays set so that localUrl still answers
 * after the hand-over.
 */
#include "device/DeviceServer.h"

#include <cerrno>
#include <exception>
#include <ostream>
#include <system_error>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "device/ErrorLine.h"
#include "device/LocalServerModule.h"
#include "device/SettingsFile.h"
#include "fixtures/SampleServer.h"
#include "foundation/ServerSettings.h"
#include "platform/core/Settings.h"
#include "platform/net/ReachabilityMonitor.h"

namespace parlivo {

namespace {

// Whether the settings file names a server of its own.
bool settingsNameAServer() {
    for (const char* key : {kApiServerSetting, kContentServerSetting, kPackageHostSetting}) {
        if (!Settings::shared().value(key, Value()).is_null()) {
            return true;
        }
    }
    return false;
}

// A socket on 127.0.0.1 and a free port, listening: connections wait in its queue until a server
// takes them. Sets `port`.
int listenOnLoopback(int& port) {
    const int listening = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listening < 0) {
        throw std::system_error(errno, std::generic_category(), "the local server cannot open a socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port left at 0 by the initializer lets the system pick a free one, and getsockname reads
    // back which. The chain stops at the first failure, so errno belongs to that call.
    if (::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening, SOMAXCONN) != 0 ||
        ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Kept before close, which may overwrite errno.
        const int error = errno;
        ::close(listening);
        throw std::system_error(error, std::generic_category(),
                                "the local server cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return listening;
}

}  // namespace

DeviceServer::DeviceServer()
    : DeviceServer(
          [](int listeningSocket) {
              return startLocalServerModule(listeningSocket, &testing::SampleServer::serve);
          },
          &localServerModuleFound) {}

DeviceServer::DeviceServer(LocalStart localStart, LocalFound localFound)
    : localStart_(std::move(localStart)), localFound_(std::move(localFound)) {}

DeviceServer::~DeviceServer() {
    // The thread writes local_ through `this`, and destroying a joinable std::thread ends the
    // process, so the join comes first. socket_ is still open here only if start never took it.
    if (starting_.joinable()) {
        starting_.join();
    }
    if (socket_ >= 0) {
        ::close(socket_);
    }
}

std::string DeviceServer::setUp(const DeviceOptions& options) {
    if (options.server) {
        std::string base = *options.server;
        while (!base.empty() && base.back() == '/') {
            base.pop_back();
        }
        testing::SampleServer::pointAddressesAt(base);
        warnOfMissingServerKeys();
        return {};
    }
    if (settingsNameAServer()) {
        warnOfMissingServerKeys();
        return {};
    }
    if (options.offline || options.network == ReachabilityMonitor::kNotReachable) {
        return {};
    }
    socket_ = listenOnLoopback(port_);
    testing::SampleServer::pointSettingsAt(localUrl());
    // The socket stays open all the same, so start still tries and can report the failure.
    if (!localFound_()) {
        return {};  // no invitation to a server that will not run
    }
    return "parlivo: no server named, so a local server at " + localUrl() +
           " plays them with the sample book (sign in as " + testing::kSampleStudentLoginName + " / " +
           testing::kSampleStudentPassword +
           "); name a real one with --server URL or the settings file's addresses, or start none with "
           "--offline";
}

void DeviceServer::start(std::ostream& errors) {
    if (socket_ < 0) {
        return;
    }
    // The exchange runs on the calling thread while the lambda is built: socket_ is -1 before the
    // new thread begins, so neither the destructor nor a second start touches the descriptor.
    starting_ = std::thread([this, &errors, listening = std::exchange(socket_, -1)] {
        try {
            // A failed start leaves the descriptor with this thread, so the handler closes it; an
            // exception escaping the thread would end the process.
            local_ = localStart_(listening);
        } catch (const std::exception& error) {
            // Closed, the socket cuts off the requests waiting there and refuses the next ones.
            ::close(listening);
            errors << errorLine(error.what()) << std::flush;
        }
    });
}

std::string DeviceServer::localUrl() const {
    return port_ ? "http://127.0.0.1:" + std::to_string(port_) : std::string();
}

}  // namespace parlivo
