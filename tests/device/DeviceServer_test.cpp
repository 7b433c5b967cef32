#include "device/DeviceServer.h"

#include <atomic>
#include <cerrno>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "device/DeviceOptions.h"
#include "device/LocalServerModule.h"
#include "fixtures/SampleBook.h"
#include "fixtures/SampleServer.h"
#include "foundation/ServerSettings.h"
#include "platform/core/Settings.h"
#include "platform/im/ImLocalService.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {
namespace {

// A GET sent on a connection of its own to "http://127.0.0.1:PORT/PATH", as a client that
// comes before the server runs: the connection is taken only if something listens there.
class EarlyRequest {
  public:
    explicit EarlyRequest(const std::string& url) {
        const std::string hostAndPort = url.substr(7, url.find('/', 7) - 7);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port =
            htons(static_cast<uint16_t>(std::stoi(hostAndPort.substr(hostAndPort.find(':') + 1))));
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A server that never answers fails the test instead of hanging it.
        const timeval limit{20, 0};
        setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        connected_ = ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        const std::string request = "GET " + url.substr(7 + hostAndPort.size()) +
                                    " HTTP/1.1\r\nHost: " + hostAndPort + "\r\nConnection: close\r\n\r\n";
        connected_ = connected_ && ::send(socket_, request.data(), request.size(), MSG_NOSIGNAL) ==
                                       static_cast<ssize_t>(request.size());
    }
    ~EarlyRequest() { ::close(socket_); }
    EarlyRequest(const EarlyRequest&) = delete;
    EarlyRequest& operator=(const EarlyRequest&) = delete;

    bool connected() const { return connected_; }
    // The bytes received until the connection was closed or cut off; none when it was still
    // open after the limit.
    std::optional<std::string> reply() {
        std::string bytes;
        char buffer[4096];
        ssize_t read;
        while ((read = ::recv(socket_, buffer, sizeof buffer, 0)) > 0) {
            bytes.append(buffer, static_cast<std::size_t>(read));
        }
        if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return std::nullopt;
        }
        return bytes;
    }

  private:
    int socket_ = -1;
    bool connected_ = false;
};

class DeviceServerTest : public SandboxTest {
  protected:
    // Loads the settings file with that content (none for no file), as the device does.
    void loadSettings(const std::optional<std::string>& file) {
        const std::string path = home() + "/settings.json";
        if (file) {
            std::ofstream(path) << *file;
        }
        Settings::shared().load(path);
    }
};

TEST_F(DeviceServerTest, ALocalServerStartsOnlyWhenNoServerIsNamedAndTheDeviceIsOnline) {
    const std::string builtInApi = ServerSettings::apiBaseUrl();
    struct Case {
        const char* name;
        std::optional<std::string> settingsFile;
        std::vector<std::string> arguments;
        bool local;
        std::string api;  // when no local server
    };
    const std::vector<Case> cases{
        {"no settings file", std::nullopt, {}, true, ""},
        {"a file without addresses", R"({"weChatAppId": "wx1"})", {}, true, ""},
        {"a named server",
         std::nullopt,
         {"--server", "http://127.0.0.1:9/"},
         false,
         "http://127.0.0.1:9/api/v3/"},
        {"a named server over the file's",
         R"({"apiServerBaseUrl": "http://10.0.0.1/api/v3/"})",
         {"--server", "http://127.0.0.1:9"},
         false,
         "http://127.0.0.1:9/api/v3/"},
        {"the file's content server",
         R"({"contentServerBaseUrl": "http://127.0.0.1:8/"})",
         {},
         false,
         builtInApi},
        {"offline", std::nullopt, {"--offline"}, false, builtInApi},
        {"no network", std::nullopt, {"--network", "none"}, false, builtInApi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadSettings(c.settingsFile);
        DeviceServer server;
        const std::string told = server.setUp(DeviceOptions::parse(c.arguments));
        EXPECT_EQ(server.localUrl().empty(), !c.local);
        if (c.local) {
            EXPECT_EQ(ServerSettings::apiBaseUrl(), server.localUrl() + "/api/v3/");
            EXPECT_EQ(ServerSettings::packageHostBaseUrl(), server.localUrl());
            EXPECT_NE(told.find(server.localUrl()), std::string::npos) << told;
            EXPECT_NE(told.find("--server URL"), std::string::npos) << told;
            EXPECT_EQ(told.find('\n'), std::string::npos) << told;
        } else {
            EXPECT_EQ(told, "");
            EXPECT_EQ(ServerSettings::apiBaseUrl(), c.api);
        }
    }
}

// The local server answers the application's requests at the addresses the settings give.
TEST_F(DeviceServerTest, TheLocalServerPlaysTheCatalogueAndTheSignInAndRegistersTheMessagingAccount) {
    loadSettings(std::nullopt);
    DeviceServer server;
    server.setUp({});
    server.start(std::cerr);
    // The address the settings give, asked as a plain client would.
    const auto get = [](const std::string& url) {
        const std::string base = url.substr(0, url.find('/', std::string("http://").size()));
        httplib::Client client(base);
        const auto reply = client.Get(url.substr(base.size()));
        return Value::parse(reply ? reply->body : "null", nullptr, false);
    };
    const Value catalogue = get(ServerSettings::apiUrl("book/getPurchaseBooKByUser.do"));
    EXPECT_EQ(catalogue["data"][0]["books"][0]["code"], kSampleBookCode) << catalogue.dump();

    const auto signIn = [&](const std::string& password) {
        return get(ServerSettings::apiUrl("user/login.do?loginName=") + kSampleStudentLoginName +
                   "&password=" + password);
    };
    const Value refused = signIn("wrong1");
    EXPECT_EQ(refused["success"], false) << refused.dump();
    EXPECT_EQ(refused["data"], "用户名或密码错误");
    const Value accepted = signIn(kSampleStudentPassword);
    ASSERT_EQ(accepted["success"], true) << accepted.dump();
    const std::string imId = accepted["data"]["imId"].get<std::string>();
    EXPECT_TRUE(ImLocalService::shared()->hasAccount(imId));
}

// The address is taken at set-up, before the first screen, while the server (a module to load)
// starts after it: a request made in between waits for the server and gets its reply.
TEST_F(DeviceServerTest, ARequestMadeBeforeTheLocalServerStartsWaitsForItsReply) {
    loadSettings(std::nullopt);
    std::ostringstream errors;
    std::atomic<int> starts = 0;
    DeviceServer server([&starts](int listeningSocket) {
        ++starts;
        return startLocalServerModule(listeningSocket, &SampleServer::serve);
    });
    server.setUp({});
    EarlyRequest early(ServerSettings::apiUrl("book/getPurchaseBooKByUser.do"));
    ASSERT_TRUE(early.connected()) << "nothing listens at " << server.localUrl();
    EXPECT_EQ(starts, 0) << "the server was started before the first screen";

    server.start(errors);
    const std::string reply = early.reply().value_or("(no reply)");
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
    EXPECT_NE(reply.find(std::string("\"code\":\"") + kSampleBookCode + "\""), std::string::npos) << reply;
    EXPECT_EQ(starts, 1);
}

// A server that cannot start is told, and its address does not leave requests waiting forever.
TEST_F(DeviceServerTest, ALocalServerThatCannotStartIsToldAndCutsOffTheRequestsWaitingForIt) {
    loadSettings(std::nullopt);
    std::ostringstream errors;
    std::string url;
    {
        DeviceServer server([](int) -> std::unique_ptr<FixtureRoutes> {
            throw std::runtime_error("cannot load the local server's module");
        });
        server.setUp({});
        url = ServerSettings::apiUrl("book/getPurchaseBooKByUser.do");
        EarlyRequest early(url);
        ASSERT_TRUE(early.connected());
        server.start(errors);
        EXPECT_EQ(early.reply(), std::optional<std::string>("")) << "left waiting";
    }
    EXPECT_EQ(errors.str(), "parlivo: cannot load the local server's module\n");
    EXPECT_FALSE(EarlyRequest(url).connected()) << "the address still takes connections";
}

}  // namespace
}  // namespace parlivo::testing
