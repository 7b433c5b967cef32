/*
 * Signs alice in on one device and bob on another, sends custom notifications from alice, and
 * reads what reached bob from a recorder attached to his phone. Typing notices are checked for
 * their spacing and for the chats that get none, text notices for delivery at bob's next sign-in.
 * Sending is asynchronous, so the tests wait for idle before they count.
 */
#include "messaging/chat/KOVACustomSysNotificationSender.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/im/ImRecorders.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

const ImSession kBob = ImSession::make("bob", ImSessionType::P2P);

class KOVACustomSysNotificationSenderTest : public testing::MessagingServiceTest {
  protected:
    void SetUp() override {
        MessagingServiceTest::SetUp();
        declare({{"alice"}, {"bob"}, {"carol"}},
                {{"class-1", "Class One", 1, "alice", {"alice", "bob", "carol"}}});
        ASSERT_TRUE(signIn(*device, "alice"));
        ASSERT_TRUE(signIn(*phone, "bob"));
        // The recorder stays attached through bob's later logout and sign-in, which is how the
        // offline test sees what arrives on his return.
        phone->systemNotificationService()->addObserver(bobNotices);
    }

    std::shared_ptr<testing::SystemNotificationRecorder> bobNotices =
        std::make_shared<testing::SystemNotificationRecorder>();
    KOVACustomSysNotificationSender sender;
};

TEST_F(KOVACustomSysNotificationSenderTest, TypingNoticesAreSpacedMoreThanThreeSecondsFromTheLastSent) {
    // Seconds after the first keystroke, and whether that keystroke sends a notice.
    const std::pair<double, bool> keystrokes[] = {{0, true},   {1, false},   {3.0, false},
                                                  {3.1, true}, {5.0, false}, {6.2, true}};
    double at = 0;
    int sent = 0;
    for (const auto& [time, sends] : keystrokes) {
        clock().advance(time - at);
        at = time;
        sender.sendTypingState(kBob);
        testing::waitForIdle();
        sent += sends ? 1 : 0;
        EXPECT_EQ(bobNotices->custom.size(), static_cast<std::size_t>(sent)) << "at " << time;
    }
    EXPECT_EQ(bobNotices->custom.back().content, R"({"id":1})");
    EXPECT_EQ(bobNotices->custom.back().sender, "alice");
    EXPECT_TRUE(bobNotices->custom.back().apnsContent.empty());
}

TEST_F(KOVACustomSysNotificationSenderTest, NoTypingNoticeInATeamOrToOneself) {
    sender.sendTypingState(ImSession::make("class-1", ImSessionType::Team));
    sender.sendTypingState(ImSession::make("alice", ImSessionType::P2P));
    testing::waitForIdle();
    // A refused notice leaves no time behind, so it cannot delay a later one.
    EXPECT_FALSE(sender.lastTime());
    EXPECT_TRUE(bobNotices->custom.empty());
}

TEST_F(KOVACustomSysNotificationSenderTest, ATextNoticeWaitsForAnOfflineReceiverATypingNoticeDoesNot) {
    phone->loginService()->logout(nullptr);
    testing::waitForIdle();
    sender.sendTypingState(kBob);
    sender.sendCustomContent_toSession(std::nullopt, kBob);
    sender.sendCustomContent_toSession("", kBob);
    sender.sendCustomContent_toSession("明天交作业", ImSession::make("class-1", ImSessionType::Team));
    testing::waitForIdle();
    EXPECT_TRUE(bobNotices->custom.empty());

    ASSERT_TRUE(signIn(*phone, "bob"));
    // Four calls, two arrivals: the typing notice is not kept for an offline bob, and an absent
    // content, unlike an empty one, yields no notice.
    ASSERT_EQ(bobNotices->custom.size(), 2U);
    EXPECT_EQ(bobNotices->custom[0].content, R"({"id":2,"content":""})");
    EXPECT_EQ(bobNotices->custom[1].content, R"({"id":2,"content":"明天交作业"})");
    EXPECT_EQ(bobNotices->custom[1].apnsContent, "明天交作业");
    EXPECT_FALSE(bobNotices->custom[1].sendToOnlineUsersOnly);

    phone->loginService()->logout(nullptr);
    testing::waitForIdle();
    ASSERT_TRUE(signIn(*phone, "bob"));
    EXPECT_EQ(bobNotices->custom.size(), 2U) << "delivered once";
}

}  // namespace
}  // namespace parlivo
