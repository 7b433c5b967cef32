#pragma once

#include <atomic>
#include <cstdint>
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
#include "platform/im/ImResourceService.h"
#include "platform/im/ImSession.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/WaitForIdle.h"
#include "tests/support/messaging/MessagingAccounts.h"

namespace parlivo::testing {

// The one-to-one sessions of the tests' two accounts: alice's to bob and bob's to alice.
inline const ImSession kToBob = ImSession::make("bob", ImSessionType::P2P);
inline const ImSession kToAlice = ImSession::make("alice", ImSessionType::P2P);

// The code a call answered with, 0 for none.
inline int codeOf(const std::optional<ImError>& error) {
    return error ? error->code : 0;
}

// A messaging service declared in one go (accounts, friends and aliases, teams), each account's
// token being "<account>-token", and two devices: the application's own client and a second
// phone. `signIn` puts an account on a device and runs the sign-in to its end. Message files
// are uploaded to `files` (on 127.0.0.1), which keeps each upload and answers its address.
// Over a sandbox for the service's own tests (MessagingServiceTest), over ScreenTest for the
// messaging screens (MessagingScreenTest). What the service does is waited for with
// waitForIdle().
template <class Base>
class WithMessagingService : public Base {
  protected:
    void SetUp() override {
        Base::SetUp();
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
        laptop.reset();
        files.stop();
        Base::TearDown();
    }

    static constexpr const char* kUploadPath = "/im/upload";

    static std::string tokenOf(const std::string& account) { return messagingTokenOf(account); }
    static void declare(const std::vector<ImAccountSpec>& accounts,
                        const std::vector<ImTeamEntry>& teams = {}) {
        declareMessaging(accounts, teams);
    }
    // NO when the service refused the sign-in.
    static bool signIn(ImClient& device, const std::string& account) {
        return signInMessaging(device, account);
    }
    // A chat room on the service, named "Room <id>": `creator` (type 1) and `members`, each with
    // its type (2 managers, 0 and -1 fixed members, -2 guests in the room now), in that order;
    // each member's room nickname is "<account> nick".
    static void seedChatroom(const std::string& roomId, const std::string& creator,
                             const std::vector<std::pair<std::string, int>>& members,
                             std::int64_t onlineUserCount = 0) {
        std::vector<ImChatroomMember> records;
        const auto add = [&](const std::string& account, int type) {
            ImChatroomMember member;
            member.roomId = roomId;
            member.userId = account;
            member.roomNickname = account + " nick";
            member.type = type;
            records.push_back(member);
        };
        add(creator, 1);
        for (const auto& [account, type] : members) {
            add(account, type);
        }
        ImLocalService::shared()->chatrooms().putRoom(
            {roomId, "Room " + roomId, creator, {}, {}, onlineUserCount}, records);
    }

    // The contacts and teams of ImContactsFixture, with three clients signed in: alice on the
    // device and on `laptop` (a computer), bob on the phone. NO when a sign-in was refused.
    bool declareContacts() {
        declareMessagingContacts();
        laptop = ImClient::create(kImClientTypeComputer);
        return signIn(*device, "alice") && signIn(*laptop, "alice") && signIn(*phone, "bob");
    }

    FixtureServer files;
    std::shared_ptr<ImClient> device;
    std::shared_ptr<ImClient> phone;
    std::shared_ptr<ImClient> laptop;  // made by declareContacts()

  private:
    std::atomic<int> uploads_{0};
};

// The messaging service's own tests, over a sandbox.
class MessagingServiceTest : public WithMessagingService<SandboxTest> {};

}  // namespace parlivo::testing
