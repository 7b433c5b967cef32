#include "platform/im/ImClientConfig.h"

#include "platform/core/SingleInstance.h"

namespace parlivo {

std::shared_ptr<ImClientConfig> ImClientConfig::shared() {
    return SingleInstance<ImClientConfig>::get(
        [] { return std::shared_ptr<ImClientConfig>(new ImClientConfig()); });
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

std::string ImClientConfig::description() const {
    return std::string("delegate: ") + (delegate() ? "set" : "none");
}

}  // namespace parlivo
