#pragma once

#include <mutex>
#include <string>

namespace parlivo {

// The radio access technology of the mobile data link. Nothing probes a modem: the device (or
// a test) says which one it is; empty when unknown.
class TelephonyNetworkInfo {
  public:
    static constexpr const char* kGPRS = "GPRS";
    static constexpr const char* kEdge = "Edge";
    static constexpr const char* kWCDMA = "WCDMA";
    static constexpr const char* kHSDPA = "HSDPA";
    static constexpr const char* kHSUPA = "HSUPA";
    static constexpr const char* kCDMA1x = "CDMA1x";
    static constexpr const char* kCDMAEVDORev0 = "CDMAEVDORev0";
    static constexpr const char* kCDMAEVDORevA = "CDMAEVDORevA";
    static constexpr const char* kCDMAEVDORevB = "CDMAEVDORevB";
    static constexpr const char* kEHRPD = "eHRPD";
    static constexpr const char* kLTE = "LTE";

    static TelephonyNetworkInfo& shared();

    std::string currentRadioAccessTechnology() const;
    void setCurrentRadioAccessTechnology(std::string technology);

  private:
    mutable std::mutex mutex_;
    std::string technology_;
};

}  // namespace parlivo
