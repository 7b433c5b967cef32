#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/EndpointPaths.h"
#include "api/NetworkService.h"
#include "api/SignRequestParameters.h"
#include "fixtures/FixtureServer.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/ServerSettings.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Settings.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {

inline constexpr const char* kTestAccessValue = "00112233445566778899aabbccddeeff";
inline constexpr const char* kTestSignKey = "0123456789abcdef0123456789abcdef";

// A sandbox whose API server ("/api/v3/"), content server ("/") and package host ("/images/...")
// are one fixture server on 127.0.0.1, with a known access value and signing constant.
class ApiTest : public SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        auto& settings = Settings::shared();
        settings.set(kApiServerSetting, server.url("/api/v3/"));
        settings.set(kContentServerSetting, server.url("/"));
        settings.set(kApiAccessValueSetting, kTestAccessValue);
        settings.set(kContentSignKeySetting, kTestSignKey);
        settings.set(kPackageHostSetting, server.url(""));
    }
    void TearDown() override {
        // The client goes before the server stops, so no transfer waits on a dead server.
        SingleInstance<NetworkService>::reset();
        server.stop();
        SandboxTest::TearDown();
    }

    // Pumps the main loop until the condition holds (false after 20 s).
    static bool eventually(const std::function<bool()>& condition) {
        return MainLoop::main().runUntil(condition, 20);
    }

    // Makes a user with that id and token the login user, without a request.
    static std::shared_ptr<ModelUser> signInLocally(std::int32_t userId, const std::string& token = "tok-1") {
        auto user = std::make_shared<ModelUser>();
        user->setUserId(userId);
        user->setToken(token);
        ConfigGlobal::sharedCofigGlobal()->setLoginUser(user);
        return user;
    }

    // Where the fixture server plays an endpoint of the API server (endpoint::kSignIn …).
    static std::string apiPath(const std::string& path) { return "/api/v3/" + path; }

    // How many requests the API endpoint received.
    std::size_t requestsTo(const std::string& endpoint) const {
        return server.requestsTo(apiPath(endpoint)).size();
    }
    // The pages a paged list asked the API endpoint for ("page" of each request), from the
    // request number `from` on.
    std::vector<std::string> pagesAsked(const std::string& endpoint, std::size_t from = 0) const {
        return pagesOf(server.requestsTo(apiPath(endpoint)), from);
    }
    static std::vector<std::string> pagesOf(const std::vector<ReceivedRequest>& requests,
                                            std::size_t from = 0) {
        std::vector<std::string> pages;
        for (std::size_t index = from; index < requests.size(); ++index) {
            pages.push_back(requests[index].formValue("page").value_or(""));
        }
        return pages;
    }

    // The sign-in reply's "data" of a user with that id, login name and messaging account.
    static Value loginData(std::int32_t userId, const std::string& loginName, const std::string& imId,
                           const std::string& imPassword) {
        return {{"userId", userId},
                {"loginName", loginName},
                {"token", "api-token"},
                {"imId", imId},
                {"imPassword", imPassword},
                {"role", 4},
                {"mobilePhone", "13800000000"},
                {"email", ""}};
    }
    // The account paths (sign-in, verification codes, registration, password recovery and
    // change, binding and the terms of service) all answer as accepted: the sign-in with
    // `signedInData`, the terms with a short page, the others with no data.
    void acceptAccountRequests(const Value& signedInData) {
        server.on("GET", apiPath(endpoint::kSignIn), Reply::envelope(true, signedInData));
        server.on("GET", apiPath(endpoint::kTermsOfService), Reply::envelope(true, "<p>服务条款正文</p>"));
        for (const char* path :
             {endpoint::kSendCode, endpoint::kCheckCode, endpoint::kRegister, endpoint::kResetPassword,
              endpoint::kChangePassword, endpoint::kChangeAccount, endpoint::kSendChangeCode}) {
            server.on("POST", apiPath(path), Reply::envelope(true, Value()));
        }
    }

    FixtureServer server;
};

}  // namespace parlivo::testing
