/*
 * Keeps the network state it is given and passes changes on to the main loop while monitoring is
 * on. startMonitoring and setStatus change the state under mutex_, copy the callback there, and
 * call report after the lock is released. The flag noNetwork repeats one fact of that state
 * outside the mutex, so reportsNoNetwork can answer without locking.
 */
#include "platform/net/ReachabilityMonitor.h"

#include <atomic>

#include "platform/core/MainLoop.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Value.h"

namespace parlivo {

namespace {

std::atomic<bool> noNetwork{false};

}  // namespace

ReachabilityMonitor::~ReachabilityMonitor() {
    // The flag is a global that outlives the object, while a new monitor starts at kUnknown, so it
    // is cleared here.
    noNetwork = false;
}

bool ReachabilityMonitor::reportsNoNetwork() {
    return noNetwork.load();
}

ReachabilityMonitor& ReachabilityMonitor::shared() {
    return *SingleInstance<ReachabilityMonitor>::get(
        [] { return std::shared_ptr<ReachabilityMonitor>(new ReachabilityMonitor()); });
}

int ReachabilityMonitor::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

bool ReachabilityMonitor::isReachable() const {
    const int current = status();
    return current == kReachableViaWWAN || current == kReachableViaWiFi;
}

bool ReachabilityMonitor::isReachableViaWWAN() const {
    return status() == kReachableViaWWAN;
}

bool ReachabilityMonitor::isReachableViaWiFi() const {
    return status() == kReachableViaWiFi;
}

void ReachabilityMonitor::onChange(ChangeCallback callback) {
    std::lock_guard lock(mutex_);
    onChange_ = std::move(callback);
}

void ReachabilityMonitor::startMonitoring() {
    int current = kUnknown;
    ChangeCallback callback;
    {
        std::lock_guard lock(mutex_);
        monitoring_ = true;
        if (status_ == kUnknown) {
            // noNetwork needs no update: it is false for both kUnknown and Wi-Fi.
            status_ = kReachableViaWiFi;
        }
        current = status_;
        callback = onChange_;
    }
    report(current, callback);
}

void ReachabilityMonitor::stopMonitoring() {
    std::lock_guard lock(mutex_);
    monitoring_ = false;
}

bool ReachabilityMonitor::isMonitoring() const {
    std::lock_guard lock(mutex_);
    return monitoring_;
}

void ReachabilityMonitor::setStatus(int status) {
    // A value outside -1 to 2, such as 3, is stored as kUnknown.
    if (status < kUnknown || status > kReachableViaWiFi) {
        status = kUnknown;
    }
    ChangeCallback callback;
    {
        std::lock_guard lock(mutex_);
        if (status_ == status) {
            return;
        }
        status_ = status;
        noNetwork = status == kNotReachable;
        // The state is already stored, so a later startMonitoring reports it.
        if (!monitoring_) {
            return;
        }
        callback = onChange_;
    }
    report(status, callback);
}

void ReachabilityMonitor::report(int status, const ChangeCallback& callback) {
    MainLoop::main().post([this, status, callback] {
        // Asked again when the posted call runs, so stopMonitoring also silences reports still
        // waiting in the loop.
        if (!isMonitoring()) {
            return;
        }
        if (callback) {
            callback(status);
        }
        NotificationCenter::defaultCenter().post(didChangeNotification, this, Value{{statusKey, status}});
    });
}

}  // namespace parlivo
