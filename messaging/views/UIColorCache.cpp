/*
 * Keeps images in one shared map under the colour's hex text, so equal colours share an entry. A
 * mutex guards each lookup and each store separately.
 */
#include "messaging/views/UIColorCache.h"

#include <utility>

#include "platform/core/SingleInstance.h"

namespace parlivo {

std::shared_ptr<UIColorCache> UIColorCache::sharedCache() {
    return SingleInstance<UIColorCache>::get([] { return std::make_shared<UIColorCache>(); });
}

ui::ImagePtr UIColorCache::image(const std::optional<ui::Color>& color) const {
    if (!color) {
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    const auto found = colorImageCache_.find(color->hexString());
    return found == colorImageCache_.end() ? nullptr : found->second;
}

void UIColorCache::setImage_forColor(ui::ImagePtr image, const ui::Color& color) {
    std::lock_guard lock(mutex_);
    // Storing a colour again replaces its image; holders of the earlier one keep it through their
    // own pointers.
    colorImageCache_[color.hexString()] = std::move(image);
}

}  // namespace parlivo
