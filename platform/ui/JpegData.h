#pragma once

#include <optional>
#include <vector>

#include "platform/core/Value.h"
#include "platform/ui/Image.h"

namespace parlivo::ui {

// Pixels of an 8-bit RGB picture, row after row.
struct RgbPixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // width × height × 3 bytes
};

// Encodes the pixels as a baseline JPEG (libjpeg); quality from 0 (smallest) to 1 (best).
Data encodeJpeg(const RgbPixels& pixels, double quality);
// Decodes a JPEG into RGB pixels; none for bytes that are not a whole JPEG.
std::optional<RgbPixels> decodeJpeg(const Data& bytes);

// The picture as JPEG data at the quality (0 to 1): the file behind the image is decoded and
// encoded again; an image without a readable JPEG file (a resource, a drawn image) is encoded
// as a white picture of its pixel size. Empty data for a null or empty image, as the platform
// answered nothing for it.
Data UIImageJPEGRepresentation(const ImagePtr& image, double quality);

}  // namespace parlivo::ui
