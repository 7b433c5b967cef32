#pragma once

#include <vector>

namespace parlivo::ui {

// Pixels of an 8-bit RGB picture, row after row, with an alpha plane when it has one.
struct RgbPixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;    // width × height × 3 bytes
    std::vector<unsigned char> alpha;  // width × height bytes, not premultiplied; empty: opaque
};

// The picture drawn over width × height pixels: each new pixel the average of the old ones it
// covers (the nearest one when enlarging), alpha likewise. Empty for an empty size or picture.
RgbPixels resampled(const RgbPixels& pixels, int width, int height);

}  // namespace parlivo::ui
