/*
 * Keeps the application id and description given at registration, under one lock, in a single
 * shared instance. Being registered means holding a non-empty id, so registering with an empty one
 * stores it and undoes an earlier registration.
 */
#include "platform/social/WeChatClient.h"

#include "platform/core/SingleInstance.h"

namespace parlivo {

WeChatClient& WeChatClient::shared() {
    return *SingleInstance<WeChatClient>::get(
        [] { return std::shared_ptr<WeChatClient>(new WeChatClient()); });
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
