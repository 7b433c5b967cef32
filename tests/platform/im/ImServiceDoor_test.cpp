// The one door each way between a client and the service: what a client asks goes through
// ImServiceRequests by account, and the service reaches a client only by telling it
// (ImClientNotices); the client keeps what it is told in its own store. A recording client,
// with no store at all, shows what the service tells.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImLoginObserver.h"
#include "tests/platform/im/ImRecorders.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;

// A device of one account, signed in, that writes down each notice as a line.
class RecordingClient : public ImClientNotices {
  public:
    explicit RecordingClient(std::string account) : account_(std::move(account)) {}

    std::vector<std::string> heard;

    std::string currentAccount() const override { return account_; }
    bool isSignedIn() const override { return true; }
    double signedInAt() const override { return 0; }
    bool isInChatroom(const std::string&, const std::string&) const override { return false; }
    bool isInCall(std::uint64_t) const override { return false; }
    bool hasRtsSession(const std::string&) const override { return false; }
    void kicked(int reason, int clientType) override {
        note("kicked " + std::to_string(reason) + " by " + std::to_string(clientType));
    }
    void loginClientsChanged() override { note("login clients changed"); }
    void connectionChanged(bool online) override { note(online ? "online" : "offline"); }
    void catchUp(const std::string& account, const std::vector<ImCloudMessage>& messages) override {
        std::string texts;
        for (const auto& each : messages) {
            const auto message = ImMessage::decode(each.message);
            texts += " " + (message ? message->text : "?");
        }
        note("catch up " + account + ":" + texts);
    }
    void messageKept(const std::string& account, std::int64_t serial) override {
        note("kept " + account + " " + std::to_string(serial > 0));
    }
    void receiptsArrived(const std::string& account, const std::vector<ImMessageReceipt>& receipts) override {
        note("receipts " + account + " " + std::to_string(receipts.size()));
    }
    void unreadCountSet(const std::string& account, const ImSession& session,
                        std::int64_t unreadCount) override {
        note("unread " + account + " " + session.sessionId + " " + std::to_string(unreadCount));
    }
    void recentSessionRemoved(const ImSession& session) override { note("removed " + session.sessionId); }
    void messagesCleared(const std::optional<ImSession>& session) override {
        note("cleared " + (session ? session->sessionId : "all"));
    }
    void customNotificationArrived(const ImCustomSystemNotification& notification) override {
        note("custom " + notification.content);
    }
    void systemNotificationArrived(const ImSystemNotification& notification) override {
        note("system " + std::to_string(notification.type) + " from " + notification.sourceID);
    }
    void systemNotificationCountChanged(std::int64_t unreadCount) override {
        note("system count " + std::to_string(unreadCount));
    }
    void userInfoChanged(const ImUser& user) override { note("user " + user.userId); }
    void friendChanged(const ImUser& user) override { note("friend " + user.userId); }
    void blackListChanged() override { note("black list"); }
    void teamChanged(ImTeamChange, const ImTeam& team) override { note("team " + team.teamId); }
    void chatroomMessage(const std::shared_ptr<ImMessage>&) override { note("room message"); }
    void chatroomKicked(const std::string& roomId, int) override { note("out of " + roomId); }
    void callRinging(std::uint64_t, const std::string& caller, int, const std::string&) override {
        note("call from " + caller);
    }
    void callAnsweredElsewhere(std::uint64_t, bool) override { note("call answered elsewhere"); }
    void callAnswered(std::uint64_t, const std::string& callee, bool) override {
        note("call answered " + callee);
    }
    void callConnected(std::uint64_t) override { note("call connected"); }
    void callLeft(std::uint64_t) override { note("call left"); }
    void callControl(std::uint64_t, const std::string&, int) override { note("call control"); }
    void callHungUp(std::uint64_t, const std::string&) override { note("call hung up"); }
    void callDropped(std::uint64_t) override { note("call dropped"); }
    void callFrame(const ImVideoFrame&, const std::string&) override { note("call frame"); }
    void rtsRequested(const std::string&, const std::string& caller, int, const std::string&, bool) override {
        note("session from " + caller);
    }
    void rtsAnsweredElsewhere(const std::string&, bool) override { note("session answered elsewhere"); }
    void rtsAnswered(const std::string&, const std::string&, bool) override { note("session answered"); }
    void rtsConnected(const std::string&) override { note("session connected"); }
    void rtsLeft(const std::string&) override { note("session left"); }
    void rtsTerminated(const std::string&, const std::string&) override { note("session ended"); }
    void rtsData(const std::string&, const Data&, const std::string&, int) override { note("session data"); }
    void rtsControl(const std::string&, const std::string&, const std::string&) override {
        note("session control");
    }

  private:
    void note(std::string line) { heard.push_back(std::move(line)); }

    const std::string account_;
};

// Alice on the device; bob's only devices are recording ones.
class ImServiceDoorTest : public testing::MessagingServiceTest {
  protected:
    void SetUp() override {
        MessagingServiceTest::SetUp();
        declare({{"alice"}, {"bob"}});
        ASSERT_TRUE(signIn(*device, "alice"));
    }

    // A recording device of bob's, connected as `clientId` of `clientType`.
    std::shared_ptr<RecordingClient> connectBob(const std::string& clientId, int clientType) {
        auto bob = std::make_shared<RecordingClient>("bob");
        ImLocalService::shared()->connect(bob, clientId, clientType);
        return bob;
    }

    // What a client may ask of this test's service.
    static ImServiceRequests& service() { return *ImLocalService::shared()->requests(); }
};

// A device that signs in is told what it lacks; the service never reads or writes its store:
// the device says how far it has caught up.
TEST_F(ImServiceDoorTest, ADeviceThatSignsInIsToldWhatItLacksSinceTheSerialItGives) {
    for (const auto* text : {"one", "two"}) {
        auto message = std::make_shared<ImMessage>();
        message->text = text;
        ASSERT_EQ(device->chatService()->sendMessage(message, testing::kToBob), std::nullopt);
        ASSERT_TRUE(testing::waitForIdle());
    }
    const auto bob = connectBob("bob-phone", kImClientTypeMobile);
    service().signedIn("bob", "bob-phone", kImClientTypeMobile, 0);
    EXPECT_THAT(bob->heard, ElementsAre("catch up bob: one two", "receipts bob 0"));
}

// A second device of the same kind signing in signs the first out; the account's other kinds of
// device hear that the list of devices changed.
TEST_F(ImServiceDoorTest, TheServiceTellsTheOtherDevicesOfASignInAndKicksTheOneOfTheSameKind) {
    const auto phone1 = connectBob("bob-phone-1", kImClientTypeMobile);
    const auto laptop = connectBob("bob-laptop", kImClientTypeComputer);
    const auto phone2 = connectBob("bob-phone-2", kImClientTypeOtherMobile);
    service().signedIn("bob", "bob-phone-2", kImClientTypeOtherMobile, 0);

    EXPECT_THAT(phone1->heard, ElementsAre("kicked " + std::to_string(kImKickReasonByOtherClientLogin) +
                                               " by " + std::to_string(kImClientTypeOtherMobile),
                                           "login clients changed"));
    EXPECT_THAT(laptop->heard, ElementsAre("login clients changed"));
    EXPECT_THAT(phone2->heard, ElementsAre("catch up bob:", "receipts bob 0"));
}

// The sending device is told the serial its copy was kept under (it keeps it in its own store);
// the receivers are told the message.
TEST_F(ImServiceDoorTest, TheSendingDeviceHearsItsCopyWasKeptAndTheOthersHearTheMessage) {
    const auto sending = connectBob("bob-phone", kImClientTypeMobile);
    const auto other = connectBob("bob-laptop", kImClientTypeComputer);
    auto recorder = std::make_shared<testing::ChatRecorder>();
    device->chatService()->addObserver(recorder);

    ImMessage message;
    message.messageId = "m-1";
    message.from = "bob";
    message.text = "hello alice";
    message.session = ImSession::make("alice", ImSessionType::P2P);
    ASSERT_EQ(service().sendMessage("bob", "bob-phone", message), std::nullopt);

    EXPECT_THAT(sending->heard, ElementsAre("kept bob 1"));
    EXPECT_THAT(other->heard, ElementsAre("catch up bob: hello alice"));
    ASSERT_TRUE(testing::waitForIdle());
    ASSERT_EQ(recorder->received.size(), 1u);
    EXPECT_EQ(recorder->received[0]->text, "hello alice");
}

// What a test tells the service of an account reaches the account's devices as notices: the
// devices change their own stores.
TEST_F(ImServiceDoorTest, ATestsChangesReachTheAccountsDevicesAsNotices) {
    const auto bob = connectBob("bob-phone", kImClientTypeMobile);
    auto& local = *ImLocalService::shared();
    local.setRecentSessionUnreadCount("bob", testing::kToAlice, 3);
    local.removeRecentSession("bob", testing::kToAlice);
    local.deleteAllMessagesInSession("bob", testing::kToAlice);
    local.deleteAllMessages("bob");
    local.kickAccount("bob", kImKickReasonByServer, kImClientTypeComputer);
    local.setOnline(false);
    EXPECT_THAT(bob->heard, ElementsAre("unread bob alice 3", "removed alice", "cleared alice", "cleared all",
                                        "kicked " + std::to_string(kImKickReasonByServer) + " by " +
                                            std::to_string(kImClientTypeComputer),
                                        "offline"));
}

}  // namespace
}  // namespace parlivo
