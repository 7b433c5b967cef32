#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/ui/Image.h"

namespace parlivo {

// Pictures the device already holds for an address, such as an avatar it has just uploaded:
// the kit's avatar views show them at once instead of fetching the address. For the run only.
class ChatKitImageCache {
  public:
    static ChatKitImageCache& shared();

    // Replaces what was kept for the key; a null image or an empty key keeps nothing.
    void storeInCache(const ui::ImagePtr& image, const std::string& key);
    // Null when nothing is kept for the key.
    ui::ImagePtr imageFromCache(const std::string& key) const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, ui::ImagePtr> images_;
};

}  // namespace parlivo
