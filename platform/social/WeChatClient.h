#pragma once

#include <mutex>
#include <string>

#include "platform/core/CallLog.h"

namespace parlivo {

// The WeChat client interface, registered once at launch.
class WeChatClient {
  public:
    static WeChatClient& shared();

    // Needs a non-empty application id; answers whether the registration was taken. The id is
    // kept, not logged.
    bool registerApp(const std::string& appId, const std::string& description);
    bool isRegistered() const;
    std::string appId() const;
    std::string description() const;

    const CallLog& callLog() const { return callLog_; }

  private:
    WeChatClient() = default;

    mutable std::mutex mutex_;
    std::string appId_;
    std::string description_;
    CallLog callLog_{"WeChatClient"};
};

}  // namespace parlivo
