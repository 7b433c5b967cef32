#pragma once

#include <map>
#include <memory>
#include <string>

namespace parlivo {

// The kind of network the device is on.
enum KOVANetworkType : int {
    KOVANetworkTypeNone = 0,
    KOVANetworkTypeWifi = 1,
    KOVANetworkTypeWwan = 2,  // mobile data of a radio technology not in the table
    KOVANetworkType2G = 3,
    KOVANetworkType3G = 4,
    KOVANetworkType4G = 5,
};

// Facts about the device and its network that the messaging screens ask for.
class KOVADevice {
  public:
    static std::shared_ptr<KOVADevice> currentDevice();

    // YES in every application state but active.
    bool isInBackground() const;
    // The pixel budget of an uploaded avatar.
    double suggestImagePixels() const { return 1228800; }
    double compressQuality() const { return 0.5; }
    bool isUsingWifi() const;
    // Wi-Fi; mobile data by its radio technology (KOVANetworkTypeWwan when not listed); none.
    KOVANetworkType currentNetworkType() const;
    int cpuCount() const;
    bool isLowDevice() const { return cpuCount() < 2; }
    bool isIphone() const;
    // The kernel's hardware machine identifier.
    std::string machineName() const;
    double statusBarHeight() const;

    // Radio access technology name to network type.
    const std::map<std::string, KOVANetworkType>& networkTypes() const { return networkTypes_; }

  private:
    KOVADevice();

    std::map<std::string, KOVANetworkType> networkTypes_;
};

}  // namespace parlivo
