#include "platform/im/ChatKit.h"

namespace parlivo {

ChatKit& ChatKit::shared() {
    static ChatKit kit;
    return kit;
}

void ChatKit::resetForTesting() {
    shared().setProvider(nullptr);
}

void ChatKit::setProvider(std::shared_ptr<ChatKitDataProvider> provider) {
    std::lock_guard lock(mutex_);
    provider_ = std::move(provider);
}

std::shared_ptr<ChatKitDataProvider> ChatKit::provider() const {
    std::lock_guard lock(mutex_);
    return provider_;
}

}  // namespace parlivo
