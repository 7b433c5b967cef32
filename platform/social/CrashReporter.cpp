/*
 * Keeps whether the reporter was started and with which id, behind one mutex in a single shared
 * instance.
 */
#include "platform/social/CrashReporter.h"

#include "platform/core/SingleInstance.h"

namespace parlivo {

CrashReporter& CrashReporter::shared() {
    return *SingleInstance<CrashReporter>::get(
        [] { return std::shared_ptr<CrashReporter>(new CrashReporter()); });
}

void CrashReporter::start(const std::string& appId) {
    // Recorded before the lock: mutex_ guards only started_ and appId_. A second start replaces
    // the id.
    callLog_.record("start");
    std::lock_guard lock(mutex_);
    started_ = true;
    appId_ = appId;
}

bool CrashReporter::isStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::string CrashReporter::appId() const {
    std::lock_guard lock(mutex_);
    return appId_;
}

}  // namespace parlivo
