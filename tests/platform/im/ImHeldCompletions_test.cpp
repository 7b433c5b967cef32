// Every service of a client can hold its completions (a test's late answer): what the call does
// in the service happens meanwhile, and the completions come when released, in order.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;

// Alice on the device, bob on the phone; the team "t1" is alice's, with bob; bob's chat room
// "r1" is open to guests.
class ImHeldCompletionsTest : public testing::MessagingServiceTest {
  protected:
    void SetUp() override {
        MessagingServiceTest::SetUp();
        declare({{"alice"}, {"bob"}}, {{"t1", "Team One", 1, "alice", {"alice", "bob"}}});
        seedChatroom("r1", "bob", {});
        ASSERT_TRUE(signIn(*device, "alice"));
        ASSERT_TRUE(signIn(*phone, "bob"));
    }
};

// Each case: the service of the device whose completions are held, and a call of it whose
// completion runs `done`.
struct HeldCase {
    const char* name;
    std::function<ImClientService&(ImClient&)> service;
    std::function<void(ImClient&, std::function<void()> done)> call;
};

std::vector<HeldCase> heldCases() {
    return {
        {"login", [](ImClient& c) -> ImClientService& { return *c.loginService(); },
         [](ImClient& c, auto done) {
             c.loginService()->kickOtherClient({}, [done](const auto&) { done(); });
         }},
        {"chat", [](ImClient& c) -> ImClientService& { return *c.chatService(); },
         [](ImClient& c, auto done) {
             c.chatService()->sendMessageReceipt({}, [done](const auto&) { done(); });
         }},
        {"conversations", [](ImClient& c) -> ImClientService& { return *c.conversationService(); },
         [](ImClient& c, auto done) {
             c.conversationService()->fetchMessageHistory(testing::kToBob, {},
                                                          [done](const auto&, const auto&) { done(); });
         }},
        {"search", [](ImClient& c) -> ImClientService& { return *c.conversationService(); },
         [](ImClient& c, auto done) {
             c.conversationService()->searchMessages(testing::kToBob, {},
                                                     [done](const auto&, const auto&) { done(); });
         }},
        {"system notifications",
         [](ImClient& c) -> ImClientService& { return *c.systemNotificationService(); },
         [](ImClient& c, auto done) {
             c.systemNotificationService()->sendCustomNotification({}, testing::kToBob,
                                                                   [done](const auto&) { done(); });
         }},
        {"users", [](ImClient& c) -> ImClientService& { return *c.userService(); },
         [](ImClient& c, auto done) {
             c.userService()->fetchUserInfos({"bob"}, [done](const auto&, const auto&) { done(); });
         }},
        {"teams", [](ImClient& c) -> ImClientService& { return *c.teamService(); },
         [](ImClient& c, auto done) {
             c.teamService()->fetchTeamInfo("t1", [done](const auto&, const auto&) { done(); });
         }},
        {"chat rooms", [](ImClient& c) -> ImClientService& { return *c.chatroomService(); },
         [](ImClient& c, auto done) {
             c.chatroomService()->enterChatroom({"r1", "", ""},
                                                [done](const auto&, const auto&, const auto&) { done(); });
         }},
        {"push", [](ImClient& c) -> ImClientService& { return *c.pushService(); },
         [](ImClient& c, auto done) { c.pushService()->updateSetting({}, [done](const auto&) { done(); }); }},
        {"media", [](ImClient& c) -> ImClientService& { return *c.mediaService(); },
         [](ImClient& c, auto done) {
             c.mediaService()->transAudioToText({"http://127.0.0.1/a.aac"},
                                                [done](const auto&, const auto&) { done(); });
         }},
        {"resources", [](ImClient& c) -> ImClientService& { return *c.resourceService(); },
         [](ImClient& c, auto done) {
             c.resourceService()->upload("/no/such/file.jpg", [done](const auto&, const auto&) { done(); });
         }},
        {"calls", [](ImClient& c) -> ImClientService& { return *c.netCallService(); },
         [](ImClient& c, auto done) {
             c.netCallService()->start({"bob"}, ImNetCallTypeAudio, {},
                                       [done](const auto&, auto) { done(); });
         }},
        {"real-time sessions", [](ImClient& c) -> ImClientService& { return *c.rtsService(); },
         [](ImClient& c, auto done) {
             c.rtsService()->request("bob", ImRtsServiceTypeData, {},
                                     [done](const auto&, const auto&) { done(); });
         }},
    };
}

TEST_F(ImHeldCompletionsTest, EveryServiceKeepsItsCompletionsUntilReleased) {
    for (const auto& c : heldCases()) {
        SCOPED_TRACE(c.name);
        c.service(*device).holdCompletions();
        const auto answered = std::make_shared<int>(0);
        c.call(*device, [answered] { ++*answered; });
        ASSERT_TRUE(testing::waitForIdle());
        EXPECT_EQ(*answered, 0) << "answered while held";

        c.service(*device).releaseCompletions();
        ASSERT_TRUE(testing::waitForIdle());
        EXPECT_EQ(*answered, 1);

        // Released, the service answers at once again.
        c.call(*device, [answered] { ++*answered; });
        ASSERT_TRUE(testing::waitForIdle());
        EXPECT_EQ(*answered, 2);
    }
}

// Holding one service holds none of the others, nor another device's same service.
TEST_F(ImHeldCompletionsTest, AHoldIsOneServiceOfOneDevice) {
    device->teamService()->holdCompletions();
    std::vector<std::string> answered;
    device->teamService()->fetchTeamInfo("t1",
                                         [&](const auto&, const auto&) { answered.push_back("teams"); });
    device->pushService()->updateSetting({}, [&](const auto&) { answered.push_back("push"); });
    phone->teamService()->fetchTeamInfo("t1", [&](const auto&, const auto&) { answered.push_back("phone"); });
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_THAT(answered, ElementsAre("push", "phone"));

    device->teamService()->releaseCompletions();
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_THAT(answered, ElementsAre("push", "phone", "teams"));
}

// The service does what the call asks while its answer is held; the answers then come in the
// order of the calls, each with its own outcome.
TEST_F(ImHeldCompletionsTest, TheCallTakesEffectAtOnceAndTheAnswersComeInOrder) {
    auto& teams = *device->teamService();
    teams.holdCompletions();
    std::vector<std::string> answered;
    teams.updateTeamName("Renamed", "t1", [&](const auto& error) {
        answered.push_back("rename " + std::to_string(testing::codeOf(error)));
    });
    teams.updateTeamName("Again", "gone", [&](const auto& error) {
        answered.push_back("gone " + std::to_string(testing::codeOf(error)));
    });
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(ImLocalService::shared()->team("t1")->teamName, "Renamed");
    EXPECT_TRUE(answered.empty());

    teams.releaseCompletions();
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_THAT(answered, ElementsAre("rename 0", "gone 803"));
}

}  // namespace
}  // namespace parlivo
