/*
 * Exercises the life cycle of per-account services: none before start(), one instance per class
 * while the manager runs, none again after destory(). Two small service classes are declared here,
 * one of which adds what it hears to shared counters that SetUp clears. Application events are
 * posted through the default notification center and must reach the services that are live at that
 * time.
 */
#include "messaging/managers/KOVAServiceManager.h"

#include <memory>

#include <gtest/gtest.h>

#include "messaging/managers/KOVAService.h"
#include "platform/core/NotificationCenter.h"
#include "platform/im/ImClient.h"
#include "platform/ui/Application.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

// What the per-account test services heard, over all their instances.
struct Heard {
    int cleaned = 0;
    int background = 0;
    int terminate = 0;
};
// Kept outside the service because instances are replaced during a test while the totals have to
// carry on.
Heard heard;

class RecordingService : public KOVAService<RecordingService> {
  public:
    void onCleanData() override { ++heard.cleaned; }
    void onEnterBackground() override { ++heard.background; }
    void onAppWillTerminate() override { ++heard.terminate; }
};

class SilentService : public KOVAService<SilentService> {};

class KOVAServiceManagerTest : public testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        // The counters outlive a single test, so they are cleared before each one.
        heard = {};
        ImClient::instance()->loginService()->autoLogin("alice", "alice-token");
    }
};

TEST_F(KOVAServiceManagerTest, NoServiceExistsBeforeStart) {
    EXPECT_EQ(RecordingService::sharedInstance(), nullptr);
}

TEST_F(KOVAServiceManagerTest, OneInstancePerClassUntilDestoryAndANewOneAfterTheNextStart) {
    KOVAServiceManager::sharedManager()->start();
    const auto first = RecordingService::sharedInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RecordingService::sharedInstance(), first);
    // The two classes are unrelated types, so their addresses are compared as plain pointers.
    EXPECT_NE(static_cast<void*>(SilentService::sharedInstance().get()), static_cast<void*>(first.get()));

    KOVAServiceManager::sharedManager()->destory();
    EXPECT_EQ(heard.cleaned, 1);
    EXPECT_EQ(RecordingService::sharedInstance(), nullptr);

    KOVAServiceManager::sharedManager()->start();
    const auto second = RecordingService::sharedInstance();
    ASSERT_NE(second, nullptr);
    // Since first still holds the old object, its address cannot be reused, and a different
    // pointer really means a new instance. The next test relies on the same thing.
    EXPECT_NE(second, first);
}

TEST_F(KOVAServiceManagerTest, StartingAgainDropsTheOldServicesWithoutCleaningThem) {
    KOVAServiceManager::sharedManager()->start();
    const auto first = RecordingService::sharedInstance();
    KOVAServiceManager::sharedManager()->start();
    EXPECT_NE(RecordingService::sharedInstance(), first);
    // Starting over replaces the instance without onCleanData; that call comes with destory().
    EXPECT_EQ(heard.cleaned, 0);
}

TEST_F(KOVAServiceManagerTest, ApplicationEventsReachTheLiveServices) {
    KOVAServiceManager::sharedManager()->start();
    // Asked for just to have an instance in place before the events are posted.
    RecordingService::sharedInstance();
    NotificationCenter::defaultCenter().post(ui::kApplicationDidEnterBackgroundNotification);
    NotificationCenter::defaultCenter().post(ui::kApplicationWillTerminateNotification);
    EXPECT_EQ(heard.background, 1);
    EXPECT_EQ(heard.terminate, 1);

    KOVAServiceManager::sharedManager()->destory();
    NotificationCenter::defaultCenter().post(ui::kApplicationDidEnterBackgroundNotification);
    EXPECT_EQ(heard.background, 1);
}

}  // namespace
}  // namespace parlivo
