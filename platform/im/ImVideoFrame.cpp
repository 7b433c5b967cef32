/*
 * Builds a single-colour I420 picture in one buffer.
 */
#include "platform/im/ImVideoFrame.h"

#include <algorithm>

namespace parlivo {

ImVideoFrame ImVideoFrame::flat(int width, int height, std::uint8_t y, std::uint8_t u, std::uint8_t v) {
    const auto lumaSize = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Odd sizes round up, so edge pixels have chroma too: 5 × 3 gives 15 luma bytes and 3 × 2 = 6
    // per chroma plane, 27 in all.
    const auto chromaSize =
        static_cast<std::size_t>((width + 1) / 2) * static_cast<std::size_t>((height + 1) / 2);
    auto bytes = std::make_shared<Data>(lumaSize + 2 * chromaSize, y);
    std::fill(bytes->begin() + static_cast<std::ptrdiff_t>(lumaSize),
              bytes->begin() + static_cast<std::ptrdiff_t>(lumaSize + chromaSize), u);
    std::fill(bytes->begin() + static_cast<std::ptrdiff_t>(lumaSize + chromaSize), bytes->end(), v);
    return {std::move(bytes), width, height};
}

}  // namespace parlivo
