#pragma once

#include <mutex>
#include <string>

#include "platform/core/CallLog.h"

namespace parlivo {

// The crash reporter, started once at launch with the application's id. It reports nothing
// anywhere: it only keeps what it was told.
class CrashReporter {
  public:
    static CrashReporter& shared();

    // The id is kept, not logged.
    void start(const std::string& appId);
    bool isStarted() const;
    std::string appId() const;

    const CallLog& callLog() const { return callLog_; }

  private:
    CrashReporter() = default;

    mutable std::mutex mutex_;
    bool started_ = false;
    std::string appId_;
    CallLog callLog_{"CrashReporter"};
};

}  // namespace parlivo
