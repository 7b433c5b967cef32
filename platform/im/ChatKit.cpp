/*
 * Hands out a shared ChatKit whose data provider is set and read under a mutex.
 */
#include "platform/im/ChatKit.h"

#include "platform/core/SingleInstance.h"

namespace parlivo {

ChatKit& ChatKit::shared() {
    return *SingleInstance<ChatKit>::get([] { return std::shared_ptr<ChatKit>(new ChatKit()); });
}

void ChatKit::setProvider(std::shared_ptr<ChatKitDataProvider> provider) {
    std::lock_guard lock(mutex_);
    provider_ = std::move(provider);
}

std::shared_ptr<ChatKitDataProvider> ChatKit::provider() const {
    std::lock_guard lock(mutex_);
    // The caller gets its own share, which outlives a later setProvider().
    return provider_;
}

}  // namespace parlivo
