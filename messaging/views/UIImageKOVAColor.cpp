/*
 * Supplies plain colour images, taking them from UIColorCache and drawing one only on a miss.
 */
#include "messaging/views/UIImageKOVAColor.h"

#include "messaging/views/UIColorCache.h"
#include "platform/ui/Screen.h"

namespace parlivo::UIImageKOVAColor {

ui::ImagePtr imageWithColor(const ui::Color& color) {
    const auto cache = UIColorCache::sharedCache();
    // Lookup and store lock separately, so two threads missing together may both draw; the later
    // store stays cached.
    if (auto cached = cache->image(color)) {
        return cached;
    }
    auto image = ui::Image::imageFilledWithColor({1, 1}, ui::Screen::mainScreen().scale(), color.alpha() == 1,
                                                 color, "color " + color.hexString());
    cache->setImage_forColor(image, color);
    return image;
}

ui::ImagePtr clearColorImage() {
    return ui::Image::imageNamed("Clear_color_image");
}

}  // namespace parlivo::UIImageKOVAColor
