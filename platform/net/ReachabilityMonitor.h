#pragma once

#include <functional>
#include <mutex>

namespace parlivo {

// The network state the application sees. Nothing probes the machine's network: the device
// (or a test) says what the state is with setStatus.
//
// As on the platform, changes are reported only while monitoring: the change callback and
// the notification `didChangeNotification` (user information {statusKey: the new state})
// run on the main thread, through the main loop. Starting to monitor reports the current
// state once, and resolves a state still unknown to Wi-Fi, the kind of link the machine has
// unless the device says otherwise.
class ReachabilityMonitor {
  public:
    enum Status : int { kUnknown = -1, kNotReachable = 0, kReachableViaWWAN = 1, kReachableViaWiFi = 2 };
    using ChangeCallback = std::function<void(int status)>;

    static constexpr const char* didChangeNotification = "ReachabilityMonitorDidChangeNotification";
    static constexpr const char* statusKey = "ReachabilityMonitorStatusKey";

    static ReachabilityMonitor& shared();

    int status() const;
    bool isReachable() const;  // mobile data or Wi-Fi
    bool isReachableViaWWAN() const;
    bool isReachableViaWiFi() const;

    void onChange(ChangeCallback callback);
    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const;

    // From the device or a test; reports the change when monitoring.
    void setStatus(int status);

    // Whether the shared monitor says there is no network: the transfer threads read it on
    // every turn, without a lock, to fail downloads with kHttpErrorNotConnectedToInternet.
    static bool reportsNoNetwork();

    ~ReachabilityMonitor();

  private:
    ReachabilityMonitor() = default;
    void report(int status, const ChangeCallback& callback);

    mutable std::mutex mutex_;
    int status_ = kUnknown;
    bool monitoring_ = false;
    ChangeCallback onChange_;
};

}  // namespace parlivo
