#include "device/DeviceServer.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "device/DeviceOptions.h"
#include "fixtures/SampleBook.h"
#include "fixtures/SampleServer.h"
#include "foundation/ServerSettings.h"
#include "platform/core/Settings.h"
#include "platform/im/ImLocalService.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {
namespace {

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

}  // namespace
}  // namespace parlivo::testing
