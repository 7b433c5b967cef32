// The application-wide handler of incoming messaging events: which custom notifications are
// kept and counted.
#include "messaging/KOVANotificationCenter.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "messaging/KOVACustomNotificationDB.h"
#include "messaging/KOVAServiceManager.h"
#include "tests/support/MessagingServiceTest.h"
#include "tests/support/NotificationSpy.h"

namespace parlivo {
namespace {

// Two clients share one messaging service: Alice on the device, whose incoming events are under
// test, and Bob on the phone as the sender. The accounts are declared before either signs in.
// KOVAServiceManager is not started here, because running without it is a case of its own.
class KOVANotificationCenterTest : public testing::MessagingServiceTest {
  protected:
    void SetUp() override {
        MessagingServiceTest::SetUp();
        declare({{"alice"}, {"bob"}});
        ASSERT_TRUE(signIn(*device, "alice"));
        ASSERT_TRUE(signIn(*phone, "bob"));
        KOVANotificationCenter::sharedCenter()->start();
    }

    // Bob's phone sends the content to Alice's device.
    void sendToAlice(const std::string& content, bool onlineOnly, bool counted) {
        // Delivery is driven to its end before this returns, so a test can check rows and posts
        // right after the call.
        ImCustomSystemNotification notification;
        notification.content = content;
        notification.sendToOnlineUsersOnly = onlineOnly;
        notification.setting.shouldBeCounted = counted;
        phone->systemNotificationService()->sendCustomNotification(
            notification, ImSession::make("alice", ImSessionType::P2P), nullptr);
        runMessaging();
    }
    // The fetch stops at 50 rows, so the count holds only below that; the cases here keep two at
    // most.
    static std::size_t storedRows() {
        return KOVACustomNotificationDB::sharedInstance()->fetchNotifications_limit(std::nullopt, 50).size();
    }
};

TEST_F(KOVANotificationCenterTest, ATextNoticeIsKeptUnlessForOnlineUsersAndCountedWhenItCounts) {
    KOVAServiceManager::sharedManager()->start();
    const std::string notice = R"({"id": 2, "content": "明天交作业"})";
    struct Case {
        const char* what;
        std::string content;
        bool onlineOnly;
        bool counted;
        std::size_t rows;
        int countPosts;
    };
    // Keeping and counting are independent, as the first three cases show with the same notice.
    // The last four neither store nor post, since their content is not a JSON object with id 2.
    const Case cases[] = {
        {"kept and counted", notice, false, true, 1, 1},
        {"for online users only: counted, not kept", notice, true, true, 0, 1},
        {"not counted: kept silently", notice, false, false, 1, 0},
        {"not JSON", "明天交作业", false, true, 0, 0},
        {"a JSON list", "[2]", false, true, 0, 0},
        {"a typing notice", R"({"id": 1})", false, true, 0, 0},
        {"no id", R"({"content": "x"})", false, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows pile up over the cases, so each one checks the difference, whereas the spy is new
        // and starts at zero.
        const auto before = storedRows();
        testing::NotificationSpy changed(kKOVACustomNotificationCountChanged);
        sendToAlice(c.content, c.onlineOnly, c.counted);
        EXPECT_EQ(storedRows() - before, c.rows);
        EXPECT_EQ(changed.count(), c.countPosts);
    }
}

TEST_F(KOVANotificationCenterTest, WithoutTheAccountsServicesANoticeIsCountedButNotKept) {
    testing::NotificationSpy changed(kKOVACustomNotificationCountChanged);
    sendToAlice(R"({"id": 2, "content": "hi"})", false, true);
    EXPECT_EQ(changed.count(), 1);
    // The manager starts only after the notice has arrived, which shows that the notice is not
    // stored belatedly.
    KOVAServiceManager::sharedManager()->start();
    EXPECT_EQ(storedRows(), 0u);
}

}  // namespace
}  // namespace parlivo
