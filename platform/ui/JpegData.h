#pragma once

#include "platform/core/Data.h"
#include "platform/ui/Image.h"
#include "platform/ui/JpegCodec.h"

namespace parlivo::ui {

// The picture as JPEG data at the quality (0 to 1): a drawn image's pixels, else the file
// behind the image decoded and encoded again; an image with neither (a PNG resource, a swatch)
// is encoded as a white picture of its pixel size. Empty data for a null or empty image, as the platform
// answered nothing for it.
Data UIImageJPEGRepresentation(const ImagePtr& image, double quality);

}  // namespace parlivo::ui
