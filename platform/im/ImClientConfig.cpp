#include "platform/im/ImClientConfig.h"

namespace parlivo {

namespace {
std::mutex sharedMutex;
std::shared_ptr<ImClientConfig> sharedInstance;
}  // namespace

std::shared_ptr<ImClientConfig> ImClientConfig::shared() {
    std::lock_guard lock(sharedMutex);
    if (!sharedInstance) {
        sharedInstance.reset(new ImClientConfig());
    }
    return sharedInstance;
}

void ImClientConfig::resetForTesting() {
    std::lock_guard lock(sharedMutex);
    sharedInstance.reset();
}

void ImClientConfig::setDelegate(std::weak_ptr<ImClientConfigDelegate> delegate) {
    callLog_.record("setDelegate");
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

std::shared_ptr<ImClientConfigDelegate> ImClientConfig::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

bool ImClientConfig::shouldIgnoreNotification(const ImNotificationObject& notification) const {
    const auto current = delegate();
    return current && current->shouldIgnoreNotification(notification);
}

}  // namespace parlivo
