#include "platform/social/WeChatClient.h"

namespace parlivo {

WeChatClient& WeChatClient::shared() {
    static WeChatClient client;
    return client;
}

void WeChatClient::resetForTesting() {
    auto& client = shared();
    std::lock_guard lock(client.mutex_);
    client.appId_.clear();
    client.description_.clear();
    client.callLog_.clear();
}

bool WeChatClient::registerApp(const std::string& appId, const std::string& description) {
    callLog_.record("registerApp", {description});
    std::lock_guard lock(mutex_);
    appId_ = appId;
    description_ = description;
    return !appId_.empty();
}

bool WeChatClient::isRegistered() const {
    std::lock_guard lock(mutex_);
    return !appId_.empty();
}

std::string WeChatClient::appId() const {
    std::lock_guard lock(mutex_);
    return appId_;
}

std::string WeChatClient::description() const {
    std::lock_guard lock(mutex_);
    return description_;
}

}  // namespace parlivo
