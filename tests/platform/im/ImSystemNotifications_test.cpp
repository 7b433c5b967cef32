/*
 * Follows friend requests from alice's client through the messaging service to the system
 * notifications of bob's two clients. A request is sent with request(), which waits until the work
 * is done. The tests then look in two places: the recorders, which list the observer calls in the
 * order they came, and fetchSystemNotifications, which reads the account's stored list newest
 * first. Reading, deleting and unread counts belong to the account, so a change made on the phone
 * is checked on the desktop too.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "tests/platform/im/ImRecorders.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {
namespace {

using testing::SystemNotificationRecorder;

// Alice on the device asks friends of bob, who is signed in on the phone and on a desktop.
class ImSystemNotificationsTest : public testing::MessagingServiceTest {
  protected:
    // The base sets up first, because the device and phone used here come from it. Observers are
    // added after the sign-ins, so the recorders hold nothing from those.
    void SetUp() override {
        MessagingServiceTest::SetUp();
        declare({{"alice"}, {"bob"}, {"carol"}});
        desktop = ImClient::create(kImClientTypeComputer);
        ASSERT_TRUE(signIn(*device, "alice"));
        ASSERT_TRUE(signIn(*phone, "bob"));
        ASSERT_TRUE(signIn(*desktop, "bob"));
        phone->systemNotificationService()->addObserver(onPhone);
        desktop->systemNotificationService()->addObserver(onDesktop);
    }
    void TearDown() override {
        desktop.reset();
        MessagingServiceTest::TearDown();
    }

    // No completion is passed, so a refusal shows only in what bob's clients did not receive.
    // Waiting for idle lets the notification and its count reach the observers before the test
    // goes on.
    void request(const std::string& message, int operation = ImUserOperationRequest) {
        device->userService()->requestFriend({"bob", operation, message}, nullptr);
        testing::waitForIdle();
    }

    static std::vector<std::string> postscripts(const std::vector<ImSystemNotification>& page) {
        std::vector<std::string> texts;
        for (const auto& each : page) {
            texts.push_back(each.postscript);
        }
        return texts;
    }

    std::shared_ptr<ImClient> desktop;
    std::shared_ptr<SystemNotificationRecorder> onPhone = std::make_shared<SystemNotificationRecorder>();
    std::shared_ptr<SystemNotificationRecorder> onDesktop = std::make_shared<SystemNotificationRecorder>();
};

TEST_F(ImSystemNotificationsTest, AFriendRequestReachesEveryDeviceOfThePeerAndKeepsWhatWasAsked) {
    request("hi, I'm Alice");
    request("", ImUserOperationAdd);

    // Each request gives two calls, the notification and then the new unread count. Asking and
    // adding produce the same line; only the attachment's operationType, checked below, tells them
    // apart.
    const std::vector<std::string> heard{"system 5 from alice", "count 1", "system 5 from alice", "count 2"};
    EXPECT_EQ(onPhone->calls, heard);
    EXPECT_EQ(onDesktop->calls, heard);
    EXPECT_TRUE(onPhone->allOnMainThread);
    EXPECT_EQ(device->systemNotificationService()->allUnreadCount(), 0) << "the asking side gets none";

    const auto page = phone->systemNotificationService()->fetchSystemNotifications(std::nullopt, 20);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].attachment.operationType, ImUserAddOperationAdd) << "newest first";
    EXPECT_EQ(page[1].type, ImSystemNotificationTypeFriendAdd);
    EXPECT_EQ(page[1].sourceID, "alice");
    EXPECT_EQ(page[1].targetID, "bob");
    EXPECT_EQ(page[1].postscript, "hi, I'm Alice");
    EXPECT_EQ(page[1].attachment.operationType, ImUserAddOperationRequest);
    EXPECT_FALSE(page[1].read);
    EXPECT_EQ(page[1].handleStatus, 0);
}

TEST_F(ImSystemNotificationsTest, ARefusedRequestMakesNoNotification) {
    device->userService()->setRequestError(ImError{kImErrorNotConnected, "offline"});
    request("hello");
    EXPECT_TRUE(onPhone->calls.empty());
    EXPECT_EQ(phone->systemNotificationService()->allUnreadCount(), 0);
}

TEST_F(ImSystemNotificationsTest, PagesRunFromTheReferenceWithoutRepeatsOrGaps) {
    for (const auto* text : {"1", "2", "3", "4", "5"}) {
        request(text);
    }
    auto& notifications = *phone->systemNotificationService();
    const auto first = notifications.fetchSystemNotifications(std::nullopt, 2);
    // The reference itself is left out: after the page 5, 4 the next one starts at 3. With five
    // entries and a limit of 2 the third page holds only 1, and nothing comes after the oldest.
    const auto second = notifications.fetchSystemNotifications(first.back(), 2);
    const auto last = notifications.fetchSystemNotifications(second.back(), 2);
    EXPECT_EQ(postscripts(first), (std::vector<std::string>{"5", "4"}));
    EXPECT_EQ(postscripts(second), (std::vector<std::string>{"3", "2"}));
    EXPECT_EQ(postscripts(last), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(notifications.fetchSystemNotifications(last.back(), 2).empty());
}

TEST_F(ImSystemNotificationsTest, DeletingClearingAndMarkingReadChangeTheAccountOnEveryDevice) {
    request("1");
    request("2");
    request("3");
    // Drops the lines of the three requests, so the list compared at the end starts with the
    // deletion.
    onDesktop->calls.clear();
    auto& notifications = *phone->systemNotificationService();

    const auto newest = notifications.fetchSystemNotifications(std::nullopt, 1);
    notifications.deleteNotification(newest.front());
    testing::waitForIdle();
    EXPECT_EQ(postscripts(desktop->systemNotificationService()->fetchSystemNotifications(std::nullopt, 20)),
              (std::vector<std::string>{"2", "1"}));

    notifications.markAllNotificationsAsRead();
    testing::waitForIdle();
    EXPECT_EQ(desktop->systemNotificationService()->allUnreadCount(), 0);
    EXPECT_TRUE(notifications.fetchSystemNotifications(std::nullopt, 20).front().read);

    request("4");
    notifications.deleteAllNotifications();
    testing::waitForIdle();
    EXPECT_TRUE(notifications.fetchSystemNotifications(std::nullopt, 20).empty());
    // In order: deleting "3" leaves 2 unread, marking all read gives 0, request "4" brings its
    // notification and a count of 1, and deleting everything gives 0 again.
    EXPECT_EQ(onDesktop->calls,
              (std::vector<std::string>{"count 2", "count 0", "system 5 from alice", "count 1", "count 0"}));
}

TEST_F(ImSystemNotificationsTest, NotificationsBelongToTheirAccountAndOutliveTheService) {
    request("kept");
    // Signing in as carol on a client that held bob's account must switch the list, not add to it.
    ASSERT_TRUE(signIn(*desktop, "carol"));
    EXPECT_TRUE(desktop->systemNotificationService()->fetchSystemNotifications(std::nullopt, 20).empty());
    EXPECT_EQ(desktop->systemNotificationService()->allUnreadCount(), 0);

    phone->loginService()->logout(nullptr);
    testing::waitForIdle();
    EXPECT_TRUE(phone->systemNotificationService()->fetchSystemNotifications(std::nullopt, 20).empty())
        << "signed out";

    device.reset();
    phone.reset();
    desktop.reset();
    // With the clients let go and the singletons reset, the next client stands for a relaunch, and
    // what bob finds on it must have been stored.
    resetSingletonsForTesting();
    auto relaunched = ImClient::instance();
    ASSERT_TRUE(signIn(*relaunched, "bob"));
    EXPECT_EQ(
        postscripts(relaunched->systemNotificationService()->fetchSystemNotifications(std::nullopt, 20)),
        (std::vector<std::string>{"kept"}));
    // The unread state is stored with the notification, as nothing marked it read before the
    // relaunch.
    EXPECT_EQ(relaunched->systemNotificationService()->allUnreadCount(), 1);
}

}  // namespace
}  // namespace parlivo
