#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/core/CallLog.h"
#include "platform/im/ImNotificationObject.h"

namespace parlivo {

// The application's say in what the client does; every operation is optional.
class ImClientConfigDelegate {
  public:
    virtual ~ImClientConfigDelegate() = default;

    // YES drops the notification message before it reaches any conversation.
    virtual bool shouldIgnoreNotification(const ImNotificationObject& notification) {
        (void)notification;
        return false;
    }
};

// The client's configuration, shared by every client of the process.
class ImClientConfig {
  public:
    static std::shared_ptr<ImClientConfig> shared();

    // Held weakly: the application keeps its delegate alive.
    void setDelegate(std::weak_ptr<ImClientConfigDelegate> delegate);
    std::shared_ptr<ImClientConfigDelegate> delegate() const;

    // Asks the delegate; no delegate keeps every notification.
    bool shouldIgnoreNotification(const ImNotificationObject& notification) const;

    // What the configuration holds, a setting a line ("delegate: set" or "delegate: none").
    std::string description() const;

    const CallLog& callLog() const { return callLog_; }

  private:
    ImClientConfig() = default;

    CallLog callLog_{"ImClientConfig"};
    mutable std::mutex mutex_;
    std::weak_ptr<ImClientConfigDelegate> delegate_;
};

}  // namespace parlivo
