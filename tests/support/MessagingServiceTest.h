#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/FixtureServer.h"
#include "platform/core/Settings.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImError.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImSession.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::testing {

// The one-to-one sessions of the tests' two accounts: alice's to bob and bob's to alice.
inline const ImSession kToBob = ImSession::make("bob", ImSessionType::P2P);
inline const ImSession kToAlice = ImSession::make("alice", ImSessionType::P2P);

// The code a call answered with, 0 for none.
inline int codeOf(const std::optional<ImError>& error) {
    return error ? error->code : 0;
}

// One account of a declared messaging service: its friends with the aliases it gave them.
struct ImAccountSpec {
    std::string account;
    std::vector<std::pair<std::string, std::string>> friends{};  // friend, alias
};

// A messaging service declared in one go (accounts, friends and aliases, teams), each account's
// token being "<account>-token", and two devices: the application's own client and a second
// phone. `signIn` puts an account on a device and runs the sign-in to its end. Message files
// are uploaded to `files` (on 127.0.0.1), which keeps each upload and answers its address.
class MessagingServiceTest : public SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        Settings::shared().set(kImUploadUrlSetting, files.url(kUploadPath));
        files.on("POST", kUploadPath, [this](const ReceivedRequest& request) {
            const auto* file = request.part("file");
            const auto number = std::to_string(++uploads_);
            const auto path = "/im/files/" + number;
            files.on("GET", path, Reply::file(file == nullptr ? std::string() : file->content));
            return Reply::json({{"url", files.url(path)}});
        });
        device = ImClient::instance();
        phone = ImClient::create(kImClientTypeMobile);
    }
    void TearDown() override {
        device.reset();
        phone.reset();
        files.stop();
        SandboxTest::TearDown();
    }

    static constexpr const char* kUploadPath = "/im/upload";

    static std::string tokenOf(const std::string& account) { return account + "-token"; }

    static void declare(const std::vector<ImAccountSpec>& accounts,
                        const std::vector<ImTeamEntry>& teams = {}) {
        auto& service = *ImLocalService::shared();
        for (const auto& each : accounts) {
            service.registerAccount(each.account, tokenOf(each.account));
            for (const auto& [userId, alias] : each.friends) {
                service.addFriend(each.account, userId, alias);
            }
        }
        for (const auto& team : teams) {
            service.putTeam(team);
        }
    }

    // NO when the service refused the sign-in.
    static bool signIn(ImClient& device, const std::string& account) {
        bool accepted = false;
        device.loginService()->login(account, tokenOf(account),
                                     [&](const std::optional<ImError>& error) { accepted = !error; });
        runMessaging();
        return accepted;
    }

    // Runs what the messaging service posted to the main loop until nothing is left.
    static void runMessaging() {
        while (MainLoop::main().runPending() > 0) {
        }
    }

    FixtureServer files;
    std::shared_ptr<ImClient> device;
    std::shared_ptr<ImClient> phone;

  private:
    std::atomic<int> uploads_{0};
};

}  // namespace parlivo::testing
