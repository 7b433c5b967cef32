/*
 * Resizes an image, accepting a null one, so callers get an image either way.
 */
#include "foundation/views/UIImageScale.h"

namespace parlivo::UIImageScale {

ui::ImagePtr OriginImage_scaleToSize(const ui::ImagePtr& image, ui::Size size) {
    return image ? image->resizedTo(size) : ui::Image::imageWithSize(size, "image@resized");
}

}  // namespace parlivo::UIImageScale
