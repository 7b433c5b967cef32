#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/core/Data.h"

namespace parlivo {

// One I420 frame on its way to the renderer: the planes Y, U and V back to back in a buffer it
// shares (never copies). Chroma planes are (w+1)/2 × (h+1)/2, so odd sizes place V right.
class KOVAGLVoutOverlay {
  public:
    // None for a frame that cannot be drawn: a width or height below 1 (except the empty
    // 0 × 0 overlay, with or without data), a row wider than a pitch holds, or fewer bytes than
    // its three planes need.
    static std::shared_ptr<const KOVAGLVoutOverlay> initWithData_w_h(std::shared_ptr<const Data> data,
                                                                     std::int32_t w, std::int32_t h);

    const std::shared_ptr<const Data>& data() const { return data_; }
    std::int32_t w() const { return w_; }
    std::int32_t h() const { return h_; }
    std::uint16_t pitch(int plane) const { return pitches_[std::size_t(plane)]; }
    // Null for the empty overlay.
    const std::uint8_t* pixel(int plane) const { return pixels_[std::size_t(plane)]; }
    // The rows of a plane: h for Y, (h+1)/2 for U and V.
    std::int32_t planeHeight(int plane) const {
        return plane == 0 ? h_ : std::int32_t((std::int64_t(h_) + 1) / 2);
    }
    std::int32_t isPrivate() const { return 0; }
    std::int32_t sarNum() const { return 0; }
    std::int32_t sarDen() const { return 0; }

  private:
    KOVAGLVoutOverlay() = default;

    std::shared_ptr<const Data> data_;
    std::int32_t w_ = 0;
    std::int32_t h_ = 0;
    std::array<std::uint16_t, 3> pitches_{};
    std::array<const std::uint8_t*, 3> pixels_{};
};

}  // namespace parlivo
