#pragma once

#include "platform/ui/Image.h"

namespace parlivo::UIImageScale {

// A new image of `size` points (scale 1) with the image stretched over it; a blank image of
// that size when there is no image.
ui::ImagePtr OriginImage_scaleToSize(const ui::ImagePtr& image, ui::Size size);

}  // namespace parlivo::UIImageScale
