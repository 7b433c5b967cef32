/*
 * Answers questions about the device by asking the platform or the system at the moment of each
 * call. The one thing it keeps is a table from radio technology to network generation, filled in
 * the constructor and used when the device is on mobile data. Callers share the object that
 * currentDevice() hands out, since the constructor is private.
 */
#include "messaging/util/KOVADevice.h"

#include <sys/utsname.h>
#include <unistd.h>

#include "platform/core/Device.h"
#include "platform/core/SingleInstance.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/net/TelephonyNetworkInfo.h"
#include "platform/ui/Application.h"

namespace parlivo {

KOVADevice::KOVADevice()
    : networkTypes_{
          {TelephonyNetworkInfo::kGPRS, KOVANetworkType2G},
          {TelephonyNetworkInfo::kEdge, KOVANetworkType2G},
          {TelephonyNetworkInfo::kWCDMA, KOVANetworkType3G},
          {TelephonyNetworkInfo::kHSDPA, KOVANetworkType3G},
          {TelephonyNetworkInfo::kHSUPA, KOVANetworkType3G},
          {TelephonyNetworkInfo::kCDMA1x, KOVANetworkType3G},
          {TelephonyNetworkInfo::kCDMAEVDORev0, KOVANetworkType3G},
          {TelephonyNetworkInfo::kCDMAEVDORevA, KOVANetworkType3G},
          {TelephonyNetworkInfo::kCDMAEVDORevB, KOVANetworkType3G},
          {TelephonyNetworkInfo::kEHRPD, KOVANetworkType3G},
          {TelephonyNetworkInfo::kLTE, KOVANetworkType4G},
      } {}

std::shared_ptr<KOVADevice> KOVADevice::currentDevice() {
    return SingleInstance<KOVADevice>::get([] { return std::shared_ptr<KOVADevice>(new KOVADevice()); });
}

bool KOVADevice::isInBackground() const {
    // Anything but Active counts, so an application that is on screen but momentarily inactive is
    // also reported as in the background.
    return ui::Application::sharedApplication().applicationState() != ui::Application::State::Active;
}

bool KOVADevice::isUsingWifi() const {
    return ReachabilityMonitor::shared().status() == ReachabilityMonitor::kReachableViaWiFi;
}

KOVANetworkType KOVADevice::currentNetworkType() const {
    switch (ReachabilityMonitor::shared().status()) {
        case ReachabilityMonitor::kReachableViaWiFi:
            return KOVANetworkTypeWifi;
        case ReachabilityMonitor::kReachableViaWWAN: {
            // Wi-Fi has been answered above, so the radio technology matters just for mobile data:
            // LTE gives KOVANetworkType4G, while a name missing from the table still reports a
            // connection, as KOVANetworkTypeWwan.
            const auto found =
                networkTypes_.find(TelephonyNetworkInfo::shared().currentRadioAccessTechnology());
            return found == networkTypes_.end() ? KOVANetworkTypeWwan : found->second;
        }
        default:
            return KOVANetworkTypeNone;
    }
}

int KOVADevice::cpuCount() const {
    // This counts configured processors, which can exceed those online. isLowDevice() builds on
    // it: a count of 1 is low, 2 is not.
    return static_cast<int>(sysconf(_SC_NPROCESSORS_CONF));
}

bool KOVADevice::isIphone() const {
    return Device::current().model() == "iPhone";
}

std::string KOVADevice::machineName() const {
    utsname system{};
    // A failing uname gives the empty text instead of the zeroed structure's contents.
    return uname(&system) == 0 ? std::string(system.machine) : std::string();
}

double KOVADevice::statusBarHeight() const {
    return ui::Application::sharedApplication().statusBarFrame().size.height;
}

}  // namespace parlivo
