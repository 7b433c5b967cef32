#pragma once

#include <optional>

#include "platform/core/Data.h"
#include "platform/ui/RgbPixels.h"

namespace parlivo::ui {

// Encodes the pixels as a baseline JPEG (libjpeg); quality from 0 (smallest) to 1 (best).
Data encodeJpeg(const RgbPixels& pixels, double quality);
// Decodes a JPEG into RGB pixels; none for bytes that are not a whole JPEG.
std::optional<RgbPixels> decodeJpeg(const Data& bytes);

}  // namespace parlivo::ui
