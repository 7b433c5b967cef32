#include "platform/ui/RgbPixels.h"

#include <algorithm>
#include <cstddef>

namespace parlivo::ui {

RgbPixels resampled(const RgbPixels& pixels, int width, int height) {
    RgbPixels result;
    const auto expected =
        static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 3;
    if (width <= 0 || height <= 0 || pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgb.size() < expected) {
        return result;
    }
    result.width = width;
    result.height = height;
    result.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // The source rows and columns each new pixel covers: [first, last), never empty.
    const auto span = [](int at, int to, int from) {
        const int first = static_cast<int>(static_cast<long long>(at) * from / to);
        const int last = static_cast<int>(static_cast<long long>(at + 1) * from / to);
        return std::pair{std::min(first, from - 1), std::max(last, first + 1)};
    };
    for (int y = 0; y < height; ++y) {
        const auto [top, bottom] = span(y, height, pixels.height);
        for (int x = 0; x < width; ++x) {
            const auto [left, right] = span(x, width, pixels.width);
            unsigned long sums[3] = {0, 0, 0};
            for (int sy = top; sy < bottom; ++sy) {
                const unsigned char* row =
                    pixels.rgb.data() + (static_cast<std::size_t>(sy) * pixels.width + left) * 3;
                for (int sx = left; sx < right; ++sx, row += 3) {
                    sums[0] += row[0];
                    sums[1] += row[1];
                    sums[2] += row[2];
                }
            }
            const auto count = static_cast<unsigned long>((bottom - top) * (right - left));
            unsigned char* out = result.rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
            for (int channel = 0; channel < 3; ++channel) {
                out[channel] = static_cast<unsigned char>((sums[channel] + count / 2) / count);
            }
        }
    }
    return result;
}

}  // namespace parlivo::ui
