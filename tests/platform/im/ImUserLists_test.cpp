/*
 * Checks the black list and the per-user alert switches of an account, from the change on one
 * client to what other clients, a blocked sender and a relaunched client see of it. Changes go
 * through answerOf, which waits for the completion, so the reads after it see the settled state.
 * Clients share one local service, whose online switch and kept data decide the outcome.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/SingleInstance.h"
#include "platform/im/ImChatService.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImUserService.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

class ImUserListsTest : public testing::MessagingServiceTest {
  protected:
    // Runs one call and returns what its completion received: empty for success, otherwise the
    // error. The answer starts as error -1, so a completion that never runs cannot pass for
    // success. The lambda writes to a local by reference, which is why the wait comes before the
    // return.
    static std::optional<ImError> answerOf(const std::function<void(ImUserService::Completion)>& call) {
        std::optional<ImError> answer = ImError{-1, "not answered"};
        call([&](const std::optional<ImError>& error) { answer = error; });
        testing::waitForIdle();
        return answer;
    }
};

std::vector<std::string> textsFrom(ImClient& client, const std::string& peer) {
    std::vector<std::string> texts;
    for (const auto& message : client.conversationService()->messagesInSession(
             ImSession::make(peer, ImSessionType::P2P), nullptr, 20)) {
        texts.push_back(message->text);
    }
    return texts;
}

// The black list and the alert switches are the account's own, kept by the service: every
// device of the account sees them, a relaunch keeps them, and a blocked account's messages
// never reach the one that blocked it.
TEST_F(ImUserListsTest, BlackListAndAlertsAreTheAccountsOwnAndKept) {
    declare({{"alice"}, {"bob"}, {"carol"}});
    auto laptop = ImClient::create(kImClientTypeComputer);
    ASSERT_TRUE(signIn(*device, "alice"));
    ASSERT_TRUE(signIn(*laptop, "alice"));
    ASSERT_TRUE(signIn(*phone, "bob"));
    // This reference points into the client held by device, so it must not be used after device is
    // reset below.
    auto& alice = *device->userService();
    EXPECT_TRUE(alice.notifyForNewMsg("bob")) << "alerts are on until turned off";

    EXPECT_EQ(answerOf([&](auto done) { alice.addToBlackList("bob", done); }), std::nullopt);
    EXPECT_EQ(answerOf([&](auto done) { alice.updateNotifyStateForUser(false, "carol", done); }),
              std::nullopt);
    EXPECT_TRUE(laptop->userService()->isUserInBlackList("bob"));
    EXPECT_FALSE(laptop->userService()->notifyForNewMsg("carol"));
    EXPECT_FALSE(phone->userService()->isUserInBlackList("bob")) << "bob's own list is empty";
    // The size is asserted before the first entry is indexed.
    ASSERT_EQ(alice.myBlackList().size(), 1u);
    EXPECT_EQ(alice.myBlackList()[0].userId, "bob");

    auto message = std::make_shared<ImMessage>();
    message->text = "hello";
    // The send itself reports no error: the sender is not told of the block, and the message is
    // just missing on alice's side.
    ASSERT_EQ(phone->chatService()->sendMessage(message, ImSession::make("alice", ImSessionType::P2P)),
              std::nullopt);
    testing::waitForIdle();
    EXPECT_TRUE(textsFrom(*device, "bob").empty()) << "a blocked sender's message stays its own";

    // The clients are released before the singletons are reset, so the next client starts with
    // nothing held in memory by the old ones. What it then knows of bob and carol has to come from
    // what was kept.
    laptop.reset();
    device.reset();
    phone.reset();
    resetSingletonsForTesting();
    const auto relaunched = ImClient::instance();
    ASSERT_TRUE(signIn(*relaunched, "alice"));
    EXPECT_TRUE(relaunched->userService()->isUserInBlackList("bob"));
    EXPECT_FALSE(relaunched->userService()->notifyForNewMsg("carol"));
    // Both settings are undone after the relaunch, which shows that restored entries can still be
    // changed.
    EXPECT_EQ(answerOf([&](auto done) { relaunched->userService()->removeFromBlackList("bob", done); }),
              std::nullopt);
    EXPECT_EQ(answerOf([&](auto done) {
                  relaunched->userService()->updateNotifyStateForUser(true, "carol", done);
              }),
              std::nullopt);
    EXPECT_FALSE(relaunched->userService()->isUserInBlackList("bob"));
    EXPECT_TRUE(relaunched->userService()->notifyForNewMsg("carol"));
}

// A change that cannot reach the service changes nothing and says why.
TEST_F(ImUserListsTest, AChangeOfflineOrWithoutAnAccountChangesNothing) {
    declare({{"alice"}, {"bob"}});
    auto& alice = *device->userService();
    // Nobody is signed in yet, and this gives a different code from the offline case below, where
    // the account is signed in.
    EXPECT_EQ(answerOf([&](auto done) { alice.addToBlackList("bob", done); })->code, kImErrorNotSignedIn);
    ASSERT_TRUE(signIn(*device, "alice"));
    ImLocalService::shared()->setOnline(false);
    EXPECT_EQ(answerOf([&](auto done) { alice.addToBlackList("bob", done); })->code, 408);
    EXPECT_EQ(answerOf([&](auto done) { alice.updateNotifyStateForUser(false, "bob", done); })->code, 408);
    // The service is back online before the state is read, so the checks show that the refused
    // changes were not applied later either.
    ImLocalService::shared()->setOnline(true);
    EXPECT_FALSE(alice.isUserInBlackList("bob"));
    EXPECT_TRUE(alice.notifyForNewMsg("bob"));
}

}  // namespace
}  // namespace parlivo
