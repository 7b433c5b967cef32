/*
 * Checks what the device object reports about the network, the application state and the machine.
 * The network test sets the shared reachability monitor and radio information before each query,
 * while the second test reads the sandbox's initial state and compares host-dependent values
 * loosely.
 */
#include "messaging/util/KOVADevice.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/net/ReachabilityMonitor.h"
#include "platform/net/TelephonyNetworkInfo.h"
#include "platform/ui/Application.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using KOVADeviceTest = testing::SandboxTest;

TEST_F(KOVADeviceTest, TheNetworkTypeFollowsTheLinkAndTheRadioTechnology) {
    struct Case {
        int status;
        std::string technology;
        KOVANetworkType type;
    };
    // The link is decided first: Wi-Fi and an unreachable network ignore the radio, even when it
    // says LTE. On a cellular link the technology picks the generation, and an empty or
    // unrecognised one, such as "5G", falls back to KOVANetworkTypeWwan.
    const Case cases[] = {
        {ReachabilityMonitor::kReachableViaWiFi, TelephonyNetworkInfo::kLTE, KOVANetworkTypeWifi},
        {ReachabilityMonitor::kReachableViaWWAN, TelephonyNetworkInfo::kEdge, KOVANetworkType2G},
        {ReachabilityMonitor::kReachableViaWWAN, TelephonyNetworkInfo::kCDMAEVDORevB, KOVANetworkType3G},
        {ReachabilityMonitor::kReachableViaWWAN, TelephonyNetworkInfo::kLTE, KOVANetworkType4G},
        {ReachabilityMonitor::kReachableViaWWAN, "", KOVANetworkTypeWwan},
        {ReachabilityMonitor::kReachableViaWWAN, "5G", KOVANetworkTypeWwan},
        {ReachabilityMonitor::kNotReachable, TelephonyNetworkInfo::kLTE, KOVANetworkTypeNone},
        {ReachabilityMonitor::kUnknown, "", KOVANetworkTypeNone},
    };
    // Obtained once before the loop, so its answers must follow changes made to the shared
    // monitors afterwards.
    const auto device = KOVADevice::currentDevice();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.technology);
        ReachabilityMonitor::shared().setStatus(c.status);
        TelephonyNetworkInfo::shared().setCurrentRadioAccessTechnology(c.technology);
        EXPECT_EQ(device->currentNetworkType(), c.type);
        EXPECT_EQ(device->isUsingWifi(), c.type == KOVANetworkTypeWifi);
    }
}

TEST_F(KOVADeviceTest, OnlyAnActiveApplicationIsInTheForeground) {
    const auto device = KOVADevice::currentDevice();
    auto& application = ui::Application::sharedApplication();
    EXPECT_EQ(application.applicationState(), ui::Application::State::Inactive);
    // Inactive already counts as background here, not just a state named so.
    EXPECT_TRUE(device->isInBackground());
    EXPECT_EQ(device->suggestImagePixels(), 1228800);
    EXPECT_GE(device->cpuCount(), 1);
    // The core count depends on the host, so the rule is checked instead of a fixed answer: one
    // core is low, two are not.
    EXPECT_EQ(device->isLowDevice(), device->cpuCount() < 2);
    EXPECT_FALSE(device->machineName().empty());
    EXPECT_EQ(device->statusBarHeight(), 20);
}

}  // namespace
}  // namespace parlivo
