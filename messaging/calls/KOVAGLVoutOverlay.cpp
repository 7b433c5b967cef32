/*
 * Checks a raw I420 buffer against its picture size and works out where each plane starts, so that
 * the renderer gets only frames it can read in full.
 */
#include "messaging/calls/KOVAGLVoutOverlay.h"

#include <limits>

namespace parlivo {

std::shared_ptr<const KOVAGLVoutOverlay> KOVAGLVoutOverlay::initWithData_w_h(std::shared_ptr<const Data> data,
                                                                             std::int32_t w, std::int32_t h) {
    auto overlay = std::shared_ptr<KOVAGLVoutOverlay>(new KOVAGLVoutOverlay());
    overlay->data_ = std::move(data);
    if (w == 0 && h == 0) {
        return overlay;
    }
    // Only the width is held to 16 bits, because pitches are stored as uint16_t; the height may be
    // larger.
    if (w <= 0 || h <= 0 || w > std::numeric_limits<std::uint16_t>::max() || !overlay->data_) {
        return nullptr;
    }
    // In 64 bits: rounding the largest 32-bit height up to its half overflows in 32.
    const std::uint64_t lumaSize = std::uint64_t(w) * std::uint64_t(h);
    // A 5 × 3 frame has 15 luma bytes and 3 × 2 = 6 per chroma plane, so it needs 27 bytes, with U
    // at offset 15 and V at 21.
    const std::uint64_t chromaSize = (std::uint64_t(w) + 1) / 2 * ((std::uint64_t(h) + 1) / 2);
    if (overlay->data_->size() < lumaSize + 2 * chromaSize) {
        return nullptr;
    }
    overlay->w_ = w;
    overlay->h_ = h;
    const auto chromaPitch = std::uint16_t((std::uint64_t(w) + 1) / 2);
    overlay->pitches_ = {std::uint16_t(w), chromaPitch, chromaPitch};
    const std::uint8_t* bytes = overlay->data_->data();
    overlay->pixels_ = {bytes, bytes + lumaSize, bytes + lumaSize + chromaSize};
    return overlay;
}

}  // namespace parlivo
