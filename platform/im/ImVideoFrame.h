#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Data.h"

namespace parlivo {

// One picture of a camera in I420: the Y plane, then U, then V.
struct ImVideoFrame {
    std::shared_ptr<const Data> yuv;
    int width = 0;
    int height = 0;

    // Every pixel the same: luma `y`, chroma `u` and `v`, over (w+1)/2 × (h+1)/2 chroma planes.
    static ImVideoFrame flat(int width, int height, std::uint8_t y, std::uint8_t u, std::uint8_t v);
};

}  // namespace parlivo
