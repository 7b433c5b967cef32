/*
 * Scales an RGB image, with its optional alpha plane, to a new size by averaging. Each target
 * pixel maps to a block of source pixels, and each channel becomes the rounded mean of that block.
 * The colour and alpha planes go through the same routine with 3 and 1 channels, so they stay
 * aligned.
 */
#include "platform/ui/RgbPixels.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace parlivo::ui {

namespace {

// A plane of `channels` bytes a pixel, from `from` pixels to width × height.
std::vector<unsigned char> resampledPlane(const std::vector<unsigned char>& plane, int channels,
                                          const RgbPixels& from, int width, int height) {
    std::vector<unsigned char> result(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                      static_cast<std::size_t>(channels));
    // The source rows and columns each new pixel covers: [first, last), never empty.
    const auto span = [](int at, int to, int length) {
        // Widened to long long so the product cannot overflow int. Shrinking 5 to 2 gives [0, 2)
        // and [2, 5), without gap or overlap.
        const int first = static_cast<int>(static_cast<long long>(at) * length / to);
        const int last = static_cast<int>(static_cast<long long>(at + 1) * length / to);
        // When enlarging, a span can come out empty: 2 to 4 gives [0, 0) at 0, widened here to [0,
        // 1). This also keeps the divisor below from being 0.
        return std::pair{std::min(first, length - 1), std::max(last, first + 1)};
    };
    std::vector<unsigned long> sums(static_cast<std::size_t>(channels));
    for (int y = 0; y < height; ++y) {
        const auto [top, bottom] = span(y, height, from.height);
        for (int x = 0; x < width; ++x) {
            const auto [left, right] = span(x, width, from.width);
            std::fill(sums.begin(), sums.end(), 0);
            for (int sy = top; sy < bottom; ++sy) {
                const unsigned char* row =
                    plane.data() + (static_cast<std::size_t>(sy) * from.width + left) * channels;
                for (int sx = left; sx < right; ++sx, row += channels) {
                    for (int channel = 0; channel < channels; ++channel) {
                        sums[channel] += row[channel];
                    }
                }
            }
            const auto count = static_cast<unsigned long>((bottom - top) * (right - left));
            unsigned char* out = result.data() + (static_cast<std::size_t>(y) * width + x) * channels;
            for (int channel = 0; channel < channels; ++channel) {
                // Adding half the count rounds to nearest: a sum of 21 over 2 pixels gives 11, not
                // 10.
                out[channel] = static_cast<unsigned char>((sums[channel] + count / 2) / count);
            }
        }
    }
    return result;
}

}  // namespace

RgbPixels resampled(const RgbPixels& pixels, int width, int height) {
    RgbPixels result;
    const auto count = static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height);
    // Sizes that are not positive, or too few colour bytes, give a default result; the loops rely
    // on this check for their bounds.
    if (width <= 0 || height <= 0 || pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgb.size() < count * 3) {
        return result;
    }
    result.width = width;
    result.height = height;
    result.rgb = resampledPlane(pixels.rgb, 3, pixels, width, height);
    // An alpha plane too short for the image is dropped, leaving the result's alpha as
    // constructed.
    if (pixels.alpha.size() >= count) {
        result.alpha = resampledPlane(pixels.alpha, 1, pixels, width, height);
    }
    return result;
}

}  // namespace parlivo::ui
