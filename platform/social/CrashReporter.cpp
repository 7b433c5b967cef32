#include "platform/social/CrashReporter.h"

namespace parlivo {

CrashReporter& CrashReporter::shared() {
    static CrashReporter reporter;
    return reporter;
}

void CrashReporter::resetForTesting() {
    auto& reporter = shared();
    std::lock_guard lock(reporter.mutex_);
    reporter.started_ = false;
    reporter.appId_.clear();
    reporter.callLog_.clear();
}

void CrashReporter::start(const std::string& appId) {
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
