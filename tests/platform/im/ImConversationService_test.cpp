#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "tests/platform/im/ImRecorders.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/WaitForIdle.h"

namespace parlivo {
namespace {

using testing::ConversationRecorder;
using testing::SystemNotificationRecorder;

const ImSession kBob = ImSession::make("bob", ImSessionType::P2P);
const ImSession kTeam = ImSession::make("team-7", ImSessionType::Team);

class ImUnreadCountTest : public testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        // Made in the test's own sandbox: made with the fixture, they would take the folders of
        // the test before, removed by then, and leave them behind.
        service = ImLocalService::shared();
        client = ImClient::instance();
        service->registerAccount("alice", "alice-token");
        client->conversationService()->addObserver(conversations);
        client->systemNotificationService()->addObserver(notifications);
        client->loginService()->login("alice", "alice-token", nullptr);
        testing::waitForIdle();
    }

    std::shared_ptr<ImLocalService> service;
    std::shared_ptr<ImClient> client;
    std::shared_ptr<ConversationRecorder> conversations = std::make_shared<ConversationRecorder>();
    std::shared_ptr<SystemNotificationRecorder> notifications =
        std::make_shared<SystemNotificationRecorder>();
};

TEST_F(ImUnreadCountTest, ConversationChangesReachObserversWithTheNewTotal) {
    service->setRecentSessionUnreadCount("alice", kBob, 2);
    service->setRecentSessionUnreadCount("alice", kTeam, 3);
    service->setRecentSessionUnreadCount("alice", kBob, 1);
    EXPECT_TRUE(conversations->calls.empty())
        << "observers are called from the main loop, not inside the change";
    testing::waitForIdle();
    service->removeRecentSession("alice", kTeam);
    service->removeRecentSession("alice", kTeam);  // no longer listed: nothing to tell
    testing::waitForIdle();

    EXPECT_EQ(conversations->calls,
              (std::vector<std::string>{"add bob 2 total 2", "add team-7 3 total 5", "update bob 1 total 4",
                                        "remove team-7 total 1"}));
    EXPECT_TRUE(conversations->allOnMainThread);
    EXPECT_EQ(client->conversationService()->allUnreadCount(), 1);
}

TEST_F(ImUnreadCountTest, DeletingMessagesClearsTheirUnreadCountOnThisDevice) {
    service->setRecentSessionUnreadCount("alice", kBob, 2);
    service->setRecentSessionUnreadCount("alice", kTeam, 3);
    testing::waitForIdle();
    conversations->calls.clear();

    client->conversationService()->deleteAllMessagesInSession(kTeam);
    testing::waitForIdle();
    EXPECT_EQ(client->conversationService()->allUnreadCount(), 2);
    client->conversationService()->deleteAllMessages();
    testing::waitForIdle();
    EXPECT_EQ(client->conversationService()->allUnreadCount(), 0);
    EXPECT_EQ(client->conversationService()->allRecentSessions().size(), 2u) << "emptied, still listed";
    EXPECT_EQ(conversations->calls, (std::vector<std::string>{"deleted in team-7", "all deleted"}));

    client->conversationService()->deleteAllMessages({.removeSession = true});
    testing::waitForIdle();
    EXPECT_TRUE(client->conversationService()->allRecentSessions().empty());
    EXPECT_EQ(conversations->calls.back(), "all deleted");
}

TEST_F(ImUnreadCountTest, SystemNotificationCountReachesObservers) {
    service->setSystemNotificationUnreadCount("alice", 4);
    testing::waitForIdle();
    EXPECT_EQ(notifications->calls, (std::vector<std::string>{"count 4"}));
    EXPECT_TRUE(notifications->allOnMainThread);
    EXPECT_EQ(client->systemNotificationService()->allUnreadCount(), 4);
}

TEST_F(ImUnreadCountTest, CountsBelongToTheSignedInAccountOnly) {
    service->registerAccount("carol", "carol-token");
    service->setRecentSessionUnreadCount("carol", kBob, 9);
    service->setSystemNotificationUnreadCount("carol", 9);
    testing::waitForIdle();
    EXPECT_TRUE(conversations->calls.empty());
    EXPECT_TRUE(notifications->calls.empty());
    EXPECT_EQ(client->conversationService()->allUnreadCount(), 0);

    service->setRecentSessionUnreadCount("alice", kBob, 2);
    service->setSystemNotificationUnreadCount("alice", 1);
    client->loginService()->logout(nullptr);
    testing::waitForIdle();
    EXPECT_EQ(client->conversationService()->allUnreadCount(), 0) << "signed out";
    EXPECT_EQ(client->systemNotificationService()->allUnreadCount(), 0);
    EXPECT_TRUE(client->conversationService()->allRecentSessions().empty());
}

TEST_F(ImUnreadCountTest, AnObserverThatDiesBeforeDeliveryIsSkipped) {
    auto shortLived = std::make_shared<ConversationRecorder>();
    client->conversationService()->addObserver(shortLived);
    service->setRecentSessionUnreadCount("alice", kBob, 2);
    shortLived.reset();
    client->conversationService()->removeObserver(conversations.get());
    testing::waitForIdle();
    EXPECT_TRUE(conversations->calls.empty());
}

}  // namespace
}  // namespace parlivo
