/*
 * Checks when a change of network status is reported, and by which routes. The fixture hooks a
 * callback and a notification observer to the one shared monitor, each filling its own list, and
 * the tests then set the status by hand. Delivery waits for the main loop, so a test has to call
 * waitForIdle before it judges the lists.
 */
#include "platform/net/ReachabilityMonitor.h"

#include "platform/core/NotificationCenter.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/WaitForIdle.h"

namespace parlivo::testing {
namespace {

class ReachabilityMonitorTest : public SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        monitor().onChange([this](int status) { callbacks.push_back(status); });
        NotificationCenter::defaultCenter().addObserver(
            observer, ReachabilityMonitor::didChangeNotification, nullptr,
            [this](const Notification& notification) {
                notified.push_back(notification.userInfo.at(ReachabilityMonitor::statusKey).get<int>());
            });
    }

    static ReachabilityMonitor& monitor() { return ReachabilityMonitor::shared(); }

    std::shared_ptr<int> observer = std::make_shared<int>(0);
    std::vector<int> callbacks;
    std::vector<int> notified;
};

TEST_F(ReachabilityMonitorTest, ReportsChangesOnlyWhileMonitoring) {
    EXPECT_EQ(monitor().status(), ReachabilityMonitor::kUnknown);
    EXPECT_FALSE(monitor().isReachable());
    monitor().setStatus(ReachabilityMonitor::kReachableViaWWAN);  // before monitoring: kept, not reported
    // Without this wait a report wrongly queued by setStatus would not have arrived yet, and the
    // empty list would prove nothing.
    waitForIdle();
    EXPECT_TRUE(callbacks.empty());

    monitor().startMonitoring();                                  // reports the current state once
    monitor().setStatus(ReachabilityMonitor::kReachableViaWWAN);  // no change: nothing
    monitor().setStatus(ReachabilityMonitor::kNotReachable);
    monitor().setStatus(ReachabilityMonitor::kReachableViaWiFi);
    EXPECT_TRUE(callbacks.empty());  // delivered on the main loop, never inside setStatus
    waitForIdle();
    // 1 is the WWAN status kept from before the start; setting it again adds nothing, then come 0
    // for not reachable and 2 for WiFi.
    EXPECT_EQ(callbacks, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(notified, callbacks);
    EXPECT_TRUE(monitor().isReachableViaWiFi());
    EXPECT_FALSE(monitor().isReachableViaWWAN());

    monitor().stopMonitoring();
    monitor().setStatus(ReachabilityMonitor::kNotReachable);
    waitForIdle();
    // The status still changes after the stop, as isReachable shows, but no fourth report arrives.
    EXPECT_EQ(callbacks.size(), 3u);
    EXPECT_FALSE(monitor().isReachable());
}

// Needs the shared monitor back at kUnknown: a status kept from another test would be reported in
// place of WiFi.
TEST_F(ReachabilityMonitorTest, StartingResolvesAnUnknownStateToWiFi) {
    monitor().startMonitoring();
    waitForIdle();
    EXPECT_EQ(callbacks, (std::vector<int>{ReachabilityMonitor::kReachableViaWiFi}));
    EXPECT_TRUE(monitor().isReachable());
}

}  // namespace
}  // namespace parlivo::testing
