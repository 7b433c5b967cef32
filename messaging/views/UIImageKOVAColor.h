#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace parlivo::UIImageKOVAColor {

// A 1 × 1 point image at the screen's scale filled with the colour, opaque when the colour is,
// made once per colour (UIColorCache).
ui::ImagePtr imageWithColor(const ui::Color& color);
// The application image "Clear_color_image".
ui::ImagePtr clearColorImage();

}  // namespace parlivo::UIImageKOVAColor
