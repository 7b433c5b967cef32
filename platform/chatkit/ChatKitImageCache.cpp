/*
 * Keeps pictures by key in a map guarded by a mutex, so threads may store and look up at the same
 * time.
 */
#include "platform/chatkit/ChatKitImageCache.h"

#include "platform/core/SingleInstance.h"

namespace parlivo {

ChatKitImageCache& ChatKitImageCache::shared() {
    return *SingleInstance<ChatKitImageCache>::get();
}

void ChatKitImageCache::storeInCache(const ui::ImagePtr& image, const std::string& key) {
    if (!image || key.empty()) {
        return;
    }
    std::lock_guard lock(mutex_);
    images_[key] = image;
}

// Hands back the pointer as it was under the lock; a later store does not alter it.
ui::ImagePtr ChatKitImageCache::imageFromCache(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto found = images_.find(key);
    return found == images_.end() ? nullptr : found->second;
}

}  // namespace parlivo
